// The two readings of a PDF's information that are the program's own: the date text of the
// document information and the page size shown for the first page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/FileTime.h"

// "D:YYYYMMDDHHmmSS..." taken as local time, as UTC ticks. Only a text longer than 15 characters
// that begins with "D:" is read; the time zone after the seconds is ignored. Nothing when the
// fields do not make a valid local time.
std::optional<platform::time::FileTime> ParsePdfDate(std::string_view text);

// The size of a page of x by y points in inches, three significant digits each: "8.5 in x 11 in".
std::string FormatPdfPageSize(int32_t x, int32_t y);
