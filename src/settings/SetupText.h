// The value forms of the setup entries that pack several fields into one value.
#pragma once

#include "settings/SettingsRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printing font: twelve numbers of the description, the pitch-and-family byte as one character and
// the face name, separated by ','. A byte that cannot stand as itself there (NUL, ',', ';', a line
// feed) is written as '#' and its decimal value.
std::string FontInfoValue(const FontDescription& font);
// Nothing when the value lacks one of its fourteen fields.
std::optional<FontDescription> ParseFontInfoValue(std::string_view value);

// The document and XML fonts: face name, colour and size in tenths, separated by '#'.
std::string FontColourValue(const FontChoice& font);

// The parts of a value between separators (the last part runs to the end).
std::vector<std::string_view> SplitValue(std::string_view value, char separator, std::size_t maxParts);

// atoi: the leading decimal number (0 without one), as the C library reads it with 32-bit ints.
int32_t LeadingNumber(std::string_view text);
