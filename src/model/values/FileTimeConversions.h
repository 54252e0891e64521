// The file system's times (seconds and nanoseconds since 1970) as the program's instants, and back,
// for impose, which reads the one form and writes the other.
#pragma once

#include <ctime>
#include <optional>

#include "platform/time/FileTime.h"

// Nothing for a time before 1601.
std::optional<platform::time::FileTime> TicksOf(const std::timespec& time);
std::timespec TimespecOf(platform::time::FileTime time);

// The local day of one instant with the local time of day of another; nothing when either has no
// local form or the day with that time does not exist.
std::optional<platform::time::FileTime> CombineLocal(platform::time::FileTime dayOf, platform::time::FileTime timeOf);
