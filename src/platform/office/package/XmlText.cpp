/*
 * Turns arbitrary bytes into text that XML can carry, and cell escapes back into characters.
 * SequenceLength decides for the repairing and the escaping functions alike which bytes form a
 * character; a broken byte is replaced and the scan resumes at the next one. IsEscapeAt serves
 * both writer and reader, so whatever the reader would take for an escape is protected by the
 * writer when it writes cell text.
 */
#include "platform/office/package/XmlText.h"

#include "platform/text/MarkupEscape.h"

#include <cstdint>

namespace platform::office::package {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at text[i], 0 when it is broken.
size_t SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The smallest code point that needs this length, used to refuse overlong forms: C0 AF decodes
    // to 0x2F, below 0x80, and counts as broken.
    uint32_t minimum = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, minimum = 0x80, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, minimum = 0x800, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, minimum = 0x10000, code = lead & 0x07;
    else
        return 0;
    // Must come before the loop, which reads the continuation bytes without a bounds check.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogates and values above U+10FFFF are no characters, even when their bytes follow the
    // pattern.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Writes exactly four digits, highest first, so 0x1F becomes _x001F_. The code must fit in 16
// bits, as higher bits would be lost.
void AppendHexEscape(std::string& out, uint32_t code)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += "_x";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(code >> shift) & 0xF];
    out += '_';
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text at i reads "_xHHHH_".
bool IsEscapeAt(std::string_view text, size_t i)
{
    // The length test comes first and covers the whole seven characters, so the indexing after it
    // stays inside the text.
    if (i + 7 > text.size() || text[i] != '_' || (text[i + 1] != 'x' && text[i + 1] != 'X') || text[i + 6] != '_')
        return false;
    for (size_t k = 2; k < 6; ++k)
        if (!IsHex(text[k + i]))
            return false;
    return true;
}

// The reference of & < > " in a cell's text or an attribute value; null for the other bytes.
constexpr const char* CellEntity(unsigned char c)
{
    return text::MarkupEntity(static_cast<char>(c), text::MarkupPlace::DoubleQuoted);
}

// A byte that stands for itself: most of a text is a run of them, appended at once.
bool IsPlain(unsigned char c, bool cellText)
{
    // False only means that the byte needs a closer look: TAB, LF and multi-byte characters are
    // not plain but may still be copied unchanged. In cell text an underscore may begin an escape.
    return c >= 0x20 && c < 0x7F && !CellEntity(c) && !(cellText && c == '_');
}

} // namespace

std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = SequenceLength(text, i);
        // One replacement for each broken byte: a text ending in E2 82, a character cut short,
        // gives two.
        if (length == 0) {
            out += Replacement;
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string XmlSafe(std::string_view text)
{
    std::string out = ValidUtf8(text);
    std::string safe;
    safe.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // Once the text is valid, 0xEF can only lead a three-byte character. EF BF BE and EF BF BF
        // are U+FFFE and U+FFFF; the replacement itself ends in BD and passes through.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            safe += Replacement;
        else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBF
                 && static_cast<unsigned char>(out[i + 2]) >= 0xBE)
            safe += Replacement, i += 2;
        else
            safe += static_cast<char>(c);
    }
    return safe;
}

void AppendEscaped(std::string& out, std::string_view text, bool cellText)
{
    for (size_t i = 0; i < text.size();) {
        size_t run = i;
        while (run < text.size() && IsPlain(static_cast<unsigned char>(text[run]), cellText))
            ++run;
        if (run != i) {
            out.append(text.substr(i, run - i));
            i = run;
            // The text ended with the plain run, so there is no byte left to examine.
            if (i == text.size())
                break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = SequenceLength(text, i);
        if (length == 0) {
            out += Replacement;
            ++i;
            continue;
        }
        // These two are written as an escape whatever cellText says: EF BF BE becomes _xFFFE_.
        if (length == 3 && c == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF
            && static_cast<unsigned char>(text[i + 2]) >= 0xBE) {
            AppendHexEscape(out, static_cast<unsigned char>(text[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);
        } else if (length > 1) {
            out.append(text.substr(i, length));
        } else if (const char* entity = CellEntity(c)) {
            out += entity;
        } else if (c == '\t' || c == '\n') {
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "&#13;"; // a bare CR would be read back as a line feed
        } else if (c < 0x20 || c == 0x7F) {
            if (cellText)
                AppendHexEscape(out, c);
            else
                out += Replacement;
        } else if (cellText && c == '_' && IsEscapeAt(text, i)) {
            // Escaping the first underscore is enough: a literal _x0041_ is written _x005F_x0041_,
            // and Unescaped turns the front into an underscore and copies the rest, x0041_, as it
            // stands.
            AppendHexEscape(out, '_');
        } else {
            out += static_cast<char>(c);
        }
        i += length;
    }
}

std::string Escaped(std::string_view text, bool cellText)
{
    std::string out;
    out.reserve(text.size() + 8);
    AppendEscaped(out, text, cellText);
    return out;
}

std::string Unescaped(std::string_view text)
{
    // Without either prefix no escape can match, so the text is returned unchanged.
    if (text.find("_x") == std::string_view::npos && text.find("_X") == std::string_view::npos)
        return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!IsEscapeAt(text, i)) {
            out += text[i++];
            continue;
        }
        // IsEscapeAt has checked the four digits, so the conversion cannot throw, and the value is
        // at most 0xFFFF, which needs no more than three UTF-8 bytes.
        const uint32_t code = static_cast<uint32_t>(std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16));
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // For example _x00E9_ gives C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            out += Replacement; // half a surrogate pair names no character
        } else {
            // For example _x20AC_ gives E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        // Steps over the whole escape, so decoded text is not scanned again for a second one.
        i += 7;
    }
    return out;
}

} // namespace platform::office::package
