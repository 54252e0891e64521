/*
 * Checks that identifiers and UTF-16 strings survive the trip between text and their binary form.
 * GUID texts are parsed, compared field by field and formatted back; strings are built from UTF-8,
 * measured in UTF-16 units and copied into buffers of their own.
 */
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace platform::com;

TEST(Guid, ParsesAndFormatsTheRegistryForm)
{
    // The constexpr makes a parse failure show at compile time. Lower-case digits are accepted,
    // while formatting gives upper case.
    constexpr Guid xml = MakeGuid("{d35ece76-a139-4ab4-8be5-30e2a1233f8f}");
    EXPECT_EQ(xml.data1, 0xD35ECE76u);
    EXPECT_EQ(xml.data2, 0xA139);
    EXPECT_EQ(xml.data4[0], 0x8B);
    EXPECT_EQ(xml.data4[7], 0x8F);
    EXPECT_EQ(FormatGuid(xml), "{D35ECE76-A139-4AB4-8BE5-30E2A1233F8F}");
    EXPECT_EQ(FormatGuid(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
    EXPECT_EQ(ParseGuid(FormatGuid(xml)), xml);
}

TEST(Guid, RejectsMalformedTexts)
{
    const char* bad[] = {
        "D35ECE76-A139-4AB4-8BE5-30E2A1233F8F",   // no braces
        "{D35ECE76-A139-4AB4-8BE5-30E2A1233F8}",  // one digit short
        "{D35ECE76-A139-4AB4-8BE530E2-A1233F8F}", // dash misplaced
        "{D35ECE7G-A139-4AB4-8BE5-30E2A1233F8F}", // not hex
        "{D35ECE76-A139-4AB4-8BE5-30E2A1233F8F}x", "",
    };
    for (const char* text : bad)
        EXPECT_FALSE(ParseGuid(text)) << text;
}

TEST(Bstr, HoldsUtf16WithItsLength)
{
    Bstr text("Grüße \xF0\x9F\x93\x81"); // a character outside the basic plane takes two units
    // Six units for the five letters and the space, plus a surrogate pair: 8.
    EXPECT_EQ(text.Length(), 8u);
    EXPECT_EQ(text.View(), u"Grüße \U0001F4C1");
    EXPECT_EQ(text.ToUtf8(), "Grüße \xF0\x9F\x93\x81");
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(BstrToUtf8(nullptr), "");

    // The length is passed explicitly, so the inner nul is content and does not end the string.
    const OLECHAR withNul[] = {u'a', u'\0', u'b'};
    Bstr embedded = Bstr::Attach(SysAllocStringLen(withNul, 3));
    EXPECT_EQ(embedded.Length(), 3u);
    Bstr copy = embedded;
    EXPECT_EQ(copy.View(), embedded.View());
    EXPECT_NE(copy.Get(), embedded.Get());
}
