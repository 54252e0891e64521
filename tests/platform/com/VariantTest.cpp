/*
 * Pins down how variants convert, copy and clear, and how day numbers map to calendar fields.
 * Conversions run from a table through VariantChangeType, and source and result are turned into
 * text so that type and value are compared together. The date tests go both ways between a DATE
 * and its parts and probe the limits of the range.
 */
#include "platform/com/Interfaces.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace platform::com;

namespace {

// Puts the type in front of the value, so an I2 7 and an I4 7 differ in a comparison. Doubles
// print with six decimals, so smaller differences do not show.
std::string Describe(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I2: return "I2 " + std::to_string(v.iVal);
    case VT_I4: return "I4 " + std::to_string(v.lVal);
    case VT_R8: return "R8 " + std::to_string(v.dblVal);
    case VT_DATE: return "DATE " + std::to_string(v.date);
    case VT_BOOL: return "BOOL " + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR '" + BstrToUtf8(v.bstrVal) + "'";
    case VT_ERROR: return "ERROR " + FormatHResult(v.scode);
    default: return "vt " + std::to_string(v.vt);
    }
}

// One row of the conversion table. An empty expected value means that the call must fail and leave
// its destination alone.
struct Conversion {
    Variant from;
    VARTYPE to;
    uint16_t flags;
    HRESULT hr;
    std::optional<Variant> expected;
};

} // namespace

