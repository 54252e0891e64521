#include "operations/import/LinkedNames.h"

#include "model/attributes/PropertyIds.h"
#include "platform/text/Utf.h"

#include <string>

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr std::string_view ReplacementUtf8 = "\xEF\xBF\xBD";

// What a cleaning writer may show as U+FFFD: a broken byte (decoded as U+FFFD itself), a control
// character other than TAB, LF and CR, and the two non-characters XML lacks.
bool MayShowAsReplacement(char32_t c)
{
    return c == Replacement || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// A text without U+FFFD shows nothing but itself.
bool MayBeCleaned(std::string_view shown)
{
    return shown.find(ReplacementUtf8) != std::string_view::npos;
}

// Empty, or blanks alone.
bool IsBlanks(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

void Store(FATFile& attributes, int32_t id, std::string_view text)
{
    if (attributes.GetTextValue(id) == text)
        return;
    const std::string value(text);
    attributes.SetAttribute(id, value.c_str(), false);
}

} // namespace

bool ShowsAs(std::string_view bytes, std::string_view shown)
{
    size_t b = 0, s = 0;
    while (b < bytes.size() && s < shown.size()) {
        const char32_t original = platform::text::DecodeUtf8(bytes, b);
        const char32_t seen = platform::text::DecodeUtf8(shown, s);
        if (original != seen && !(seen == Replacement && MayShowAsReplacement(original)))
            return false;
    }
    return b == bytes.size() && s == shown.size();
}

void TakeLinkedLocation(FATFile& attributes, std::string_view linkedPath)
{
    if (!linkedPath.empty() && attributes.Has(FILE_LOCATION) && MayBeCleaned(attributes.GetTextValue(FILE_LOCATION))
        && ShowsAs(linkedPath, attributes.GetTextValue(FILE_LOCATION)))
        Store(attributes, FILE_LOCATION, linkedPath);
}

void TakeNameFromLocation(FATFile& attributes)
{
    if (!attributes.Has(FILE_NAME))
        return;
    const std::string_view name = attributes.GetTextValue(FILE_NAME);
    // The exports write a lone blank for a missing text, which reads back as none: a file named
    // of blanks alone gets its name back from its location.
    const bool blank = IsBlanks(name);
    if (!blank && !MayBeCleaned(name))
        return;
    std::string_view location = attributes.GetTextValue(FILE_LOCATION);
    while (location.size() > 1 && location.back() == '/')
        location.remove_suffix(1);
    const size_t slash = location.rfind('/');
    if (slash == std::string_view::npos)
        return;
    const std::string_view last = location.substr(slash + 1);
    if (!last.empty() && (blank ? IsBlanks(last) : ShowsAs(last, name)))
        Store(attributes, FILE_NAME, last);
}
