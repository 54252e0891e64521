// A steady, high-resolution counter for measuring durations. Tests install a counter of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace platform::time {

struct PerformanceCounter {
    std::function<std::int64_t()> read; // empty: the system's steady clock
    std::int64_t frequency = 0;         // counts per second
};

std::int64_t ReadPerformanceCounter();
std::int64_t PerformanceFrequency();

// Installs a counter (an empty `read` restores the steady clock) and returns the previous one.
PerformanceCounter SetPerformanceCounter(PerformanceCounter counter);

} // namespace platform::time
