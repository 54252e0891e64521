/*
 * Checks the number parsers and formatters against tables of exact results. A parse gives the
 * value with an overflow flag and, where it is tested, the count of characters consumed, so text
 * that is no number can be told from a real zero. The floating-point parse and the formatters run
 * inside a comma-locale scope, because their results must keep the decimal point.
 */
#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "support/TestEnvironment.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform::text;

TEST(Parse32, LongOverflowsAtThirtyTwoBits)
{
    struct Case {
        const char* text;
        std::int32_t value;
        bool overflow;
        // Counts leading blanks and the sign too: three blanks and "-42" give 6. Without a digit
        // it is 0, even after a sign.
        std::size_t consumed;
    };
    // Out-of-range text gives the nearest limit, and its digits are still consumed to the end. The
    // lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int. "0x10"
    // stops after its zero, as no hexadecimal is read.
    const Case cases[] = {
        {"123", 123, false, 3},
        {"  \t-42xyz", -42, false, 6},
        {"+7", 7, false, 2},
        {"2147483647", 2147483647, false, 10},
        {"2147483648", 2147483647, true, 10},
        {"-2147483648", -2147483647 - 1, false, 11},
        {"-2147483649", -2147483647 - 1, true, 11},
        {"99999999999999999999999", 2147483647, true, 23},
        {"abc", 0, false, 0},
        {"-", 0, false, 0},
        {"", 0, false, 0},
        {"0x10", 0, false, 1},
    };
    for (const Case& c : cases) {
        const auto r = StrToLong32(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.overflow, c.overflow) << c.text;
        EXPECT_EQ(r.consumed, c.consumed) << c.text;
    }
}

TEST(Parse32, UnsignedLongWrapsNegativesAndOverflowsAtThirtyTwoBits)
{
    struct Case {
        const char* text;
        std::uint32_t value;
        bool overflow;
    };
    // A minus sign negates modulo 2^32, so -4294967295 becomes 1. The digits are range-checked
    // before that: -4294967296 overflows to the maximum instead of wrapping to 0.
    const Case cases[] = {
        {"4294967295", 4294967295u, false},
        {"4294967296", 4294967295u, true},
        {"-1", 4294967295u, false},
        {"-4294967295", 1u, false},
        {"-4294967296", 4294967295u, true},
        {"4000000000", 4000000000u, false},
        {" 12 ", 12u, false},
        {"x", 0u, false},
    };
    for (const Case& c : cases) {
        const auto r = StrToULong32(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.overflow, c.overflow) << c.text;
    }
}

TEST(Parse32, SixtyFourBitAndAtoiForms)
{
    EXPECT_EQ(Atoi64("99999999999"), 99999999999);
    EXPECT_EQ(Atoi64("-9223372036854775808"), INT64_MIN);
    EXPECT_TRUE(StrToInt64("9223372036854775808").overflow);
    EXPECT_EQ(Atoi32("12abc"), 12);
    // The plain form returns no count or flag, so text without digits looks like a zero.
    EXPECT_EQ(Atoi32("abc"), 0);
    EXPECT_EQ(Atoi32("05"), 5);
}

TEST(Parse32, DoubleTakesOnlyDecimalFormsAndIgnoresTheLocale)
{
    // Under a decimal comma when the system can build one; the parse must not care either way.
    testsupport::ScopedCommaDecimalLocale comma;
    if (comma.Available()) {
        ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    }
    struct Case {
        const char* text;
        double value;
        std::size_t consumed;
    };
    // Parsing ends at the last character that completes a number: "1e" keeps the 1 and leaves the
    // e, and "1,5" stops at the comma under either locale. The values are exact in binary, so
    // comparing with equality is sound.
    const Case cases[] = {
        {"1.5", 1.5, 3}, {" -2.25e2x", -225.0, 8}, {".5", 0.5, 2},    {"5.", 5.0, 2},  {"1e", 1.0, 1},
        {"inf", 0.0, 0}, {"nan", 0.0, 0},          {"0x1p3", 0.0, 1}, {"abc", 0.0, 0}, {"1,5", 1.0, 1},
    };
    for (const Case& c : cases) {
        const auto r = StrToDouble(c.text);
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.consumed, c.consumed) << c.text;
    }
    // Too large a magnitude sets the flag and gives an infinity that keeps its sign; too small a
    // one is not an overflow.
    EXPECT_TRUE(StrToDouble("1e999").overflow);
    EXPECT_TRUE(std::isinf(StrToDouble("-1e999").value));
    EXPECT_FALSE(StrToDouble("1e-999").overflow);
}

TEST(NumberFormat, LikePrintfInTheCLocale)
{
    testsupport::ScopedCommaDecimalLocale comma;
    EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(FormatUInt(4294967295u), "4294967295");
    EXPECT_EQ(FormatFixed(1.5), "1.500000");
    // The sign stays even when the digits round to zero.
    EXPECT_EQ(FormatFixed(-0.0000004), "-0.000000");
    EXPECT_EQ(FormatFixed(1e20), "100000000000000000000.000000");
    EXPECT_EQ(FormatGeneral(1.5), "1.5");
    EXPECT_EQ(FormatGeneral(1e20), "1e+20");
    EXPECT_EQ(FormatGeneral(0.0001), "0.0001");
    // Without a precision argument six significant digits are kept, and large exponents switch to
    // the e form.
    EXPECT_EQ(FormatGeneral(123456789.0), "1.23457e+08");
    EXPECT_EQ(FormatGeneral(0.1, 20), "0.10000000000000000555");
    EXPECT_EQ(FormatZeroPadded(5, 2), "05");
    EXPECT_EQ(FormatZeroPadded(2005, 4), "2005");
    // The width counts the minus sign, and a number wider than it is not cut.
    EXPECT_EQ(FormatZeroPadded(-5, 3), "-05");
    EXPECT_EQ(FormatZeroPadded(123, 2), "123");
}
