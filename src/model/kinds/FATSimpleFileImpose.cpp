// Writing the hidden flag and the chosen dates and times of a plain file back onto it.
#include "model/kinds/FATSimpleFile.h"

#include "model/values/FileTimeConversions.h"
#include "platform/fs/FileAttributesIo.h"
#include "platform/time/FileTime.h"
#include "platform/time/LocalTime.h"

#include <optional>

namespace {

namespace fs = platform::fs;
namespace ptime = platform::time;
using fs::FileIoStatus;

constexpr std::string_view CannotChangeHidden = "Impose Failed. Unable to change File Properties Hidden flag.";
constexpr std::string_view CannotOpenForTimes = "Impose Failed. Unable to open file to modify Date-Time Properties.";
constexpr std::string_view CannotReadTimes =
    "Impose Failed. Unable to access Date-Time Properties in the file to change.";

struct DateTimeId {
    int32_t id;
    std::string_view failure;
};
constexpr DateTimeId DateTimeIds[] = {
    {FILE_CREATE_DATE, "Impose Failed. Unable to change Create Date Property in the file."},
    {FILE_CREATE_TIME, "Impose Failed. Unable to change Create Time Property in the file."},
    {FILE_MODIFY_DATE, "Impose Failed. Unable to change Modify Date Property in the file."},
    {FILE_MODIFY_TIME, "Impose Failed. Unable to change Modify Time Property in the file."},
    {FILE_ACCESS_DATE, "Impose Failed. Unable to change Access Date Property in the file."},
};

// The file's times as impose changes them, one attribute after the other.
struct CurrentTimes {
    std::optional<ptime::FileTime> creation;
    std::optional<ptime::FileTime> modify;
};

bool SameLocalDay(ptime::FileTime a, ptime::FileTime b)
{
    const std::optional<ptime::SystemTime> x = ptime::UtcToLocal(a), y = ptime::UtcToLocal(b);
    return x && y && x->year == y->year && x->month == y->month && x->day == y->day;
}

bool SameLocalTimeOfDay(ptime::FileTime a, ptime::FileTime b)
{
    const std::optional<ptime::SystemTime> x = ptime::UtcToLocal(a), y = ptime::UtcToLocal(b);
    return x && y && x->hour == y->hour && x->minute == y->minute && x->second == y->second
        && x->milliseconds == y->milliseconds;
}

// The new value of a date or time attribute: the held value's day with the current time of day,
// or the current day with the held value's time of day.
std::optional<ptime::FileTime> Merged(bool isDate, ptime::FileTime held, ptime::FileTime current)
{
    return isDate ? CombineLocal(held, current) : CombineLocal(current, held);
}

// One chosen date or time attribute; false when it could not be written. The value built stays the
// current one for the next attribute even when its write failed.
bool ImposeTime(int32_t id, ptime::FileTime held, const std::string& path, CurrentTimes& current)
{
    switch (id) {
    case FILE_CREATE_DATE:
    case FILE_CREATE_TIME: {
        const bool isDate = id == FILE_CREATE_DATE;
        if (!current.creation)
            return false; // the file system keeps no creation time
        const bool unchanged =
            isDate ? SameLocalDay(held, *current.creation) : SameLocalTimeOfDay(held, *current.creation);
        const std::optional<ptime::FileTime> next = Merged(isDate, held, *current.creation);
        if (!next)
            return false;
        current.creation = next;
        // No file system here lets a program set the creation time: only a value it already has succeeds.
        return unchanged || fs::SetCreationTime(path, TimespecOf(*next)) == FileIoStatus::Ok;
    }
    case FILE_MODIFY_DATE:
    case FILE_MODIFY_TIME: {
        if (!current.modify)
            return false;
        const std::optional<ptime::FileTime> next = Merged(id == FILE_MODIFY_DATE, held, *current.modify);
        if (!next)
            return false;
        current.modify = next;
        return fs::SetModifyTime(path, TimespecOf(*next)) == FileIoStatus::Ok;
    }
    case FILE_ACCESS_DATE: return fs::SetAccessTime(path, TimespecOf(held)) == FileIoStatus::Ok;
    default: return false;
    }
}

} // namespace

bool FATSimpleFile::Impose(const ImposeChoices& choices)
{
    const std::string path(GetTextValue(FILE_LOCATION));
    bool allWritten = true;
    const auto fail = [&](std::string_view message) {
        LogImposeError(message);
        allWritten = false;
    };

    if (IsChosenForImpose(IS_HIDDEN)) {
        const PropertyValue* hidden = GetValue(IS_HIDDEN);
        const bool wanted = hidden && *static_cast<const std::uint8_t*>(hidden->GetRawValue()) != 0;
        if (fs::SetHiddenFlag(path, wanted) != FileIoStatus::Ok)
            fail(CannotChangeHidden);
    }
    if (!choices.DateTimeChosen)
        return allWritten;

    fs::FileTimes times;
    switch (fs::ReadFileTimes(path, times)) {
    case FileIoStatus::Ok: break;
    case FileIoStatus::AccessFailed: fail(CannotReadTimes); return false;
    default: fail(CannotOpenForTimes); return false;
    }
    CurrentTimes current;
    if (times.Creation)
        current.creation = TicksOf(*times.Creation);
    current.modify = TicksOf(times.Modify);

    for (const DateTimeId& entry : DateTimeIds) {
        if (!IsChosenForImpose(entry.id))
            continue;
        const PropertyValue* value = GetValue(entry.id);
        const auto* held = value ? static_cast<const ptime::FileTime*>(value->GetRawValue()) : nullptr;
        if (!held || !ImposeTime(entry.id, *held, path, current))
            fail(entry.failure);
    }
    return allWritten;
}
