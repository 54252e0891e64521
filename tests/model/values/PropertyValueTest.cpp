/*
 * Checks typed property values: how text is parsed into them, how they show themselves as text,
 * how they are compared and how they are copied. Most tests build a value through one of two
 * helpers: FromText takes the route of user input, where a text can be refused, and WithRaw stores
 * a typed value directly. The type code picks the class behind the common interface, so raw data
 * has to match that code. Dates and times depend on the local time zone, so those tests pin a zone
 * for as long as they build and read values.
 */
#include "model/values/BoolPropertyValue.h"
#include "model/values/FileTimePropertyValues.h"
#include "model/values/ListPropertyValues.h"
#include "model/values/NumberPropertyValues.h"
#include "model/values/PropertyParsers.h"
#include "model/values/PropertyValue.h"
#include "model/values/TextPropertyValue.h"
#include "shared/log/Exception.h"
#include "support/TestEnvironment.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using platform::time::FileTime;
using platform::time::SystemTime;
using testsupport::ScopedExceptionLog;
using testsupport::ScopedTimeZone;

namespace {

// The fields are 16 bits wide, so arguments must be non-negative and small. Nothing checks here
// that they form a real date.
SystemTime Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    SystemTime t;
    t.year = static_cast<std::uint16_t>(y), t.month = static_cast<std::uint16_t>(mo);
    t.day = static_cast<std::uint16_t>(d), t.hour = static_cast<std::uint16_t>(h);
    t.minute = static_cast<std::uint16_t>(mi), t.second = static_cast<std::uint16_t>(s);
    return t;
}

// Takes the fields as UTC, whatever zone a test has set. value() relies on the conversion having
// worked, so pass a real calendar date.
FileTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return platform::time::SystemTimeToFileTime(Fields(y, mo, d, h, mi, s)).value();
}

// Returns null when the text is refused. Otherwise the converted raw form is handed to a new
// value; raw must live until SetRawValue has read from its pointer.
OwnedPtr<PropertyValue> FromText(std::uint32_t type, std::string_view text)
{
    const auto raw = PropertyValue::IsConvertible(type, text);
    if (!raw)
        return nullptr;
    OwnedPtr<PropertyValue> value = PropertyValue::Create(type);
    value->SetRawValue(raw->Pointer());
    return value;
}

// Passes the raw value by untyped address, so the compiler cannot check that T fits the type code:
// 2 and 4 need a std::int32_t, 8 a std::uint32_t, 16 a std::int64_t, 256 a std::uint8_t, 512 and
// 1024 a FileTime.
template <typename T>
OwnedPtr<PropertyValue> WithRaw(std::uint32_t type, const T& raw)
{
    OwnedPtr<PropertyValue> value = PropertyValue::Create(type);
    value->SetRawValue(&raw);
    return value;
}

} // namespace

TEST(PropertyValue, CreateByTypeCode)
{
    // Must exist before the throwing call below, so that the message is captured.
    ScopedExceptionLog log;
    // These codes give an empty pointer, while the code 3 further down throws. Callers have to
    // handle both outcomes.
    for (std::uint32_t code : {1u, 2048u, 4096u})
        EXPECT_FALSE(PropertyValue::Create(code)) << code;
    // The text of a value that was never given any data: numbers and YesNo show 0, and a Text
    // shows a single space.
    const std::pair<std::uint32_t, const char*> empties[] = {
        {2, "0"}, {4, "0"}, {8, "0"}, {16, "0"}, {32, "0"}, {64, "0"}, {128, " "}, {256, "0"}, {0x4000, ""},
    };
    for (const auto& [code, text] : empties) {
        const auto value = PropertyValue::Create(code);
        ASSERT_TRUE(value) << code;
        EXPECT_EQ(value->GetType(), code);
        EXPECT_EQ(value->GetText(), text) << code;
    }
    EXPECT_THROW(PropertyValue::Create(3), Exception);
    // The message is compared down to its File and Line fields, so a change to either one fails
    // the test.
    EXPECT_NE(log.Contents().find("USR Msg:  Unhandled Property Type\nFile:     PropertyValue\nLine:     67\n"),
              std::string::npos);
}

