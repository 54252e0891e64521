// The names Re-Folder gives on disk and the sources it accepts.
#pragma once

#include <string>
#include <string_view>

// The name with every character the target file system refuses made "_" ('/' and NUL, and the
// Windows set where `windowsRules`: a FAT, exFAT, NTFS or SMB target); "." and ".." become "_"s
// too, so that no name steps out of its folder.
std::string ReFolderName(std::string_view name, bool windowsRules);

// An absolute path without "." or ".." steps and without empty steps.
bool IsPlainAbsolutePath(std::string_view path);

// The path's first `prefix.size()` characters are `prefix` and the rest starts a new step.
bool IsAtOrBelow(std::string_view path, std::string_view prefix);
