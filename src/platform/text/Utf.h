// UTF-8 (the program's texts) to UTF-16 (the wide strings of COM) and back. Broken sequences
// become U+FFFD, so a conversion never fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Decodes one code point at `i` and moves past it; a broken sequence yields U+FFFD and moves on
// by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
// The first `count` characters of a UTF-8 text, never cutting one in two.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

} // namespace platform::text