// Text in, value out, and the text the value then shows; a null `shown` means the text is refused.
struct ParseCase {
    std::uint32_t type;
    const char* text;
    const char* shown;
};

// The 32-bit limits are refused because strtol and strtoul return exactly these limits on
// overflow. For the unsigned type a minus sign wraps modulo 4294967296, so "-2" becomes 4294967294
// and passes, while "-1" lands on the refused limit.
TEST(PropertyValue, ParseAndFormatNumbersAndTexts)
{
    const ParseCase cases[] = {
        // Int and Long: 32-bit strtol, the limits refused, letters give 0.
        {2, "123", "123"},
        {2, " -42", "-42"},
        {2, "2147483646", "2147483646"},
        {2, "2147483647", nullptr},
        {2, "-2147483648", nullptr},
        {2, "99999999999", nullptr},
        {2, "-2147483647", "-2147483647"},
        {4, "abc", "0"},
        {4, "12abc", "12"},
        {4, "", "0"},
        // ULong: 32-bit strtoul, 4294967295 refused (also as -1).
        {8, "4294967294", "4294967294"},
        {8, "4294967295", nullptr},
        {8, "4294967296", nullptr},
        {8, "-1", nullptr},
        {8, "-2", "4294967294"},
        {8, "x", "0"},
        // Int64: a zero cannot be entered.
        {16, "0", nullptr},
        {16, "abc", nullptr},
        {16, "99999999999", "99999999999"},
        {16, "-9223372036854775808", "-9223372036854775808"},
        // Double: the shortest text that reads back the same; overflow refused, letters give 0.
        {32, "1.5", "1.5"},
        {32, "-2.25e2", "-225"},
        {32, "abc", "0"},
        {32, "1e999", nullptr},
        {32, "-1e999", nullptr},
        // Number: the smallest kind that holds it.
        {64, "-12", "-12"},
        {64, "4000000000", "4000000000"},
        {64, "99999999999", "99999999999"},
        {64, "-99999999999", "-99999999999"},
        {64, "1.5", "1.5"},
        {64, "letters", "0"},
        {64, "1e999", nullptr},
        {64, "4294967295", nullptr},
        {64, "-2147483648", nullptr},
        {64, "2147483647", "2147483647"},
        {64, " 42 ", "42"},
        {64, "1e20", "100000000000000000000"},
        // Text: trimmed.
        {128, "  two words  ", "two words"},
        {128, "", ""},
        // YesNo.
        {256, " YES ", "1"},
        {256, "True", "1"},
        {256, "1", "1"},
        {256, "no", "0"},
        {256, "FALSE", "0"},
        {256, "0", "0"},
        {256, "maybe", nullptr},
        {256, "y", nullptr},
        // None.
        {1, "1", nullptr},
    };
    for (const ParseCase& c : cases) {
        const auto value = FromText(c.type, c.text);
        if (c.shown == nullptr) {
            EXPECT_FALSE(value) << c.type << " '" << c.text << "'";
            continue;
        }
        ASSERT_TRUE(value) << c.type << " '" << c.text << "'";
        EXPECT_EQ(value->GetText(), c.shown) << c.type << " '" << c.text << "'";
        // The length includes the terminator: "two words" has nine characters and reports 10, an
        // empty text reports 1.
        EXPECT_EQ(value->GetTextLength(), std::string(c.shown).size() + 1) << c.type << " '" << c.text << "'";
    }
}

// Kind 0 holds negative 32-bit values, kind 1 non-negative ones up to 32 bits, kind 2 wider
// integers and kind 3 doubles. Letters fall through to kind 3 with 0.0, but the empty text stops
// at kind 1.
TEST(PropertyValue, NumberKinds)
{
    struct Case {
        const char* text;
        std::int32_t kind;
    };
    const Case cases[] = {{"-12", 0}, {"12", 1}, {"4000000000", 1}, {"99999999999", 2}, {"1.5", 3},
                          {"abc", 3}, {"", 1}};
    for (const Case& c : cases) {
        const auto n = ParseNumberText(c.text);
        ASSERT_TRUE(n) << c.text;
        EXPECT_EQ(n->kind, c.kind) << c.text;
    }
    EXPECT_EQ(ParseNumberText("abc")->value.real, 0.0);
    EXPECT_FALSE(ParseNumberText("1e999"));
}

