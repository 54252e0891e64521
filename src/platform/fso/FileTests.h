// The file, folder and drive tests of the file-system object.
#pragma once

#include <string_view>

namespace platform::fso {

// A file that is not a folder (a link counts as what it points to).
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
// A drive is the file-system root or a mount point.
bool DriveExists(std::string_view drive);

} // namespace platform::fso
