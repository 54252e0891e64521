// Texts of property sets: 8-bit strings in the set's code page, UTF-16 strings, and the UTF-8
// in which the rest of the system keeps its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

inline constexpr std::uint16_t CP_WINUNICODE = 1200;
inline constexpr std::uint16_t CP_UTF8 = 65001;
inline constexpr std::uint16_t CP_WINDOWS_LATIN1 = 1252;

// The stored bytes of a string in the code page, as UTF-8. Bytes that are not valid in the code
// page (or a code page without a converter) show as U+FFFD; the rest of the text is kept.
std::string DecodeCodePage(std::span<const std::uint8_t> bytes, std::uint16_t codePage);

// The UTF-8 text in the code page; none when a character has no form there.
std::optional<std::vector<std::uint8_t>> EncodeCodePage(std::string_view utf8, std::uint16_t codePage);

// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// None when the text is not valid UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

} // namespace platform::storage