// The strto functions set errno on failure but do not clear it on success, so a value left by
// earlier code could be taken for a new overflow. The results must be the same as in the tables
// above, where errno is not set by hand.
TEST(PropertyValue, NumberParseDoesNotDependOnAStaleErrorNumber)
{
    errno = ERANGE;
    EXPECT_FALSE(ParseNumberText("4294967295"));
    EXPECT_FALSE(ParseNumberText("-2147483648"));
    errno = 0;
    EXPECT_EQ(ParseNumberText("99999999999")->kind, TaggedNumber::Signed64);
}

TEST(PropertyValue, DatesAndTimesUnderUtcAndBerlin)
{
    // A null date means that both the Date and the Time refuse the text.
    struct Case {
        const char* zone;
        const char* text;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"UTC", "2005/10/21", "2005/10/21", "00:00:00"},
        {"UTC", " 2024/02/29 ", "2024/02/29", "00:00:00"},
        {"Europe/Berlin", "2005/10/21", "2005/10/21", "00:00:00"},
        {"Europe/Berlin", "2024/03/31", "2024/03/31", "00:00:00"}, // the day summer time begins
        {"Europe/Berlin", "2024/10/27", "2024/10/27", "00:00:00"}, // the day it ends
        {"UTC", "2005/1/21", nullptr, nullptr},                    // nine characters
        {"UTC", "2005/13/21", nullptr, nullptr},
        {"UTC", "2005/02/29", nullptr, nullptr},
        {"UTC", "1600/12/31", nullptr, nullptr},
        {"UTC", "2005-10-21", nullptr, nullptr},
        {"UTC", "14:05:09", nullptr, nullptr}, // a Time takes the date form only
    };
    for (const Case& c : cases) {
        // Lives for one pass only, so each case is parsed and shown in its own zone.
        ScopedTimeZone zone(c.zone);
        const auto date = FromText(512, c.text);
        // A Time built from a date text holds that day's local midnight, which is why each
        // accepted case shows 00:00:00.
        const auto time = FromText(1024, c.text);
        if (c.date == nullptr) {
            EXPECT_FALSE(date) << c.zone << " " << c.text;
            EXPECT_FALSE(time) << c.zone << " " << c.text;
            continue;
        }
        ASSERT_TRUE(date && time) << c.zone << " " << c.text;
        EXPECT_EQ(date->GetText(), c.date) << c.zone << " " << c.text;
        EXPECT_EQ(time->GetText(), c.time) << c.zone << " " << c.text;
        // Ten characters of date and eight of time, each with one more for the terminator.
        EXPECT_EQ(date->GetTextLength(), 11u);
        EXPECT_EQ(time->GetTextLength(), 9u);
    }
    ScopedTimeZone berlin("Europe/Berlin");
    // Midnight on 31 March still falls in winter time, one hour ahead of UTC, so it is stored as
    // 23:00 on the 30th. In July the offset is two hours, which gives 22:00.
    EXPECT_EQ(static_cast<const DatePropertyValue&>(*FromText(512, "2024/03/31")).Value(), Utc(2024, 3, 30, 23));
    EXPECT_EQ(static_cast<const DatePropertyValue&>(*FromText(512, "2024/07/01")).Value(), Utc(2024, 6, 30, 22));
}

TEST(PropertyValue, DateKeepsTheLocalDayAndTimeTheLocalTimeOfDay)
{
    ScopedTimeZone zone("Europe/Berlin");
    // 22:30 UTC on 30 March is 23:30 local: still the 30th. 1 hour later it is 01:30 on the 31st.
    const auto lateEvening = WithRaw(512, Utc(2024, 3, 30, 22, 30));
    // 05:00 UTC is 06:00 local on the 30th. A Date drops the time of day, so it equals the late
    // evening of the same local day.
    const auto sameDayMorning = WithRaw(512, Utc(2024, 3, 30, 5));
    const auto nextDay = WithRaw(512, Utc(2024, 3, 30, 23, 30));
    EXPECT_EQ(lateEvening->GetText(), "2024/03/30");
    EXPECT_TRUE(lateEvening->IsEqual(*sameDayMorning));
    EXPECT_EQ(nextDay->GetText(), "2024/03/31");
    EXPECT_TRUE(lateEvening->IsLess(*nextDay));
    EXPECT_TRUE(nextDay->IsGreater(*lateEvening));

    // 14:05:09 local in summer and in winter: equal as times.
    const auto summer = WithRaw(1024, Utc(2024, 7, 1, 12, 5, 9));
    const auto winter = WithRaw(1024, Utc(2023, 12, 1, 13, 5, 9));
    EXPECT_EQ(summer->GetText(), "14:05:09");
    EXPECT_EQ(winter->GetText(), "14:05:09");
    EXPECT_TRUE(summer->IsEqual(*winter));
    // The day is replaced by 1 January 2000, so that times from different days can be compared.
    // Local 14:05:09 on that winter day is 13:05:09 UTC.
    EXPECT_EQ(static_cast<const TimePropertyValue&>(*summer).Value(), Utc(2000, 1, 1, 13, 5, 9));
}

