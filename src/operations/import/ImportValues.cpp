/*
 * Converts cell values and XML field texts into typed fields. Each reading ends in one of three
 * ways: a value, no value for empty input, or Refused for input that is there but does not fit the
 * type. ReadCellField picks a converter by the cell's VARIANT type and is strict, while
 * ReadXmlFieldText takes plain numbers leniently. Dates and times are read as local time and
 * stored as UTC.
 */
#include "operations/import/ImportValues.h"

#include "model/values/PropertyParsers.h"
#include "model/values/PropertyType.h"
#include "platform/com/Bstr.h"
#include "platform/com/VariantDate.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "platform/time/LocalTime.h"
#include "shared/base/TextUtilities.h"

#include <cmath>
#include <limits>

using namespace platform::com;
using platform::time::FileTime;
using platform::time::SystemTime;

namespace {

bool IsBlank(std::string_view text)
{
    // Empty text counts as blank too, but a TAB does not.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool Digits(std::string_view text, size_t from, size_t count)
{
    // The caller must have checked that the text is long enough; the range is not tested here.
    for (size_t i = from; i < from + count; ++i)
        if (!platform::text::IsDigit(text[i]))
            return false;
    return true;
}

uint16_t Number(std::string_view text, size_t from, size_t count)
{
    // Expects characters that Digits has accepted. Four digits give at most 9999, which fits the
    // 16 bits.
    uint16_t value = 0;
    for (size_t i = from; i < from + count; ++i)
        value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
    return value;
}

std::optional<FileTime> LocalInstant(const SystemTime& local)
{
    // The digit patterns alone would let a month 13 through, so the fields are validated before
    // the conversion.
    if (!platform::time::IsValidSystemTime(local))
        return std::nullopt;
    return platform::time::LocalToUtc(local);
}

// A failed conversion becomes Refused, not an absent value, so bad input is reported instead of
// being lost.
template <class T>
ImportedField FromOptional(const std::optional<T>& value)
{
    return value ? ImportedField::Of(*value) : ImportedField::Refused();
}

// A whole integer text (blanks around it allowed) within the range of T.
template <class T>
std::optional<T> StrictInteger(std::string_view text)
{
    const std::string trimmed = Trimmed(text);
    std::string_view digits = trimmed;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    // At least one digit and nothing else may follow the sign, so "+", "12a" and "1.5" are all
    // refused.
    if (digits.empty() || !Digits(digits, 0, digits.size()))
        return std::nullopt;
    const auto parsed = platform::text::StrToInt64(trimmed);
    // The range is compared in 64 bits before narrowing: "-1" is refused for uint32_t and
    // "2147483648" for int32_t.
    if (parsed.overflow || parsed.value < std::numeric_limits<T>::min() || parsed.value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(parsed.value);
}

std::optional<double> StrictDouble(std::string_view text)
{
    const std::string trimmed = Trimmed(text);
    const auto parsed = platform::text::StrToDouble(trimmed);
    // The whole text has to be used up, so "1.5x" is refused instead of being read as 1.5.
    if (trimmed.empty() || parsed.consumed != trimmed.size() || parsed.overflow || !std::isfinite(parsed.value))
        return std::nullopt;
    return parsed.value;
}

// A whole number within T's range, its fraction dropped.
template <class T>
std::optional<T> Truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // The upper limit is 2 to the power of T's value bits, which a double holds exactly, while the
    // largest int64_t would round up to 2^63 and let that value pass. For int32_t, 2147483647.9
    // becomes 2147483647 and 2147483648 is refused.
    if (whole < static_cast<double>(std::numeric_limits<T>::min())
        || whole >= std::ldexp(1.0, std::numeric_limits<T>::digits))
        return std::nullopt;
    return static_cast<T>(whole);
}

std::optional<FileTime> SerialInstant(double serial)
{
    DateParts parts;
    if (!VariantTimeToDateParts(serial, parts))
        return std::nullopt;
    // The 0 after the month is the weekday, which is not filled in; the last 0 is the
    // milliseconds.
    return LocalInstant({static_cast<uint16_t>(parts.year), static_cast<uint16_t>(parts.month), 0,
                         static_cast<uint16_t>(parts.day), static_cast<uint16_t>(parts.hour),
                         static_cast<uint16_t>(parts.minute), static_cast<uint16_t>(parts.second), 0});
}

ImportedField NumberCell(uint32_t type, double value)
{
    switch (type) {
    case PropertyType::Int:
    case PropertyType::Long: return FromOptional(Truncated<int32_t>(value));
    case PropertyType::ULong: return FromOptional(Truncated<uint32_t>(value));
    case PropertyType::Int64: return FromOptional(Truncated<int64_t>(value));
    case PropertyType::Double: return std::isfinite(value) ? ImportedField::Of(value) : ImportedField::Refused();
    // The number goes through text so that number cells and text cells share one parser.
    case PropertyType::Number: return FromOptional(ParseNumberText(platform::text::FormatShortest(value)));
    case PropertyType::YesNo: {
        // The fraction is dropped before the test, so 0.5 is no and -1 is yes.
        const auto whole = Truncated<int32_t>(value);
        return whole ? ImportedField::Of(static_cast<uint8_t>(*whole != 0)) : ImportedField::Refused();
    }
    case PropertyType::Text:
        return std::isfinite(value) ? ImportedField::Of(platform::text::FormatShortest(value))
                                    : ImportedField::Refused();
    case PropertyType::Date:
    case PropertyType::Time: return FromOptional(SerialInstant(value));
    default: return ImportedField::NoValue();
    }
}

// A date cell for a text: the model's own date and time texts.
ImportedField DateCell(uint32_t type, double serial)
{
    if (type == PropertyType::Date || type == PropertyType::Time)
        return FromOptional(SerialInstant(serial));
    // A date's serial is a number, but it is not accepted for a numeric attribute.
    if (type != PropertyType::Text)
        return ImportedField::Refused();
    DateParts parts;
    // The parts are not used; the call only tests that the serial is a date that can be shown.
    if (!VariantTimeToDateParts(serial, parts))
        return ImportedField::Refused();
    return ImportedField::Of(FormatVariantDate(serial));
}

ImportedField TextCell(uint32_t type, std::string_view text)
{
    if (text.empty())
        return ImportedField::NoValue();
    // A text attribute keeps a value made only of spaces; for the other types the blank test below
    // treats it as missing.
    if (type == PropertyType::Text)
        return ImportedField::Of(std::string(text));
    if (IsBlank(text))
        return ImportedField::NoValue();
    switch (type) {
    case PropertyType::Int:
    case PropertyType::Long: return FromOptional(StrictInteger<int32_t>(text));
    case PropertyType::ULong: return FromOptional(StrictInteger<uint32_t>(text));
    case PropertyType::Int64: return FromOptional(StrictInteger<int64_t>(text));
    case PropertyType::Double: return FromOptional(StrictDouble(text));
    case PropertyType::Number: return FromOptional(ParseNumberText(text));
    case PropertyType::YesNo: return FromOptional(ParseYesNoText(text));
    case PropertyType::Date: return FromOptional(ReadImportDate(Trimmed(text)));
    case PropertyType::Time: return FromOptional(ReadImportTime(Trimmed(text)));
    default: return ImportedField::NoValue();
    }
}

} // namespace

std::optional<FileTime> ReadImportDate(std::string_view t)
{
    // The length is tested first, so the fixed positions after it are within the text.
    // "2023/04/09" gives local midnight of that day.
    if (t.size() != 10 || !Digits(t, 0, 4) || t[4] != '/' || !Digits(t, 5, 2) || t[7] != '/' || !Digits(t, 8, 2))
        return std::nullopt;
    return LocalInstant({Number(t, 0, 4), Number(t, 5, 2), 0, Number(t, 8, 2), 0, 0, 0, 0});
}

std::optional<FileTime> ReadImportTime(std::string_view t)
{
    if (t.size() != 8 || !Digits(t, 0, 2) || t[2] != ':' || !Digits(t, 3, 2) || t[5] != ':' || !Digits(t, 6, 2))
        return std::nullopt;
    // A time has no day of its own, so it is set on 1 January 1990, and "13:05:09" becomes that
    // local time on that day.
    return LocalInstant({1990, 1, 0, 1, Number(t, 0, 2), Number(t, 3, 2), Number(t, 6, 2), 0});
}

ImportedField ReadXmlFieldText(uint32_t type, std::string_view text)
{
    // Blank text is no value here even for a text attribute, unlike in TextCell.
    if (IsBlank(text))
        return ImportedField::NoValue();
    using platform::text::Atoi32;
    switch (type) {
    case PropertyType::Int:
    // The integer, yes/no and double readings take what the converter returns and are never
    // refused, while ReadCellField refuses a text that is not wholly a number.
    case PropertyType::Long: return ImportedField::Of(Atoi32(text));
    case PropertyType::YesNo: return ImportedField::Of(static_cast<uint8_t>(Atoi32(text) != 0));
    case PropertyType::Int64: return ImportedField::Of(platform::text::Atoi64(text));
    case PropertyType::Double: return ImportedField::Of(platform::text::Atof(text));
    case PropertyType::ULong: return FromOptional(ParseULongText(text));
    case PropertyType::Number: return FromOptional(ParseNumberText(text));
    case PropertyType::Text: return ImportedField::Of(std::string(text));
    // The text is not trimmed here, so a space around a date or time makes it refused; TextCell
    // trims first.
    case PropertyType::Date: return FromOptional(ReadImportDate(text));
    case PropertyType::Time: return FromOptional(ReadImportTime(text));
    default: return ImportedField::NoValue();
    }
}

ImportedField ReadCellField(uint32_t type, const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY: return ImportedField::NoValue();
    // The integer types widen to double without loss, so one converter serves all three number
    // types.
    case VT_I2: return NumberCell(type, value.iVal);
    case VT_I4: return NumberCell(type, value.lVal);
    case VT_R8: return NumberCell(type, value.dblVal);
    case VT_DATE: return DateCell(type, value.date);
    case VT_BOOL:
        if (type == PropertyType::Text)
            return ImportedField::Of(std::string(value.boolVal != VARIANT_FALSE ? "1" : "0"));
        // Without this test a true would go on as 1.0 and be read as a date serial.
        if (type == PropertyType::Date || type == PropertyType::Time)
            return ImportedField::Refused();
        return NumberCell(type, value.boolVal != VARIANT_FALSE ? 1.0 : 0.0);
    case VT_BSTR: return TextCell(type, BstrToUtf8(value.bstrVal));
    // Other types are refused, among them the error values Excel gives for cells such as #N/A.
    default: return ImportedField::Refused();
    }
}
