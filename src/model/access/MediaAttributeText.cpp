/*
 * Turns one typed header value into its display text, catalogue type, custom type and number, and
 * maps attribute names between file and catalogue. ReadMediaValue sends the value to the Reader
 * overload of its type, which fills the whole result. IsMediaDisplayPlaceholder recognises the
 * texts built here, so a change to a format in Reader or StringText must be made in its patterns
 * too.
 */
#include "model/access/MediaAttributeText.h"

#include <cinttypes>
#include <cstdio>
#include <regex>

#include "model/values/PropertyType.h"
#include "platform/media/Guid.h"
#include "platform/text/Utf.h"
#include "shared/base/TextUtilities.h"

namespace {

namespace media = platform::media;

constexpr std::string_view NullText = "***** NULL *****";
constexpr std::string_view LittleEndianPrefix = "UTF-16LE BOM+";
constexpr std::string_view BigEndianPrefix = "UTF-16BE BOM+";
// Both marks take three bytes in UTF-8, which is why StringText cuts three before it adds the
// readable prefix.
constexpr std::string_view LittleEndianMark = "\xEF\xBB\xBF"; // U+FEFF
constexpr std::string_view BigEndianMark = "\xEF\xBF\xBE";    // U+FFFE, a swapped mark
constexpr std::size_t PlainLimit = 246;
// The prefix has 13 characters, so a marked text comes to at most 249 and stays within the 256 the
// result allows.
constexpr std::size_t AfterPrefixLimit = 236;

std::string FirstCharacters(std::string_view text, std::size_t count)
{
    return std::string(platform::text::FirstCharacters(text, count));
}

std::string StringText(const std::string& value)
{
    if (value.empty())
        return std::string(NullText);
    const std::string_view view(value);
    if (view.starts_with(LittleEndianMark))
        return std::string(LittleEndianPrefix) + FirstCharacters(view.substr(3), AfterPrefixLimit);
    if (view.starts_with(BigEndianMark))
        return std::string(BigEndianPrefix) + FirstCharacters(view.substr(3), AfterPrefixLimit);
    return FirstCharacters(view, PlainLimit);
}

std::string Printed(const char* format, auto... values)
{
    char text[128];
    // Longer output would be cut at 127 characters; the longest format used here, the 64-bit one,
    // needs 40.
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

struct Reader {
    MediaAttributeReading operator()(uint32_t v) const
    {
        // The decimal part is signed and the hexadecimal part shows the raw bits: 0xFFFFFFFF gives
        // "-1, 0xffffffff" and the number -1.
        return {Printed("%" PRId32 ", 0x%08" PRIx32, static_cast<int32_t>(v), v), PropertyType::Int, 3,
                static_cast<int32_t>(v)};
    }
    MediaAttributeReading operator()(const std::string& v) const { return {StringText(v), PropertyType::Text, 30, 0}; }
    MediaAttributeReading operator()(const std::vector<uint8_t>& v) const
    {
        return {"[" + std::to_string(v.size()) + " bytes]", PropertyType::Text, 30, 0};
    }
    MediaAttributeReading operator()(bool v) const
    {
        // True is stored as 1, not as the -1 of VARIANT_TRUE.
        return {v ? "True" : "False", PropertyType::YesNo, 11, v ? 1 : 0};
    }
    MediaAttributeReading operator()(uint64_t v) const
    {
        // Two halves printed with eight digits each give a fixed 16-digit form: 4294967298 becomes
        // "4294967298, 0x0000000100000002". The text is unsigned, while Number turns negative from
        // 2^63 on.
        const auto high = static_cast<uint32_t>(v >> 32), low = static_cast<uint32_t>(v);
        return {Printed("%" PRIu64 ", 0x%08" PRIx32 "%08" PRIx32, v, high, low), PropertyType::Int64, 20,
                static_cast<int64_t>(v)};
    }
    MediaAttributeReading operator()(uint16_t v) const
    {
        return {Printed("%d, 0x%04x", static_cast<int>(v), static_cast<unsigned>(v)), PropertyType::Int, 2, v};
    }
    MediaAttributeReading operator()(const media::Guid& v) const { return {v.ToString(), 0, 72, 0}; }
};

} // namespace

MediaAttributeReading ReadMediaValue(const media::AttributeValue& value)
{
    return std::visit(Reader{}, value);
}

// Letter case is ignored, as everywhere names are matched: some writers add a lower-case "title"
// beside the content description's "Title", and it is the same attribute.
std::string MediaDisplayName(std::string_view runtimeName)
{
    // Only the prefix is added and the given letter case stays: "title" becomes "Media_title".
    if (EqualsIgnoreCase(runtimeName, "Title") || EqualsIgnoreCase(runtimeName, "Author"))
        return "Media_" + std::string(runtimeName);
    return std::string(runtimeName);
}

std::string MediaRuntimeName(std::string_view catalogueName)
{
    // The result has one fixed spelling, whatever the case of the catalogue name.
    if (EqualsIgnoreCase(catalogueName, "Media_Title"))
        return "Title";
    if (EqualsIgnoreCase(catalogueName, "Media_Author"))
        return "Author";
    return std::string(catalogueName);
}

bool IsMediaDisplayPlaceholder(std::string_view text)
{
    static const std::regex byteCount(R"(\[[0-9]+ bytes\])");
    static const std::regex shownNumber(R"(-?[0-9]+, 0x[0-9a-f]+)");
    // The patterns must match the whole text, so a sentence that merely contains "[12 bytes]" is
    // no placeholder, while "5, 0x0005" is one.
    const std::string whole(text);
    return text == NullText || text.starts_with(LittleEndianPrefix) || text.starts_with(BigEndianPrefix)
        || text.starts_with("Bad data type (") || std::regex_match(whole, byteCount)
        || std::regex_match(whole, shownNumber);
}
