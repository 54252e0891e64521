// The current time. Tests replace the clock to get fixed dates into logs and files.
#pragma once

#include "platform/time/FileTime.h"

#include <functional>

namespace platform::time {

using Clock = std::function<FileTime()>;

// Current UTC time from the installed clock (the system clock unless replaced).
FileTime Now();

// Installs a clock; an empty one restores the system clock. Returns the previous clock.
Clock SetClock(Clock clock);

// Installs a clock for the life of the object.
class ScopedClock {
public:
    explicit ScopedClock(Clock clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock previous;
};

} // namespace platform::time