TEST(PropertyValue, TextValues)
{
    // A Text without data is a state of its own: it shows one space but returns a null raw value,
    // and it sorts before "abc".
    const auto null = PropertyValue::Create(128);
    EXPECT_EQ(null->GetText(), " ");
    EXPECT_EQ(null->GetTextLength(), 1u);
    EXPECT_EQ(null->GetRawValue(), nullptr);
    const auto padded = FromText(128, "x");
    // Raw text keeps its outer blanks, unlike parsed text. They are removed only on request, by
    // GetText(true), and the stored seven characters still count in full: 7 + 1 = 8.
    padded->SetRawValue("  a b  ");
    EXPECT_EQ(padded->GetText(), "  a b  ");
    EXPECT_EQ(padded->GetText(true), "a b");
    EXPECT_EQ(padded->GetTextLength(), 8u);
    EXPECT_EQ(padded->GetSize(), sizeof(TextPropertyValue) + 8);
    const auto lower = PropertyValue::Create(128);
    lower->SetRawValue("abc");
    const auto upper = FromText(128, "ABC");
    // The underscore lies between the upper and the lower case letters in ASCII, so it shows which
    // way letters are folded. If they were folded to upper case, it would sort after them.
    const auto under = FromText(128, "_");
    EXPECT_TRUE(lower->IsEqual(*upper));
    EXPECT_TRUE(under->IsLess(*lower)); // letters fold to lower case, as _stricmp does
    EXPECT_TRUE(upper->IsGreater(*under));
    EXPECT_TRUE(null->IsLess(*lower));
    // Setting null returns the value to the state without data.
    padded->SetRawValue(nullptr);
    EXPECT_EQ(padded->GetText(), " ");
}

// length works in both directions: it brings in the space available and takes back the space
// needed, terminator included. A text that does not fit is cut and terminated, and the result is
// nullptr, so the caller can try again with the returned length.
TEST(PropertyValue, BufferTruncationRules)
{
    const auto value = WithRaw(2, std::int32_t{123456});
    std::array<char, 16> buffer{};
    // Five characters hold four digits and the terminator. The full text needs 6 + 1 = 7.
    std::size_t length = 5;
    EXPECT_EQ(value->GetText(buffer, length), nullptr);
    EXPECT_STREQ(buffer.data(), "1234");
    EXPECT_EQ(length, 7u);
    length = 7;
    EXPECT_EQ(value->GetText(buffer, length), buffer.data());
    EXPECT_STREQ(buffer.data(), "123456");
    EXPECT_EQ(length, 7u);
    length = 6; // exactly the text without room for its terminator
    EXPECT_EQ(value->GetText(buffer, length), nullptr);
    EXPECT_STREQ(buffer.data(), "12345");

    ScopedExceptionLog log;
    // For a number, a length of one is an error and throws, unlike the shorter texts above, which
    // are cut.
    length = 1;
    EXPECT_THROW(value->GetText(buffer, length), Exception);
    EXPECT_NE(log.Contents().find("Invalid buffer"), std::string::npos);
    EXPECT_THROW(value->GetText(std::span<char>(), length = 10), Exception);

    // A null text into a buffer of one character: nothing is written past it.
    const auto null = PropertyValue::Create(128);
    // The second character is a guard: it must still be '#' after each call that is given less
    // than the whole array.
    std::array<char, 2> tiny{'#', '#'};
    // GetTextLength gives 1 for a Text without data, but the call reports 2 as needed: the space
    // shown and its terminator.
    length = null->GetTextLength();
    EXPECT_EQ(null->GetText(std::span<char>(tiny.data(), 1), length), nullptr);
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(tiny[1], '#');
    EXPECT_EQ(length, 2u);
    // Here an empty buffer gives nullptr without a throw, unlike the number above.
    length = 0;
    EXPECT_EQ(null->GetText(std::span<char>(tiny.data(), 0), length), nullptr);
    EXPECT_EQ(tiny[1], '#');
    // A length larger than the buffer is held to the buffer.
    const auto text = FromText(128, "abcdef");
    std::array<char, 4> small{};
    length = 100;
    EXPECT_EQ(text->GetText(small, length), nullptr);
    EXPECT_STREQ(small.data(), "abc");
    EXPECT_EQ(length, 7u);
}

