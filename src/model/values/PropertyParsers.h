// The text parsers behind PropertyValue::IsConvertible. Their quirks are kept on purpose: stored
// files and callers rely on them (the 32-bit limits and 4294967295 are refused, an Int64 zero is
// refused, a text without digits is 0 for Long, Time takes only the date form).
#pragma once

#include "model/values/PropertyType.h"
#include "model/values/TaggedNumber.h"
#include "platform/time/FileTime.h"

#include <cstdint>
#include <optional>
#include <string_view>

// strtol with 32 bits; exactly 2147483647 or -2147483648 gives nothing.
std::optional<std::int32_t> ParseLongText(std::string_view text);
// strtoul with 32 bits; 4294967295 gives nothing.
std::optional<std::uint32_t> ParseULongText(std::string_view text);
// _atoi64; 0 gives nothing.
std::optional<std::int64_t> ParseInt64Text(std::string_view text);
// strtod; plus or minus infinity gives nothing; a text without a number gives 0.0.
std::optional<double> ParseDoubleText(std::string_view text);
// The smallest kind that holds the text (see the source).
std::optional<TaggedNumber> ParseNumberText(std::string_view text);
// "true", "yes", "1" / "false", "no", "0", without case, after trimming.
std::optional<std::uint8_t> ParseYesNoText(std::string_view text);
// "YYYY/MM/DD" after trimming, at local midnight, as a UTC instant; nothing for a date the
// calendar refuses.
std::optional<platform::time::FileTime> ParseDateText(std::string_view text);
