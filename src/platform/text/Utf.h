// UTF-8 (the program's texts) to UTF-16 (the wide strings of COM) and back. Broken sequences
// become U+FFFD, so a conversion never fails.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace platform::text