// Both sides must have the same type code. Within one type the stored values are compared, not
// their texts.
TEST(PropertyValue, ComparisonsPerType)
{
    const auto i1 = WithRaw(2, std::int32_t{-5}), i2 = WithRaw(2, std::int32_t{3});
    EXPECT_TRUE(i1->IsLess(*i2));
    // Read as a signed 32-bit number, 4000000000 would be negative and sort before 5.
    const auto u1 = WithRaw(8, std::uint32_t{5}), u2 = WithRaw(8, std::uint32_t{4000000000u});
    EXPECT_TRUE(u1->IsLess(*u2)); // unsigned
    const auto n1 = WithRaw(64, TaggedNumber::FromUInt32(4000000000u)), n2 = WithRaw(64, TaggedNumber::FromDouble(4e9));
    EXPECT_TRUE(n1->IsEqual(*n2)); // widened by kind
    // Compared as unsigned 32-bit numbers, -1 would turn into 4294967295 and come out larger than
    // 4000000000.
    const auto n3 = WithRaw(64, TaggedNumber::FromInt32(-1));
    EXPECT_TRUE(n3->IsLess(*n1));
    // Any non-zero byte counts as yes: 7 shows as 1 and equals a value made from 1.
    const auto no = WithRaw(256, std::uint8_t{0}), yes = WithRaw(256, std::uint8_t{7});
    EXPECT_EQ(yes->GetText(), "1");
    EXPECT_TRUE(no->IsLess(*yes));
    EXPECT_FALSE(yes->IsLess(*no));
    EXPECT_TRUE(yes->IsEqual(*WithRaw(256, std::uint8_t{1})));
    // Values of different types never compare.
    EXPECT_FALSE(i1->IsLess(*u2));
    // Both hold the same 32-bit 3 and differ only in type code, 4 against 2, which is enough to
    // make them unequal.
    EXPECT_FALSE(WithRaw(4, std::int32_t{3})->IsEqual(*i2));
}

// A tagged number with a kind that is not known is stored as kind 0 with the value 0. The 77 is
// dropped, not read under a guessed type.
TEST(PropertyValue, NumberRawFormAndUnknownKind)
{
    TaggedNumber odd = TaggedNumber::FromInt64(77);
    odd.kind = 9;
    const auto value = WithRaw(64, odd);
    const auto& number = static_cast<const NumberPropertyValue&>(*value).Value();
    EXPECT_EQ(number.kind, 0);
    EXPECT_EQ(number.value.int32, 0);
    EXPECT_EQ(WithRaw(64, TaggedNumber::FromInt64(-99999999999))->GetText(), "-99999999999");
    EXPECT_EQ(WithRaw(64, TaggedNumber::FromDouble(0.1))->GetText(), "0.1");
}

