/*
 * Puts one string with all the special characters through MarkupEscaped for four places and
 * compares the exact result, alone, around a long text and in two edge cases.
 */
#include "platform/text/MarkupEscape.h"

#include <gtest/gtest.h>

using platform::text::MarkupEscaped;
using platform::text::MarkupPlace;

TEST(MarkupEscape, EachPlaceEscapesItsOwnCharacters)
{
    // The places differ only in the quotes and in tab, newline and carriage return; &, < and > are
    // escaped in all four.
    const std::string_view all = "a&b<c>d\"e'f\tg\nh\ri";
    const struct {
        MarkupPlace place;
        const char* escaped;
    } cases[] = {
        {MarkupPlace::Text, "a&amp;b&lt;c&gt;d\"e'f\tg\nh\ri"},
        {MarkupPlace::DoubleQuoted, "a&amp;b&lt;c&gt;d&quot;e'f\tg\nh\ri"},
        {MarkupPlace::Quoted, "a&amp;b&lt;c&gt;d&quot;e&#39;f\tg\nh\ri"},
        {MarkupPlace::AttributeValue, "a&amp;b&lt;c&gt;d&quot;e'f&#9;g&#10;h&#13;i"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarkupEscaped(all, c.place), c.escaped);
        // A long text is searched another way: the same references at both ends.
        const std::string plain(300, 'x');
        EXPECT_EQ(MarkupEscaped(std::string(all) + plain + std::string(all), c.place),
                  std::string(c.escaped) + plain + c.escaped);
    }
    EXPECT_EQ(MarkupEscaped("", MarkupPlace::Quoted), "");
    // An ampersand is escaped even where it already starts a reference, so escaping twice changes
    // the text.
    EXPECT_EQ(MarkupEscaped("caf\xC3\xA9 &amp;", MarkupPlace::Text), "caf\xC3\xA9 &amp;amp;");
}
