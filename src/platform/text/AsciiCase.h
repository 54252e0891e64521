// Comparing names without regard to the case of ASCII letters, whatever the locale; other bytes
// (UTF-8 sequences among them) compare as they are.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform::text {

constexpr char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ToLowerAscii(x) == ToLowerAscii(y); });
}

} // namespace platform::text
