// Numbers as printf writes them in the C locale, whatever the program's locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::text {

std::string FormatInt(std::int64_t value);                  // "%d", "%ld", "%I64d"
std::string FormatUInt(std::uint64_t value);                // "%lu"
std::string FormatFixed(double value, int precision = 6);   // "%.*f" ("%f" by default)
std::string FormatGeneral(double value, int precision = 6); // "%.*g" ("%g" by default)
// The shortest text that reads back as the same double: plain digits below 1e21 ("0.1",
// "123456.75", "0.0000001", "-0"), the shortest exponent form from there on ("1e+21").
std::string FormatShortest(double value);

// printf's "%0*d": at least `width` digits, zeros in front (after a minus sign).
std::string FormatZeroPadded(std::int64_t value, int width);
// The same for a value that is never negative, written at `at` (room for its digits or `width`
// bytes, whichever is more); returns the end. Dates and times written for every row of an export
// use it without a string.
char* PutZeroPadded(char* at, std::uint64_t value, std::size_t width);

} // namespace platform::text
