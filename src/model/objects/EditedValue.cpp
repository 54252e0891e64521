/*
 * Turns a cell's edited text into a stored value. Unchanged text stops at once; a Time value given
 * a full time of day keeps its date and takes the new time; everything else goes to the object's
 * general text conversion.
 */
#include "model/objects/EditedValue.h"

#include "model/kinds/FATFile.h"
#include "model/values/FileTimePropertyValues.h"
#include "model/values/PropertyType.h"
#include "platform/time/FileTime.h"
#include "platform/time/LocalTime.h"
#include "shared/base/TextUtilities.h"

#include <cctype>
#include <optional>

namespace {

namespace ptime = platform::time;

struct TimeOfDay {
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
};

// "HH:MM:SS", as the cell shows a time.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view original)
{
    const std::string text = Trimmed(original);
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return std::nullopt;
    // Reads two digits from a position; the length check above keeps at + 1 within the text for 0,
    // 3 and 6. "47" gives 4 * 10 + 7 = 47.
    const auto field = [&text](std::size_t at) -> std::optional<uint16_t> {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))
            || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
            return std::nullopt;
        return static_cast<uint16_t>((text[at] - '0') * 10 + (text[at + 1] - '0'));
    };
    const auto hour = field(0);
    const auto minute = field(3);
    const auto second = field(6);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return TimeOfDay{*hour, *minute, *second};
}

// The held instant with its local time of day replaced; the day a time value keeps when it
// holds none yet.
std::optional<ptime::FileTime> WithTimeOfDay(const FATFile& file, int32_t id, const TimeOfDay& time)
{
    // 1 January 2000 stands in when no file time is held or its local form cannot be had.
    ptime::SystemTime local{2000, 1, 0, 1, 0, 0, 0, 0};
    if (const auto* held = dynamic_cast<const FileTimePropertyValue*>(file.GetValue(id)))
        if (const auto fields = ptime::UtcToLocal(held->Value()))
            local = *fields;
    local.hour = time.hour;
    local.minute = time.minute;
    local.second = time.second;
    // Cleared so that the stored time is exactly the typed one: 14:20:31.500 edited to "09:05:00"
    // becomes 09:05:00.000 on the same local day.
    local.milliseconds = 0;
    return ptime::LocalToUtc(local);
}

} // namespace

std::string EditStartText(const FATFile& file, int32_t id)
{
    const PropertyValue* value = file.GetValue(id);
    return value != nullptr ? value->GetText(false) : std::string();
}

bool StoreEditedText(FATFile& file, int32_t id, std::string_view startText, std::string_view text)
{
    if (text == startText)
        return false;
    const AttributeDefinition* definition = file.FindDefinition(id);
    if (definition != nullptr && definition->GetValueType() == PropertyType::Time && file.CanHold(id)) {
        if (const auto time = ParseTimeOfDay(text)) {
            const auto instant = WithTimeOfDay(file, id, *time);
            // A text that parsed as a time ends here even when storing fails; only one that did
            // not, such as "24:00:00", goes on to the general conversion.
            return instant && file.SetAttribute(id, &*instant, true);
        }
    }
    return file.SetPropertyFromText(id, text);
}
