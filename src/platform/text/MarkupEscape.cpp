#include "platform/text/MarkupEscape.h"

#include "platform/text/AnyOf.h"

namespace platform::text {

namespace {

// The bytes MarkupEntity has a reference for in each place.
constexpr std::string_view EscapedIn(MarkupPlace place)
{
    switch (place) {
    case MarkupPlace::Text: return "&<>";
    case MarkupPlace::DoubleQuoted: return "&<>\"";
    case MarkupPlace::Quoted: return "&<>\"'";
    case MarkupPlace::AttributeValue: return "&<>\"\t\n\r";
    }
    return "&<>";
}

} // namespace

void AppendMarkupEscaped(std::string& out, std::string_view text, MarkupPlace place)
{
    // Most texts hold no byte with a reference: they are searched, not stepped, and go in as one piece.
    const std::string_view escaped = EscapedIn(place);
    for (std::size_t at; (at = FindAnyOf(text, escaped)) != std::string_view::npos;) {
        out.append(text.substr(0, at));
        out.append(MarkupEntity(text[at], place));
        text.remove_prefix(at + 1);
    }
    out.append(text);
}

std::string MarkupEscaped(std::string_view text, MarkupPlace place)
{
    std::string out;
    out.reserve(text.size());
    AppendMarkupEscaped(out, text, place);
    return out;
}

} // namespace platform::text