TEST(Variant, ChangeTypeConvertsAsAutomationDoes)
{
    // Some limits behind the rows: 40000 exceeds the 32767 of an I2, and 3e9 the 2147483647 of an
    // I4. In a date the fraction is the time of day, so 38383.5 is noon and 0.25 is six o'clock;
    // day 0 prints the time alone and a whole day the date alone. 1e7 lies past day 2958465, the
    // last day of 9999.
    const Conversion cases[] = {
        // EMPTY gives zero, false and the empty text; NULL converts to nothing.
        {Variant(), VT_I4, 0, S_OK, Variant(int32_t{0})},
        {Variant(), VT_BOOL, 0, S_OK, Variant(false)},
        {Variant(), VT_BSTR, 0, S_OK, Variant("")},
        {Variant::Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant::Null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant(), VT_NULL, 0, S_OK, Variant::Null()},
        // Numbers round halves to the even neighbour and overflow outside the target range.
        {Variant(2.5), VT_I4, 0, S_OK, Variant(int32_t{2})},
        {Variant(3.5), VT_I4, 0, S_OK, Variant(int32_t{4})},
        {Variant(-2.5), VT_I2, 0, S_OK, Variant(int16_t{-2})},
        {Variant(3.0), VT_I4, 0, S_OK, Variant(int32_t{3})},
        {Variant(int32_t{40000}), VT_I2, 0, DISP_E_OVERFLOW, {}},
        {Variant(int32_t{-32768}), VT_I2, 0, S_OK, Variant(int16_t{-32768})},
        {Variant(3e9), VT_I4, 0, DISP_E_OVERFLOW, {}},
        {Variant(int16_t{7}), VT_R8, 0, S_OK, Variant(7.0)},
        // BOOL is -1 or 0 as a number; any non-zero number is true.
        {Variant(true), VT_I4, 0, S_OK, Variant(int32_t{-1})},
        {Variant(int32_t{1}), VT_BOOL, 0, S_OK, Variant(true)},
        {Variant(0.0), VT_BOOL, 0, S_OK, Variant(false)},
        // Texts are read and written in the C locale.
        {Variant(" 42 "), VT_I4, 0, S_OK, Variant(int32_t{42})},
        {Variant("1.5"), VT_R8, 0, S_OK, Variant(1.5)},
        {Variant("+2.5"), VT_I2, 0, S_OK, Variant(int16_t{2})},
        {Variant("1,5"), VT_R8, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant(""), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant("abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant("99999"), VT_I2, 0, DISP_E_OVERFLOW, {}},
        {Variant("TRUE"), VT_BOOL, 0, S_OK, Variant(true)},
        {Variant("false"), VT_BOOL, 0, S_OK, Variant(false)},
        {Variant("2"), VT_BOOL, 0, S_OK, Variant(true)},
        {Variant(int32_t{-17}), VT_BSTR, 0, S_OK, Variant("-17")},
        {Variant(0.1), VT_BSTR, 0, S_OK, Variant("0.1")},
        {Variant(1e20), VT_BSTR, 0, S_OK, Variant("1E+20")},
        {Variant(3.0), VT_BSTR, 0, S_OK, Variant("3")},
        {Variant(true), VT_BSTR, 0, S_OK, Variant("-1")},
        {Variant(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Variant("True")},
        {Variant(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Variant("False")},
        // Dates are numbers of days; their text form is the program's own.
        {Variant::Date(38383.5), VT_BSTR, 0, S_OK, Variant("2005/01/31 12:00:00")},
        {Variant::Date(38383.0), VT_BSTR, 0, S_OK, Variant("2005/01/31")},
        {Variant::Date(0.25), VT_BSTR, 0, S_OK, Variant("06:00:00")},
        {Variant("2005-01-31 12:00"), VT_DATE, 0, S_OK, Variant::Date(38383.5)},
        {Variant("2005/02/30"), VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant::Date(38383.75), VT_R8, 0, S_OK, Variant(38383.75)},
        {Variant(1e7), VT_DATE, 0, DISP_E_OVERFLOW, {}},
        // Errors, interfaces and arrays stay what they are.
        {Variant::Error(DISP_E_PARAMNOTFOUND), VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant::Error(DISP_E_PARAMNOTFOUND), VT_ERROR, 0, S_OK, Variant::Error(DISP_E_PARAMNOTFOUND)},
        {Variant(int32_t{5}), VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant(int32_t{5}), VT_ERROR, 0, DISP_E_TYPEMISMATCH, {}},
        {Variant(int32_t{5}), VT_EMPTY, 0, S_OK, Variant()},
    };
    for (const Conversion& c : cases) {
        // Starting with a known text lets the failing rows show that nothing was written.
        Variant out("untouched");
        const HRESULT hr = VariantChangeType(&out, &c.from, c.flags, c.to);
        // Names the row in failure messages, since all rows share the same checks.
        SCOPED_TRACE(Describe(c.from) + " -> vt " + std::to_string(c.to));
        EXPECT_EQ(FormatHResult(hr), FormatHResult(c.hr));
        if (c.expected)
            EXPECT_EQ(Describe(out), Describe(*c.expected));
        else
            EXPECT_EQ(Describe(out), "BSTR 'untouched'") << "a failed conversion leaves the destination";
    }
}

TEST(Variant, ChangeTypeInPlaceAndCopiesOwnTheirText)
{
    Variant value("12");
    // Source and destination are the same variant, so the text must be read completely before the
    // result takes its place.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(value), "I4 12");

    Variant text("abc");
    Variant copy = text;
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    // Clearing the source first proves that the copy does not lean on its buffer.
    text.Clear();
    EXPECT_EQ(text.vt, VT_EMPTY);
    EXPECT_EQ(Describe(copy), "BSTR 'abc'");

    // A plain VARIANT starts with indeterminate contents, so VariantInit has to run before the tag
    // is replaced with one that VariantClear rejects.
    VARIANT unknown;
    VariantInit(&unknown);
    unknown.vt = 0x77;
    EXPECT_EQ(VariantClear(&unknown), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

// Day 0 is 30 December 1899, a Saturday, and weekdays count from Sunday as 0. For -1.25 the whole
// part goes back one day to the 29th and the 0.25 adds six hours to it, giving 06:00 and not
// 18:00. The last row adds 86399 of 86400 seconds, which is 23:59:59.
TEST(VariantDate, ConvertsBetweenDaysAndCalendarFields)
{
    struct Case {
        DATE date;
        DateParts parts;
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 6}},
        {2.0, {1900, 1, 1, 0, 0, 0, 1}},
        {38383.5, {2005, 1, 31, 12, 0, 0, 1}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 5}}, // before day 0 the fraction still counts forward
        {60.0, {1900, 2, 28, 0, 0, 0, 3}},
        {61.0, {1900, 3, 1, 0, 0, 0, 4}}, // 1900 was no leap year
        {MinDate, {100, 1, 1, 0, 0, 0, 5}},
        {2958465.0 + 86399.0 / 86400.0, {9999, 12, 31, 23, 59, 59, 5}},
    };
    for (const Case& c : cases) {
        DateParts parts;
        ASSERT_TRUE(VariantTimeToDateParts(c.date, parts)) << c.date;
        // Tying the fields compares them all in one check, the weekday included.
        EXPECT_EQ(std::tie(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second, parts.dayOfWeek),
                  std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second,
                           c.parts.dayOfWeek))
            << c.date;
        DATE back = 0;
        // The way back starts from the expected parts, so an error in the first direction cannot
        // cancel out here.
        ASSERT_TRUE(DatePartsToVariantTime(c.parts, back));
        // A tolerance of 1e-9 days is about 0.09 milliseconds, far below the one-second step of
        // the parts.
        EXPECT_NEAR(back, c.date, 1e-9);
    }
    DateParts parts;
    EXPECT_FALSE(VariantTimeToDateParts(MinDate - 1, parts));
    // NAN compares false with every bound, so a range check has to be written to reject it.
    EXPECT_FALSE(VariantTimeToDateParts(NAN, parts));
    EXPECT_TRUE(VariantTimeToDateParts(MaxDate, parts));
    EXPECT_EQ(parts.year, 9999);
    DATE date = 0;
    // Impossible fields are refused and not carried over: 29 February 2005 does not become 1
    // March, nor hour 24 the next day.
    EXPECT_FALSE(DatePartsToVariantTime({2005, 2, 29, 0, 0, 0, 0}, date));
    EXPECT_FALSE(DatePartsToVariantTime({2005, 1, 1, 24, 0, 0, 0}, date));
    EXPECT_TRUE(DatePartsToVariantTime({2004, 2, 29, 0, 0, 0, 0}, date));
}
