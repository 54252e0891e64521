/*
 * Checks and repairs UTF-8 text before it goes into an XML document. The four public functions
 * walk the bytes from the front, decode one character at a time with DecodeUtf8 and test its code
 * against the ranges below. The two checks stop at the first character that does not pass; the two
 * repairs build a new string with a substitute in its place. No state is kept between calls.
 */
#include "platform/xml/XmlNames.h"

#include "platform/text/AnyOf.h"

#include <cstdint>

namespace platform::xml {

namespace {

// U+FFFD in UTF-8. It takes three bytes, so repaired text can be longer than its input.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Decodes one UTF-8 character at `at`; returns its length, or 0 for a broken sequence.
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& code)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the continuation bytes are read, so a character cut off by the end of the text
    // counts as broken and nothing past it is touched.
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong; E2 82 AC decodes to 0x20AC, at least 0x800, and passes.
    constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsNameStartChar(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c <= 0xD6)
        || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
        || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
        || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(uint32_t c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// A NUL is no name character, so a name that passes can be handed on as a C string without being
// cut short.
bool IsValidXmlName(std::string_view name)
{
    if (name.empty())
        return false;
    size_t at = 0;
    bool first = true;
    while (at < name.size()) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(name, at, code);
        if (length == 0 || !(first ? IsNameStartChar(code) : IsNameChar(code)))
            return false;
        first = false;
        at += length;
    }
    return true;
}

bool IsXmlSafeText(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        // Runs of printable ASCII, most of every text, are skipped at once.
        const size_t other = platform::text::FindNonPrintableAscii(text.substr(at));
        if (other == std::string_view::npos)
            return true;
        // The search ran on the rest of the text, so its result counts from `at`, not from the
        // start.
        at += other;
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0 || !IsXmlChar(code))
            return false;
        at += length;
    }
    return true;
}

std::string ToXmlName(std::string_view text)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        // `out` is empty only at the first character, as each step appends something: "1a" gives
        // "_a", while "a1" stays as it is.
        const bool fits = length != 0 && (out.empty() ? IsNameStartChar(code) : IsNameChar(code));
        if (fits)
            out.append(text.substr(at, length));
        else
            out += '_';
        // A broken sequence moves on by one byte, so each bad byte gets its own "_" and decoding
        // can pick up again at the next one.
        at += length == 0 ? 1 : length;
    }
    return out.empty() ? std::string("_") : out;
}

std::string XmlSafeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        uint32_t code = 0;
        const size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            out += Replacement;
            ++at;
            continue;
        }
        if (IsXmlChar(code))
            out.append(text.substr(at, length));
        else
            out += Replacement;
        at += length;
    }
    return out;
}

} // namespace platform::xml
