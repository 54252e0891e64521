// Field types as the database engine numbers them, read from a column's declared type, and the
// stored forms of dates and yes/no values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dao {

namespace FieldType {
inline constexpr int16_t Boolean = 1;
inline constexpr int16_t Integer = 3;
inline constexpr int16_t Long = 4;
inline constexpr int16_t Double = 7;
inline constexpr int16_t Date = 8;
inline constexpr int16_t Text = 10;
inline constexpr int16_t Memo = 12;
inline constexpr int16_t Decimal = 20;
inline constexpr int16_t Float = 21;
inline constexpr int16_t Time = 22;
} // namespace FieldType

// The field attribute that makes a memo field a hyperlink.
inline constexpr int32_t HyperlinkAttribute = 32768;

// MEMO 12, VARCHAR 10, SMALLINT 3, INTEGER 4, BIT 1, DATE and DATETIME 8 (the first word of the
// declared type, any case); anything else is text.
int16_t FieldTypeOfDeclared(std::string_view declared);
// The declared type a field of that type is created with.
std::string_view DeclaredTypeOf(int16_t type);

// A date, a time or both in the forms "YYYY/MM/DD", "HH:MM:SS", "YYYY/MM/DD HH:MM:SS" or ISO 8601
// ("YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS"), as ISO 8601 text; nothing when it is none of these or
// not a real day or time.
std::optional<std::string> IsoDateText(std::string_view text);
// "True", "Yes", "On" or a number other than 0 give 1; "False", "No", "Off" and 0 give 0; nothing
// for any other text.
std::optional<int64_t> YesNoValue(std::string_view text);

} // namespace platform::dao
