// Numbers as the parts of a workbook write them: the C form, whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::excel {

// The shortest text that reads back as the same double.
std::string FormatNumber(double value);
void AppendNumber(std::string& out, double value);
// A count or index in decimal digits.
void AppendIndex(std::string& out, uint64_t value);
// 0 for text that is no number.
double ParseNumber(std::string_view text);
// A count or index: 0 for text that is no whole number, the largest value for one that is too large.
uint32_t ParseUnsigned(std::string_view text);
// True when the whole text is a number ("12", "-1.5", "2E3"); leading or trailing blanks are no part of it.
bool ReadNumber(std::string_view text, double& value);

} // namespace platform::excel
