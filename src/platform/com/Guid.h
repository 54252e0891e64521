// Class and interface identifiers in their registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "platform/text/HexDigit.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::com {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;
};

using CLSID = Guid;
using IID = Guid;

namespace detail {

// Reads `count` hex digits at `pos`; -1 when one of them is not a hex digit.
constexpr int64_t HexField(std::string_view text, size_t pos, size_t count)
{
    int64_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        const int digit = platform::text::HexDigitValue(text[pos + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace detail

// Parses the braced registry form; case of the hex digits does not matter.
constexpr std::optional<Guid> ParseGuid(std::string_view text)
{
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-'
        || text[24] != '-')
        return std::nullopt;
    const int64_t d1 = detail::HexField(text, 1, 8);
    const int64_t d2 = detail::HexField(text, 10, 4);
    const int64_t d3 = detail::HexField(text, 15, 4);
    if (d1 < 0 || d2 < 0 || d3 < 0)
        return std::nullopt;
    Guid guid{static_cast<uint32_t>(d1), static_cast<uint16_t>(d2), static_cast<uint16_t>(d3), {}};
    constexpr size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (size_t i = 0; i < 8; ++i) {
        const int64_t byte = detail::HexField(text, bytePos[i], 2);
        if (byte < 0)
            return std::nullopt;
        guid.data4[i] = static_cast<uint8_t>(byte);
    }
    return guid;
}

// For identifiers written in the source: a malformed text does not compile.
consteval Guid MakeGuid(std::string_view text)
{
    const std::optional<Guid> guid = ParseGuid(text);
    if (!guid)
        throw std::invalid_argument("malformed GUID");
    return *guid;
}

// The braced registry form with upper-case hex digits.
std::string FormatGuid(const Guid& guid);

inline constexpr IID IID_NULL{};
inline constexpr IID IID_IUnknown = MakeGuid("{00000000-0000-0000-C000-000000000046}");
inline constexpr IID IID_IClassFactory = MakeGuid("{00000001-0000-0000-C000-000000000046}");
inline constexpr IID IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");

} // namespace platform::com
