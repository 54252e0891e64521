// Character references for text written into XML or HTML. Each place escapes its own set of
// characters beyond & < >, and every writer of markup takes its entities from here, so the same
// character is always written the same way.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

enum class MarkupPlace {
    Text,           // element content: & < >
    DoubleQuoted,   // content or a double-quoted attribute: also "
    Quoted,         // content or an attribute in either quote: also " and '
    AttributeValue, // an attribute as a DOM's save writes it: also ", and TAB, LF and CR as numbers
};

// The reference written for the byte in that place; null where the byte stands for itself.
constexpr const char* MarkupEntity(char c, MarkupPlace place)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return place == MarkupPlace::Text ? nullptr : "&quot;";
    case '\'': return place == MarkupPlace::Quoted ? "&#39;" : nullptr;
    case '\t': return place == MarkupPlace::AttributeValue ? "&#9;" : nullptr;
    case '\n': return place == MarkupPlace::AttributeValue ? "&#10;" : nullptr;
    case '\r': return place == MarkupPlace::AttributeValue ? "&#13;" : nullptr;
    default: return nullptr;
    }
}

void AppendMarkupEscaped(std::string& out, std::string_view text, MarkupPlace place);
std::string MarkupEscaped(std::string_view text, MarkupPlace place);

} // namespace platform::text
