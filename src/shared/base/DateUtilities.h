// Date and time integers (YYYYMMDD, HHMMSS) and texts (YYYY/MM/DD, HH:MM:SS), the forms in which
// conditions and buckets compare dates and times; month names; seconds between two times.
#pragma once

#include "platform/time/FileTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// Splits "a/b/c" (runs of "/" count as one) and stores the parts' values: `second` gets b,
// `first` gets a, `third` gets c. 1 when all three parts are there, else 0 (what was filled stays).
int SplitDateText(std::string_view text, std::int32_t& second, std::int32_t& first, std::int32_t& third);

// Joins the first three parts as written and reads the digits: "2005/10/21" gives 20051021,
// "2005/1/5" gives 200515. 0 with fewer than three parts or when the joined parts pass 15 characters.
std::int32_t DateTextToInt(std::string_view text);
std::int32_t TimeTextToInt(std::string_view text);

// 20050305 gives "2005/03/05"; 70809 gives "07:08:09".
std::string DateIntToText(std::int32_t date);
std::string TimeIntToText(std::int32_t time);

// "10/21/2005" (MM/DD/YYYY) becomes "21-OCT-2005" in place; a month outside 1..12 stays as its two
// digits. A text shorter than ten characters is left as it is.
std::string& FormatDateWithMonthName(std::string& text);

// Whole seconds from the first time to the second; 0 when the second is earlier or a time is invalid.
std::uint64_t SecondsBetween(const platform::time::SystemTime& first, const platform::time::SystemTime& second);
