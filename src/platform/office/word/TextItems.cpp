/*
 * Decodes UTF-8 one character at a time and gives every resulting item the same format; the
 * decoder moves the index on.
 */
#include "platform/office/word/TextItems.h"

#include "platform/box/Heartbeat.h"
#include "platform/text/Utf.h"

namespace platform::office::word {

bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

StoryText TextToItems(std::string_view utf8, uint32_t format)
{
    StoryText items;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = text::DecodeUtf8(utf8, i);
        // An inserted data file is a whole export's text: it beats once a line.
        if (c == U'\r' || c == U'\n')
            platform::box::Beat();
        if (c == U'\r') {
            // The LF of a CR LF pair is skipped here, so "a\r\nb" gives one paragraph mark, not
            // two.
            if (i < utf8.size() && utf8[i] == '\n')
                ++i;
            items.push_back({ItemKind::ParagraphEnd, 0, format});
        } else if (c == U'\n') {
            items.push_back({ItemKind::ParagraphEnd, 0, format});
        } else if (c == U'\t') {
            // Tabs and line ends are handled before the XML check, which would accept them as
            // characters.
            items.push_back({ItemKind::Tab, 0, format});
        } else if (IsXmlCharacter(c)) {
            // A control character such as 0x01 gives no item, where Encode would have stored
            // U+FFFD.
            items.push_back({ItemKind::Char, c, format});
        }
    }
    return items;
}

} // namespace platform::office::word
