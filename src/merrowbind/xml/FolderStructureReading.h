// What the folder creation needs of an exported document, streamed rather than loaded: the
// Inspections' folders for its check and the Folder elements' names in tree order. File elements
// and every other element are passed over as the parser meets them, so a document of many files
// costs no more memory than its folders.
#pragma once

#include "merrowbind/xml/XmlValidation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace merrowbind::xml {

// A folder to make: the value of its element's first attribute (none when it has no attribute)
// and its depth below its Inspection's root folder (0 for the root).
struct PlannedFolder {
    std::optional<std::string> name;
    uint32_t depth = 0;
};

struct FolderPlan {
    FolderCreationFacts facts;
    std::vector<PlannedFolder> folders; // in document order, each before its sub-folders
};

FolderPlan ReadFolderPlan(const std::string& path);

} // namespace merrowbind::xml
