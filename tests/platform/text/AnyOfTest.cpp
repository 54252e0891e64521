#include "platform/text/AnyOf.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::text;

// Every position of texts around the blocks of sixteen and of the long texts searched a character
// at a time, with a later wanted character in the list found before an earlier one.
TEST(AnyOf, FindsTheFirstWantedByteAtEveryPosition)
{
    for (const std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u, 255u, 256u, 300u})
        for (std::size_t at = 0; at <= length; ++at) {
            std::string text(length, 'a');
            if (at < length) {
                text[at] = '&';
                if (at + 1 < length)
                    text[at + 1] = '<';
            }
            const std::size_t expected = at < length ? at : std::string_view::npos;
            EXPECT_EQ(FindAnyOf(text, "<>&\"\n\r\t"), expected) << length << " " << at;
            EXPECT_EQ(HoldsAnyOf(text, "&"), at < length);
            text.assign(length, '~');
            if (at < length)
                text[at] = at % 2 == 0 ? '\x1F' : '\x80';
            EXPECT_EQ(FindNonPrintableAscii(text), expected) << length << " " << at;
        }
}

// Printable ASCII ends below the blank and above DEL; DEL itself is kept, as the XML check keeps it.
TEST(AnyOf, PrintableAsciiIsTheBlankToDel)
{
    const std::string text = std::string(20, ' ') + "\x7F" + std::string(20, 'z') + "\xC3\xA9";
    EXPECT_EQ(FindNonPrintableAscii(text), 41u);
    EXPECT_EQ(FindNonPrintableAscii(std::string(40, '\x7F')), std::string_view::npos);
    EXPECT_EQ(FindAnyOf("", "a"), std::string_view::npos);
    EXPECT_EQ(FindAnyOf(std::string(33, 'q'), ""), std::string_view::npos);
}
