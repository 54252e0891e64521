// The user's Desktop folder, from the XDG user-dirs file.
#pragma once

#include <string>

namespace platform::registry {

// $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config/user-dirs.dirs).
std::string DefaultUserDirsFile();

// XDG_DESKTOP_DIR of the given file with $HOME expanded; home + "/Desktop" when the file or the
// entry is missing or malformed.
std::string DesktopFolder(const std::string& userDirsFile, const std::string& home);
// The same for the current user.
std::string DesktopFolder();

// The Desktop folder and whether the user-dirs file names it (false: the home + "/Desktop"
// fallback), so that a caller creates only a folder the user asked for.
struct DesktopLocation {
    std::string path;
    bool named = false;
};
DesktopLocation FindDesktopFolder(const std::string& userDirsFile, const std::string& home);
DesktopLocation FindDesktopFolder();

} // namespace platform::registry
