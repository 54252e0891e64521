/*
 * Converts between UTF-8 and UTF-16 both ways and pins how many replacement characters broken
 * input yields.
 */
#include "platform/text/Utf.h"

#include <gtest/gtest.h>

using namespace platform::text;

TEST(Utf, RoundTripsEveryPlane)
{
    const std::string text = "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"; // A, a-umlaut, euro, an emoji
    const std::u16string wide = Utf8ToUtf16(text);
    // The emoji U+1F600 lies above FFFF and takes a surrogate pair: F600 remains after subtracting
    // 10000 hex, giving D83D and DE00.
    EXPECT_EQ(wide, (std::u16string{u'A', 0x00E4, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(wide), text);
    EXPECT_EQ(Utf8ToUtf16(""), u"");
}

TEST(Utf, BrokenSequencesBecomeReplacementCharacters)
{
    // The literal is split because \xFFb would be read as a single escape.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              (std::u16string{u'a', 0xFFFD, u'b'}));
    EXPECT_EQ(Utf8ToUtf16("\xC3"), (std::u16string{0xFFFD}));
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));             // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD})); // a surrogate
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
}
