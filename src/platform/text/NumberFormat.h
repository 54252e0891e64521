// Numbers as printf writes them in the C locale, whatever the program's locale is.
#pragma once

#include <cstdint>
#include <string>

namespace platform::text {

std::string FormatInt(std::int64_t value);     // "%d", "%ld", "%I64d"
std::string FormatUInt(std::uint64_t value);   // "%lu"
std::string FormatFixed(double value, int precision = 6);    // "%.*f" ("%f" by default)
std::string FormatGeneral(double value, int precision = 6);  // "%.*g" ("%g" by default)

// printf's "%0*d": at least `width` digits, zeros in front (after a minus sign).
std::string FormatZeroPadded(std::int64_t value, int width);

} // namespace platform::text
