// Local time through the tz database of the host (the zone named by TZ, else the system's).
// Offsets are those in force at the instant converted, summer time included.
#pragma once

#include "platform/time/FileTime.h"

#include <optional>

namespace platform::time {

// UTC ticks to the local calendar fields of that instant.
std::optional<SystemTime> UtcToLocal(FileTime utc);

// Local calendar fields (checked like SystemTimeToFileTime) to UTC ticks. A local time that a
// change of offset repeats gives its first instant; one that a change skips is read with the
// offset in force before the change, as the C library's mktime reads it.
std::optional<FileTime> LocalToUtc(const SystemTime& local);

// The same conversions on ticks: local ticks count local wall-clock time since 1601.
std::optional<FileTime> FileTimeToLocalFileTime(FileTime utc);
std::optional<FileTime> LocalFileTimeToFileTime(FileTime local);

// LocalToUtc of the local fields of `utc` with the time of day set to 00:00:00.000, or with the
// date set to the given day: nothing where UtcToLocal or LocalToUtc gives nothing. A walk asks
// the same local days and seconds for thousands of files, so each thread keeps the last answers.
std::optional<FileTime> LocalDayStart(FileTime utc);
std::optional<FileTime> LocalTimeOfDayOn(FileTime utc, std::uint16_t year, std::uint16_t month, std::uint16_t day);

// Reads TZ again; call after changing it (the C library caches the zone).
void ReloadTimeZone();

} // namespace platform::time
