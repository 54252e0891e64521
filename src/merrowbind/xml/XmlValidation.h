// The checks of an exported document before it is appended to, imposed or turned into folders,
// and the highest running number of its Inspections.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>

namespace merrowbind::xml {

int32_t fnValidXMLForExport();
int32_t fnValidXMLForImpose();
int32_t fnValidXMLForFolderCreation();
int32_t fnGetLastID();

// An element named "Inspection" in any letter case.
bool IsInspection(const platform::xml::XmlNode& node);
// "FS" for an Inspection whose InsType is "FILE SYSTEM", "OL" otherwise.
std::string InspectionKind(const platform::xml::XmlNode& inspection);

} // namespace merrowbind::xml
