/*
 * Steers glibc's malloc toward returning freed memory: a trim on demand, a trim at a limited rate,
 * and a lasting change of its trim settings.
 */
#include "platform/memory/FreedMemory.h"

#include <atomic>
#include <malloc.h>
#include <mutex>

namespace platform::memory {

void GiveBackFreedMemory() noexcept
{
    ::malloc_trim(0);
}

void GiveBackFreedMemoryAtMostEvery(std::chrono::milliseconds interval) noexcept
{
    using Clock = std::chrono::steady_clock;
    // Shared by all threads, in clock ticks; a thread claims the trim by swapping in its own time.
    static std::atomic<Clock::rep> last{0};
    const Clock::rep now = Clock::now().time_since_epoch().count();
    Clock::rep before = last.load(std::memory_order_relaxed);
    const auto ticks = std::chrono::duration_cast<Clock::duration>(interval).count();
    // One thread of those that find the interval over gives back; the others go on.
    if (now - before < ticks || !last.compare_exchange_strong(before, now, std::memory_order_relaxed))
        return;
    ::malloc_trim(0);
}

void KeepFreedHeapTopsShort() noexcept
{
    // The settings hold for the whole process, so one call suffices.
    static std::once_flag once;
    std::call_once(once, [] {
        ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        ::mallopt(M_TOP_PAD, 0);
    });
}

} // namespace platform::memory
