// Which characters a folder's file system refuses in a new name.
#pragma once

#include <string>

namespace platform::fs {

// True when the folder lies on a file system that keeps Windows' name rules (FAT/vfat, exFAT, NTFS
// through the kernel driver, SMB and CIFS shares), which refuse \ : * ? " < > | besides '/' and NUL.
// False for every other file system, and when the folder cannot be looked at.
bool RefusesWindowsNameCharacters(const std::string& folder);

// The characters of a new name that the file system refuses replaced with `replacement`: '/' and
// NUL everywhere, and the Windows set where `windowsRules` is true.
std::string& ReplaceRefusedNameCharacters(std::string& name, char replacement, bool windowsRules);

} // namespace platform::fs
