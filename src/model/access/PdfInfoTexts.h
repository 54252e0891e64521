// The two readings of a PDF's information that are the program's own: the date text of the
// document information and the page size shown for the first page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/FileTime.h"

// "D:YYYYMMDDHHmmSS" and an optional zone, as UTC ticks. Only a text longer than 15 characters that
// begins with "D:" is read. A zone ("Z", "+HH'mm'", "-HH'mm'", apostrophes and minutes optional)
// makes the fields the wall time of that zone; without one (or with one that does not parse) they
// are local time. Nothing when the fields do not make a valid time.
std::optional<platform::time::FileTime> ParsePdfDate(std::string_view text);

// The offset east of UTC in minutes that the zone part of a PDF date gives, or nothing.
std::optional<int32_t> PdfZoneOffsetMinutes(std::string_view zone);

// The size of a page of x by y points in inches, three significant digits each: "8.5 in x 11 in".
std::string FormatPdfPageSize(int32_t x, int32_t y);
