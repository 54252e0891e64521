// UTF-8 and UTF-16 at the COM boundary: automation strings are UTF-16, the program's texts UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::com {

// Malformed input (bad UTF-8 sequences, unpaired surrogates) becomes U+FFFD, never an error.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace platform::com
