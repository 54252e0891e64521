// The names a mail download puts on disk. Every name that comes from a mail or a store passes
// SafeFileName, so that no name can leave its folder, hide as a device name or exceed what a
// file system takes; the targets are then created without replacing anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Blanks trimmed at both ends and each of " * / : < > ? \ | replaced by "_".
std::string CleanMailName(std::string_view name);

// The last component after "/" or "\", cleaned; control characters become "_"; an empty, "." or
// ".." name becomes "_"; a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any case, with any
// extension) gets a "_" in front; cut to 255 bytes at a character boundary, its extension kept.
std::string SafeFileName(std::string_view name);

// The first `count` characters (not bytes) of a text.
std::string FirstCharactersOf(std::string_view text, std::size_t count);
std::size_t CharacterCount(std::string_view text);

// "name (n).ext" for n > 1, the name itself for 1; still within 255 bytes.
std::string NumberedName(std::string_view name, int number);

// Moves a file to a new name in the folder, never replacing one: a taken name gets " (2)",
// " (3)" before its extension. The path written, or nothing when the file could not be moved.
std::optional<std::string> MoveWithoutReplacing(const std::string& source, const std::string& folder,
                                                std::string_view name);
