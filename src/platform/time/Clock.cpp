/*
 * Gives the current time from one replaceable clock shared by the process, or from the system when
 * that slot is empty. Setting a clock swaps the slot and hands back the old content, which the
 * scoped object holds until its destructor puts it back.
 */
#include "platform/time/Clock.h"

#include <ctime>
#include <utility>

namespace platform::time {

namespace {

FileTime SystemNow()
{
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return FileTimeFromUnix(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec)).value_or(FileTime{});
}

Clock& InstalledClock()
{
    static Clock clock;
    return clock;
}

} // namespace

FileTime Now()
{
    const Clock& clock = InstalledClock();
    return clock ? clock() : SystemNow();
}

Clock SetClock(Clock clock)
{
    return std::exchange(InstalledClock(), std::move(clock));
}

ScopedClock::ScopedClock(Clock clock) : previous(SetClock(std::move(clock))) {}

// Nested scopes must end in reverse order, or an inner clock comes back after the outer one has
// gone.
ScopedClock::~ScopedClock()
{
    SetClock(std::move(previous));
}

} // namespace platform::time
