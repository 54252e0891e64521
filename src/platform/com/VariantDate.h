// Automation dates: days since 1899-12-30 with the time of day as the fraction; before that day
// the whole part counts back while the fraction still counts forward (-1.25 is 1899-12-29 06:00).
#pragma once

#include "platform/com/Variant.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0; // 0 Sunday; filled by VariantTimeToDateParts, not read by the reverse
};

// Valid automation dates run from 100-01-01 to 9999-12-31 23:59:59.
inline constexpr DATE MinDate = -657434.0;
inline constexpr DATE MaxDate = 2958465.99999999;

// As VariantTimeToSystemTime: rounded to the nearest second; false outside the valid range.
bool VariantTimeToDateParts(DATE date, DateParts& parts);
// As SystemTimeToVariantTime: false for fields that do not name a valid date and time.
bool DatePartsToVariantTime(const DateParts& parts, DATE& date);

// "YYYY/MM/DD HH:MM:SS"; the date alone at midnight, the time alone on day 0.
std::string FormatVariantDate(DATE date);
// Reads "YYYY/MM/DD", "YYYY-MM-DD", either followed by " HH:MM[:SS]", or a time alone.
std::optional<DATE> ParseVariantDate(std::string_view text);

} // namespace platform::com
