// Shortcuts are symbolic links.
#pragma once

#include <string>
#include <string_view>

namespace platform::shell {

// The link name for a shortcut file name: a trailing ".lnk" (any case) is dropped.
std::string ShortcutLinkPath(std::string_view shortcutFile);

// Makes linkPath a symbolic link to target, replacing an existing link of that name as a saved
// shortcut would, never a file or folder (EEXIST); 0 or the errno code.
int CreateSymbolicLink(std::string_view target, std::string_view linkPath);

} // namespace platform::shell
