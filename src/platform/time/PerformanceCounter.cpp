/*
 * Reads a counter for durations from one slot shared by the process, or from the steady clock when
 * the slot has no reader. Count and frequency both depend on that same test, so they match as long
 * as no swap falls between them.
 */
#include "platform/time/PerformanceCounter.h"

#include <chrono>
#include <utility>

namespace platform::time {
namespace {

PerformanceCounter& Installed()
{
    static PerformanceCounter counter;
    return counter;
}

} // namespace

std::int64_t ReadPerformanceCounter()
{
    const PerformanceCounter& counter = Installed();
    if (counter.read)
        return counter.read();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t PerformanceFrequency()
{
    const PerformanceCounter& counter = Installed();
    // The steady clock is read in nanoseconds, hence the fixed rate; a frequency installed without
    // a reader is ignored.
    return counter.read ? counter.frequency : 1'000'000'000;
}

PerformanceCounter SetPerformanceCounter(PerformanceCounter counter)
{
    return std::exchange(Installed(), std::move(counter));
}

} // namespace platform::time
