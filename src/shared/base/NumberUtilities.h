// Number texts: thousands separators, print widths and the check of typed number entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The number kinds of IsValidNumberText.
enum NumberKind : std::int32_t {
    NumberKindInt = 0,  // 32-bit
    NumberKindLong = 1, // 32-bit
    NumberKindInt64 = 2,
    NumberKindDouble = 3,
};

// "1234567" gives "1,234,567"; three digits or fewer are copied as they are. The text is the
// canonical decimal text of a non-negative number.
std::string InsertThousandsSeparators(std::string_view digits);

// The print width of a column of width n once separators are counted (n below 1 is returned).
std::int64_t SeparatedNumberWidth(std::int32_t n);

// True when the text is an acceptable positive number of the kind: only digits (and one point for
// a double), written exactly as the number prints back, not zero, and a double within
// 1.7e-308..1.7e308.
bool IsValidNumberText(std::string_view text, std::int32_t kind);
