// The folder trees of an exported document made as real, empty folders below a target folder.
// Every folder name is one path component, checked before the first folder is made, and folders
// are made through open folder handles that never follow a link: nothing lands outside the target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace merrowbind::xml {

int32_t fnCreateFolderStructure();

// A folder name with the nine characters / \ : * ? < > | and the double quote removed.
std::string CleanFolderName(std::string_view name);
// Whether a Folder element's name can be made as one folder below its parent.
bool IsValidFolderName(std::string_view name);

} // namespace merrowbind::xml
