// The checks of an exported document before it is appended to, imposed or turned into folders,
// and the highest running number of its Inspections.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace merrowbind::xml {

int32_t fnValidXMLForExport();
int32_t fnValidXMLForImpose();
int32_t fnValidXMLForFolderCreation();

// What the folder creation's check needs of a document it streamed rather than loaded.
struct FolderCreationFacts {
    bool wellFormed = false;
    std::vector<std::string> inspectedFolders; // each Inspection's Folder attribute, in order
    std::string lastInspectionKind;            // "FS" or "OL", of the last Inspection
};
int32_t fnValidXMLForFolderCreation(const FolderCreationFacts& facts);
int32_t fnGetLastID();

// An element named "Inspection" in any letter case.
bool IsInspection(const platform::xml::XmlNode& node);
// "FS" for an Inspection whose InsType is "FILE SYSTEM", "OL" otherwise.
std::string InspectionKind(const platform::xml::XmlNode& inspection);
// The same of an InsType attribute's value.
std::string InspectionKindOf(std::string_view insType);

} // namespace merrowbind::xml
