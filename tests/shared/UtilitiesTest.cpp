/*
 * Checks the text, number, date and wide text helpers, mostly through tables that pair an input
 * with its expected result. The tables concentrate on the edges: empty input, malformed text, the
 * limits of the integer types and characters outside ASCII. The helpers are called directly; only
 * the time span test also needs an exception log, to see the message of a failed conversion.
 */
#include "shared/base/DateUtilities.h"
#include "shared/log/Exception.h"
#include "shared/base/NumberUtilities.h"
#include "shared/base/TextUtilities.h"
#include "shared/base/WideText.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(TextUtilities, TrimmingTouchesOnlyBlanks)
{
    struct Case {
        const char* text;
        const char* trim;
        const char* left;
        const char* right;
        const char* collapse;
    };
    // Only the space counts as a blank: "\ta \n" begins with a tab and ends with a line feed, so
    // nothing is cut from it.
    const Case cases[] = {
        {"  a   b  ", "a   b", "a   b  ", "  a   b", "a b"}, {"    ", "", "", "", ""},    {"", "", "", "", ""},
        {"\ta \n", "\ta \n", "\ta \n", "\ta \n", "\ta \n"},  {" x", "x", "x", " x", "x"},
    };
    for (const Case& c : cases) {
        // Each function gets a fresh copy, so no result depends on an earlier call.
        std::string t = c.text, l = c.text, r = c.text, a = c.text;
        EXPECT_EQ(Trim(t), c.trim) << '"' << c.text << '"';
        EXPECT_EQ(TrimLeft(l), c.left) << '"' << c.text << '"';
        EXPECT_EQ(TrimRight(r), c.right) << '"' << c.text << '"';
        EXPECT_EQ(TrimAndCollapse(a), c.collapse) << '"' << c.text << '"';
    }
}

TEST(TextUtilities, CaseInsensitiveComparisonsFoldAsciiOnly)
{
    EXPECT_TRUE(EqualsIgnoreCase("abc", "ABC"));
    EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
    // In UTF-8 the two letters differ in their second byte, A4 against 84, and bytes outside ASCII
    // are compared as they are.
    EXPECT_FALSE(EqualsIgnoreCase("\xC3\xA4", "\xC3\x84")); // a-umlaut is not folded
    EXPECT_TRUE(ContainsIgnoreCase("My Report.PDF", "report"));
    EXPECT_TRUE(ContainsIgnoreCase("abc", ""));
    EXPECT_FALSE(ContainsIgnoreCase("abc", "abd"));
    // The ending is the first argument and the text the second. An ending longer than the text
    // does not match, and neither does an empty one.
    EXPECT_TRUE(EndsWithIgnoreCase(".PDF", "report.pdf"));
    EXPECT_FALSE(EndsWithIgnoreCase("long-suffix.pdf", ".pdf"));
    EXPECT_FALSE(EndsWithIgnoreCase("", "x"));
    // The prefix comes first here too. An empty string on either side is refused, whereas
    // ContainsIgnoreCase finds an empty string in any text tried here.
    EXPECT_TRUE(StartsWithIgnoreCase("re", "Report"));
    EXPECT_FALSE(StartsWithIgnoreCase("", "Report"));
    EXPECT_FALSE(StartsWithIgnoreCase("Report", ""));
    EXPECT_FALSE(StartsWithIgnoreCase("Reports", "Report"));
}

TEST(NumberUtilities, ThousandsSeparators)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1,000"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"9223372036854775807", "9,223,372,036,854,775,807"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(InsertThousandsSeparators(in), out) << in;
}

TEST(NumberUtilities, SeparatedWidths)
{
    // Zero and negative numbers come back unchanged. The largest 32-bit input gives a result
    // beyond 32 bits, which is why the second type is wider.
    const std::pair<std::int32_t, std::int64_t> cases[] = {
        {-5, -5}, {0, 0}, {1, 2}, {2, 3}, {3, 5}, {5, 7}, {7, 10}, {10, 15}, {2147483647, 2863311542}};
    for (const auto& [n, w] : cases)
        EXPECT_EQ(SeparatedNumberWidth(n), w) << n;
}

