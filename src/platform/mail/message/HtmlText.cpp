/*
 * Turns HTML into plain text in one pass from left to right, without building a tree. HtmlToText
 * decides by the current character: '<' starts a tag that is dropped or becomes a line end, '&'
 * goes to DecodeEntity, and other characters go through AppendFolded. These steps append to one
 * shared string, whose last character tells AppendFolded whether another blank is wanted. Blanks
 * and line ends at both ends are cut off last.
 */
#include "platform/mail/message/HtmlText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/AsciiCase.h"
#include "platform/text/Utf.h"

namespace platform::mail {

namespace {

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
    return text::EqualsIgnoreAsciiCase(text.substr(at, prefix.size()), prefix);
}

// Stops at the first character that is no letter or digit, so "br/", "/P" and "p class=x" give
// "br", "p" and "p". A comment or doctype gives an empty name, which matches no tag.
std::string TagName(std::string_view tag)
{
    size_t i = 0;
    if (i < tag.size() && tag[i] == '/')
        ++i;
    std::string name;
    while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])))
        name += text::ToLowerAscii(tag[i++]);
    return name;
}

bool IsBlock(std::string_view name)
{
    static constexpr std::array<std::string_view, 14> blocks{"br", "p",  "div", "tr", "li",    "h1",    "h2",
                                                             "h3", "h4", "h5",  "h6", "table", "title", "hr"};
    for (std::string_view block : blocks)
        if (name == block)
            return true;
    return false;
}

void AppendUtf8(std::string& out, uint32_t code)
{
    std::u16string units;
    // Code points above 0xFFFF need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
    // 0xD83D and 0xDE00.
    if (code >= 0x10000 && code <= 0x10FFFF) {
        code -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (code >> 10));
        units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        units +=
            static_cast<char16_t>(code == 0 || code > 0x10FFFF ? 0xFFFD : code); // lone surrogates become U+FFFD too
    }
    out += text::Utf16ToUtf8(units);
}

// Decodes the entity at html[at] ('&'); gives the bytes it took, 0 when it is no entity.
size_t DecodeEntity(std::string_view html, size_t at, std::string& out)
{
    const size_t end = html.find(';', at);
    // The limit keeps a stray '&' from pairing with a ';' far behind it, yet "&#x10FFFF;" still
    // fits, with its ';' at offset 9.
    if (end == std::string_view::npos || end - at > 10)
        return 0;
    const std::string_view name = html.substr(at + 1, end - at - 1);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> named{
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    for (const auto& [key, value] : named)
        if (name == key) {
            out += value;
            return end - at + 1;
        }
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        // Seven digits, decimal or hex, stay below 2^32, so the cast further down loses nothing.
        if (digits.empty() || digits.size() > 7)
            return 0;
        char* stop = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        // A character strtoul could not use, as in "&#12z;", makes the whole thing plain text.
        if (*stop != '\0')
            return 0;
        AppendUtf8(out, static_cast<uint32_t>(code));
        return end - at + 1;
    }
    return 0;
}

// Blanks around a line end vanish and other runs shrink to one: 'a', two blanks, a line end, a
// blank and 'b' give "a\nb". Line ends themselves are not folded.
void AppendFolded(std::string& out, char c)
{
    if (c == '\n') {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    } else if (std::isspace(static_cast<unsigned char>(c))) {
        if (!out.empty() && out.back() != ' ' && out.back() != '\n')
            out += ' ';
    } else {
        out += c;
    }
}

} // namespace

std::string HtmlToText(std::string_view html)
{
    std::string out;
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t close = html.find('>', i);
            if (close == std::string_view::npos)
                break;
            const std::string name = TagName(html.substr(i + 1, close - i - 1));
            // The index is in range even for "<>", because a '>' was found behind the '<'.
            const bool opening = html[i + 1] != '/';
            i = close + 1;
            if (opening && (name == "script" || name == "style" || name == "head")) {
                const std::string end = "</" + name;
                size_t stop = i;
                // The content is skipped unparsed, so a '<' inside a script starts no tag. Without
                // an end tag, stop reaches the end of the text and the rest is dropped.
                while (stop < html.size() && !StartsWithNoCase(html, stop, end))
                    ++stop;
                const size_t after = html.find('>', stop);
                i = after == std::string_view::npos ? html.size() : after + 1;
            } else if (IsBlock(name)) {
                // Opening and closing tags both count: "<p>a</p><p>b</p>" gives "a\n\nb" after the
                // trim.
                AppendFolded(out, '\n');
            }
        } else if (c == '&') {
            const size_t used = DecodeEntity(html, i, out);
            if (used == 0)
                out += c;
            i += used == 0 ? 1 : used;
        } else {
            // Line breaks in the source are mere blanks here; the line ends of the layout come
            // from block tags.
            AppendFolded(out, c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
            ++i;
        }
    }
    while (!out.empty() && (out.front() == '\n' || out.front() == ' '))
        out.erase(out.begin());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

} // namespace platform::mail