TEST(PropertyValue, CopiesKeepTypeAndContent)
{
    // Needed for the date and the time in the list, whose text is worked out in local time.
    ScopedTimeZone zone("Europe/Berlin");
    const OwnedPtr<PropertyValue> sources[] = {
        WithRaw(2, std::int32_t{-7}),
        WithRaw(4, std::int32_t{8}),
        WithRaw(8, std::uint32_t{9}),
        WithRaw(16, std::int64_t{1} << 40),
        WithRaw(32, 2.5),
        WithRaw(64, TaggedNumber::FromDouble(1.25)),
        FromText(128, "text"),
        PropertyValue::Create(128),
        WithRaw(256, std::uint8_t{1}),
        FromText(512, "2024/03/31"),
        WithRaw(1024, Utc(2024, 7, 1, 12, 5, 9)),
    };
    for (const auto& source : sources) {
        const auto copy = PropertyValue::Copy(source.Get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetType(), source->GetType());
        EXPECT_EQ(copy->GetText(), source->GetText());
        // A Text without data is left out of the equality check, so its copy is judged by type and
        // shown text alone.
        if (source->GetType() != PropertyType::Text || source->GetRawValue() != nullptr) {
            EXPECT_TRUE(copy->IsEqual(*source)) << source->GetText();
        }
        EXPECT_NE(copy.Get(), source.Get());
    }
    EXPECT_FALSE(PropertyValue::Copy(nullptr));
}

TEST(PropertyValue, DateListAndRange)
{
    ScopedTimeZone zone("Europe/Berlin");
    // In local time these are 00:30 on 31 March 2024 and 14:00 on 21 October 2005. The later date
    // stands first on purpose: the range keeps the order given and does not sort.
    const FileTime dates[] = {Utc(2024, 3, 30, 23, 30), Utc(2005, 10, 21, 12)};
    DateRangePropertyValue range;
    range.SetRawValue(dates);
    EXPECT_EQ(range.GetText(), "2024/03/31; 2005/10/21; ");
    // Each date takes ten characters and a two-character separator, also after the last one: 2 *
    // 12 + 1 = 25 with the terminator.
    EXPECT_EQ(range.GetTextLength(), 25u);
    EXPECT_EQ(range.GetSize(), 0u);
    const auto* raw = static_cast<const FileTime*>(range.GetRawValue());
    EXPECT_EQ(raw[0], Utc(2024, 3, 30, 23)); // local midnight of the 31st
    // Summer time still applies on 21 October, so local midnight is 22:00 UTC on the day before.
    EXPECT_EQ(raw[1], Utc(2005, 10, 20, 22));
    const auto copy = PropertyValue::Copy(&range);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetText(), range.GetText());
    // Ranges have no order and no equality: even a copy with the same text answers false to all
    // three comparisons.
    EXPECT_FALSE(copy->IsEqual(range));
    EXPECT_FALSE(copy->IsLess(range));
    EXPECT_FALSE(copy->IsGreater(range));

    struct TwoDates : DateListPropertyValue {
        const void* GetRawValue() const override { return nullptr; }
    } list;
    // The list reads an array of pointers up to the closing nullptr, whereas the range reads two
    // FileTime values that lie side by side. Duplicates and order are kept, so the count is 3.
    const FileTime* pointers[] = {&dates[1], &dates[0], &dates[1], nullptr};
    list.SetRawValue(pointers);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.GetText(), "2005/10/21; 2024/03/31; 2005/10/21; ");
    // Copy gives an empty pointer for this list, although it makes a real copy of a range.
    EXPECT_FALSE(PropertyValue::Copy(&list));
}

// IsConvertible throws std::logic_error for these codes. That is stricter than Create, which
// returns an empty pointer for 2048, so a text must not be offered for that type at all.
TEST(PropertyValue, ConvertingToAnUnknownTypeIsAProgrammingError)
{
    EXPECT_THROW(PropertyValue::IsConvertible(3, "1"), std::logic_error);
    EXPECT_THROW(PropertyValue::IsConvertible(2048, "1"), std::logic_error);
}

TEST(PropertyValue, NumbersIgnoreTheLocale)
{
    // Sets a locale that writes decimals with a comma, for as long as the test runs. Parsing and
    // formatting must both keep to the point, or "1.5" would not come back unchanged.
    testsupport::ScopedCommaDecimalLocale comma;
    EXPECT_EQ(FromText(32, "1.5")->GetText(), "1.5");
    EXPECT_EQ(FromText(64, "2.25")->GetText(), "2.25");
    EXPECT_EQ(FromText(32, "1,5")->GetText(), "1"); // a comma ends the number
    EXPECT_EQ(ParseNumberText("1,5")->value.real, 1.0);
}