TEST(NumberUtilities, ValidNumberTexts)
{
    struct Case {
        const char* text;
        std::int32_t kind;
        bool valid;
    };
    // Kind 0 stops at 2147483647, kind 2 goes on into 64 bits but refuses 9223372036854775808, and
    // kind 3 takes fractions. Kinds 4 and -1 refuse even "15". The text must also be the form in
    // which the number prints back, so "007", "1.50" and " 15" fail, and zero is refused in the
    // kinds 0 to 3.
    const Case cases[] = {
        {"0", 0, false},         {"0", 1, false},          {"0", 2, false},         {"0", 3, false},
        {"12a", 0, false},       {"12a", 3, false},        {"1.5", 3, true},        {"1.2.3", 3, false},
        {"15", 4, false},        {"15", 0, true},          {"15", 1, true},         {"15", 2, true},
        {"007", 0, false},       {"1.50", 3, false},       {"-5", 0, false},        {"", 0, false},
        {"2147483647", 0, true}, {"2147483648", 0, false}, {"2147483648", 2, true}, {"9223372036854775808", 2, false},
        {"0.5", 3, true},        {"0.1", 3, false}, // 0.1 prints back longer
        {"15", 3, true},         {" 15", 0, false},        {"15", -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNumberText(c.text, c.kind), c.valid) << c.text << " kind " << c.kind;
}

TEST(DateUtilities, IntegersAndTexts)
{
    EXPECT_EQ(DateTextToInt("2005/10/21"), 20051021);
    // The parts are joined without padding, so 2005, 1 and 5 give 200515 and not an eight-digit
    // date.
    EXPECT_EQ(DateTextToInt("2005/1/5"), 200515);
    // A doubled separator adds no empty part, while fewer than three parts give 0.
    EXPECT_EQ(DateTextToInt("2005//10/21"), 20051021);
    EXPECT_EQ(DateTextToInt("2005/10"), 0);
    EXPECT_EQ(DateTextToInt("12345678/12345678/1"), 0); // joined parts beyond 15 characters
    EXPECT_EQ(TimeTextToInt("14:05:09"), 140509);
    EXPECT_EQ(TimeTextToInt("14:05"), 0);
    EXPECT_EQ(DateIntToText(20050305), "2005/03/05");
    EXPECT_EQ(DateIntToText(0), "0000/00/00");
    // The digits are taken in pairs from the right and padded: 70809 becomes 07, 08 and 09.
    EXPECT_EQ(TimeIntToText(70809), "07:08:09");
    EXPECT_EQ(TimeIntToText(140509), "14:05:09");
}

TEST(DateUtilities, SplitFillsSecondFirstThird)
{
    // The outputs receive the second, first and third part, in that order.
    std::int32_t a = -1, b = -1, c = -1;
    EXPECT_EQ(SplitDateText("10/21/2005", a, b, c), 1);
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(c, 2005);
    a = b = c = -1;
    // With the third part missing the result is 0, yet the first two outputs are already written
    // and c keeps its -1. Callers must look at the result before they use the values.
    EXPECT_EQ(SplitDateText("10/21", a, b, c), 0);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(a, 21);
    EXPECT_EQ(c, -1);
}

TEST(DateUtilities, MonthNames)
{
    // Month and day change places and the month becomes a name. Month 13 has none, so its number
    // stays: "01-13-2005". A text that is too short comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"10/21/2005", "21-OCT-2005"}, {"05/09/2006", "09-MAY-2006"}, {"13/01/2005", "01-13-2005"},
        {"01/31/1999", "31-JAN-1999"}, {"12/01/2000", "01-DEC-2000"}, {"short", "short"},
    };
    for (const auto& [in, out] : cases) {
        std::string text = in;
        EXPECT_EQ(FormatDateWithMonthName(text), out) << in;
    }
}

TEST(DateUtilities, SecondsBetween)
{
    // The log has to exist before the calls, so that the failed conversion below can be found in
    // it.
    testsupport::ScopedExceptionLog log;
    platform::time::SystemTime a;
    a.year = 2005, a.month = 10, a.day = 21, a.hour = 14;
    platform::time::SystemTime b = a;
    b.day = 22;
    EXPECT_EQ(SecondsBetween(a, b), 86400u);
    b = a;
    b.second = 1;
    // 1.999 seconds count as 1, because the fraction is cut off and not rounded.
    b.milliseconds = 999;
    EXPECT_EQ(SecondsBetween(a, b), 1u);
    EXPECT_EQ(SecondsBetween(b, a), 0u); // earlier second time: no span
    platform::time::SystemTime bad = a;
    bad.month = 13;
    // An invalid time gives 0 just as an earlier one does; only the log entry tells them apart.
    EXPECT_EQ(SecondsBetween(a, bad), 0u);
    EXPECT_NE(log.Contents().find("USR Msg:  Could not change System time to File time\n"), std::string::npos);
}

TEST(WideText, ConvertsBothWays)
{
    // The literal is split before the "e" because a hexadecimal escape takes every hex digit that
    // follows, and "e" is one.
    EXPECT_EQ(MultiByte2WideChar("Gr\xC3\xBC\xC3\x9F"
                                 "e"),
              u"Gr\u00FC\u00DFe");
    EXPECT_EQ(WideChar2MultiByte(u"Gr\u00FC\u00DFe"),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    platform::com::Bstr s = AllocateBstr(u"abc");
    EXPECT_EQ(s.View(), u"abc");
    EXPECT_EQ(s.Length(), 3u);
    // Freeing also sets the holder to null, so no dangling pointer stays behind.
    EXPECT_EQ(FreeBstr(s), 0);
    EXPECT_EQ(s.Get(), nullptr);
    const platform::com::Bstr empty = AllocateBstr(u"");
    EXPECT_NE(empty.Get(), nullptr); // an empty text is a string, not null
    EXPECT_EQ(empty.Length(), 0u);
}
