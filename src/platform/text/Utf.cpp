/*
 * Converts text between UTF-8 and UTF-16 and cuts UTF-8 between code points. Both directions go
 * through single code points, and malformed input becomes U+FFFD instead of stopping the
 * conversion. The decoders take the caller's index by reference, but leave it in different places:
 * DecodeUtf8 on the next unread byte, DecodeUtf16 on the last unit it used.
 */
#include "platform/text/Utf.h"

#include <cstdint>

namespace platform::text {

namespace {

constexpr char32_t Replacement = 0xFFFD;

} // namespace

// `i` must be inside the text. A malformed sequence uses up its lead byte alone, and decoding
// resumes at the byte after it: E2 82 41 gives U+FFFD twice, then "A".
char32_t DecodeUtf8(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above only values past U+10FFFF, so
    // they fall through to the replacement, as a stray continuation byte does.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return Replacement;
    }
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            return Replacement;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // `min` turns away overlong forms such as E0 80 80; surrogates have no place in UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return Replacement;
    // Only a sequence that passed every check moves the index past its continuation bytes.
    i = j;
    return cp;
}

// The caller passes a valid code point: surrogates and values past U+10FFFF are not replaced here.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Both conversions write into room made once, ASCII a unit at a time: the cells of a large
// workbook pass through them twice each.
std::u16string Utf8ToUtf16(std::string_view text)
{
    // No sequence gives more units than it has bytes.
    std::u16string out(text.size(), u'\0');
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out[n++] = static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        const char32_t cp = DecodeUtf8(text, i);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D, and its lower
            // ten, 0x200, give DE00.
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
    }
    out.resize(n);
    return out;
}

namespace {

// The code point at `i` of UTF-16 text, a lone surrogate as U+FFFD; `i` moves past a pair.
char32_t DecodeUtf16(std::u16string_view text, std::size_t& i)
{
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // Leaves `i` on the low half; the ++i of the caller's loop steps off it.
        ++i;
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i] - 0xDC00);
    }
    return unit >= 0xD800 && unit <= 0xDFFF ? Replacement : unit;
}

std::size_t Utf8Length(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text)
{
    // The first pass measures and the second writes without bounds checks, so both must agree on
    // the length of every code point: the limits in Utf8Length and in the branches below have to
    // change together.
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        length += text[i] < 0x80 ? 1 : Utf8Length(DecodeUtf16(text, i));
    std::string out(length, '\0');
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80) {
            out[n++] = static_cast<char>(text[i]);
            continue;
        }
        const char32_t cp = DecodeUtf16(text, i);
        if (cp < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            out[n++] = static_cast<char>(0xE0 | (cp >> 12));
            out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            out[n++] = static_cast<char>(0xF0 | (cp >> 18));
            out[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        // Each form longer than one byte ends in the same low six bits, so the branches leave this
        // byte out.
        out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Counts code points, so a combining mark counts as one of its own. The result points into `text`
// and is all of it when `count` is larger.
std::string_view FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t taken = 0; at < text.size() && taken < count; ++taken) {
        ++at;
        // Continuation bytes go with the byte before them, so no sequence is cut: two characters
        // of "aé€" take three bytes.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return text.substr(0, at);
}

} // namespace platform::text
