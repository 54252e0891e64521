/*
 * Turns raw values into text that can stand in a page, with one function for each landing place.
 * The HTML escapes leave the work to MarkupEscaped and differ in the place they name; the template
 * escape builds on the attribute escape, while the script escape is a loop of its own. No state is
 * shared, so the calls need no order.
 */
#include "merrowbind/views/PageText.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/text/MarkupEscape.h"

#include <cstdio>

namespace merrowbind::views {

using xml::ReplaceAll;

std::string fnReplaceAllSpChr(std::string& text)
{
    const std::string trimmed = xml::TrimValue(text);
    return trimmed.empty() ? std::string() : ReplaceAll(trimmed, "&", "&amp;");
}

std::string fnMultiString(std::string& text, int32_t count)
{
    std::string out;
    for (int32_t i = 1; i <= count; ++i)
        out += text;
    return out;
}

std::string EscapeText(std::string_view text)
{
    return platform::text::MarkupEscaped(text, platform::text::MarkupPlace::Text);
}

std::string EscapeAttribute(std::string_view text)
{
    return platform::text::MarkupEscaped(text, platform::text::MarkupPlace::Quoted);
}

std::string EscapeTemplateAttribute(std::string_view text)
{
    // The two passes look for different characters, so neither touches what the other wrote: "{a}"
    // becomes "{{a}}".
    return ReplaceAll(ReplaceAll(EscapeAttribute(text), "{", "{{"), "}", "}}");
}

std::string EscapeScriptString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Goes byte by byte; the bytes of a multi-byte UTF-8 character match no case and pass through
    // unchanged.
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '<': out += "\\x3C"; break;
        case '>': out += "\\x3E"; break;
        case '&': out += "\\x26"; break;
        default: out += c;
        }
    }
    return out;
}

std::string PageFolderName(std::string_view companionFolderName)
{
    return ReplaceAll(ReplaceAll(companionFolderName, "{", "%7B"), "}", "%7D");
}

} // namespace merrowbind::views
