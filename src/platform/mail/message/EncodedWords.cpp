/*
 * Walks the header value once, copying plain text byte by byte and trying ReadWord at each
 * position. A word found there collects the same-charset words after it; their decoded bytes are
 * joined and written as one base64 word. Nothing is converted between charsets, so the joined
 * bytes still need decoding by the reader of the header.
 */
#include "platform/mail/message/EncodedWords.h"

#include <glib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/text/AsciiCase.h"

namespace platform::mail {

namespace {

struct EncodedWord {
    // A view into the header value, valid only as long as that is.
    std::string_view charset;
    std::string bytes; // decoded, still in the charset
    size_t length = 0; // of the word's text
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = platform::text::ToLowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

std::string DecodeQ(std::string_view text)
{
    std::string out;
    // "_" stands for a space and "=E9" for the byte 14 * 16 + 9 = 233. An "=" without two hex
    // digits after it is kept as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += ' ';
        } else if (text[i] == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string DecodeB(std::string_view text)
{
    // The GLib call wants a NUL-terminated string, which a view into the value is not.
    const std::string terminated(text);
    gsize length = 0;
    const std::unique_ptr<guchar, decltype(&g_free)> bytes(g_base64_decode(terminated.c_str(), &length), &g_free);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), length) : std::string();
}

// The encoded word that starts at `from`, if one does: =?charset?B|Q?text?=
std::optional<EncodedWord> ReadWord(std::string_view value, size_t from)
{
    if (value.substr(from, 2) != "=?")
        return std::nullopt;
    // In "=?utf-8?Q?a?=" charsetEnd is 7, the encoding letter is at 8, the text starts at 10 and
    // ends at 11, and the length is 13. The size check below guards the reads of the letter and
    // the "?" after it.
    const size_t charsetEnd = value.find('?', from + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd == from + 2 || charsetEnd + 2 >= value.size()
        || value[charsetEnd + 2] != '?')
        return std::nullopt;
    const char encoding = platform::text::ToLowerAscii(value[charsetEnd + 1]);
    const size_t textStart = charsetEnd + 3;
    const size_t textEnd = value.find("?=", textStart);
    if ((encoding != 'b' && encoding != 'q') || textEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view text = value.substr(textStart, textEnd - textStart);
    // A blank inside means that this is ordinary text that only looks like a word.
    for (char c : text)
        if (IsBlank(c))
            return std::nullopt;
    EncodedWord word;
    word.charset = value.substr(from + 2, charsetEnd - from - 2);
    word.bytes = encoding == 'b' ? DecodeB(text) : DecodeQ(text);
    word.length = textEnd + 2 - from;
    return word;
}

size_t SkipBlanks(std::string_view value, size_t from)
{
    while (from < value.size() && IsBlank(value[from]))
        ++from;
    return from;
}

std::string AsOneWord(std::string_view charset, const std::string& bytes)
{
    const std::unique_ptr<gchar, decltype(&g_free)> encoded(
        g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()), &g_free);
    return "=?" + std::string(charset) + "?B?" + encoded.get() + "?=";
}

} // namespace

std::string JoinAdjacentEncodedWords(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    size_t i = 0;
    while (i < value.size()) {
        std::optional<EncodedWord> first = ReadWord(value, i);
        if (!first) {
            out += value[i++];
            continue;
        }
        std::string bytes = std::move(first->bytes);
        size_t end = i + first->length;
        int words = 1;
        // The condition next > end demands at least one blank between words and ends the loop at
        // the end of the value. After trailing blanks next equals the size, where ReadWord finds
        // nothing.
        for (size_t next = SkipBlanks(value, end); next > end; next = SkipBlanks(value, end)) {
            const std::optional<EncodedWord> word = ReadWord(value, next);
            if (!word || !platform::text::EqualsIgnoreAsciiCase(word->charset, first->charset))
                break;
            // Joined after decoding, since each base64 word may carry its own padding. The bytes
            // C3 and A9 from two utf-8 words become "=?utf-8?B?w6k=?=".
            bytes += word->bytes;
            end = next + word->length;
            ++words;
        }
        // A lone word is copied in its own spelling, so a header without runs comes out byte for
        // byte the same.
        if (words == 1)
            out.append(value.substr(i, end - i));
        else
            out += AsOneWord(first->charset, bytes);
        // end stops before the blanks that follow the last joined word, so these are copied as
        // plain text.
        i = end;
    }
    return out;
}

} // namespace platform::mail
