// The names Re-Folder gives on disk and the sources it accepts.
#pragma once

#include <string>
#include <string_view>

// The name with every character not allowed in file names made "_"; "." and ".." become "_"s
// too, so that no name steps out of its folder.
std::string ReFolderName(std::string_view name);

// An absolute path without "." or ".." steps and without empty steps.
bool IsPlainAbsolutePath(std::string_view path);

// The path's first `prefix.size()` characters are `prefix` and the rest starts a new step.
bool IsAtOrBelow(std::string_view path, std::string_view prefix);
