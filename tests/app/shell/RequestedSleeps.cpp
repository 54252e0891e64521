/*
 * Defines a nanosleep that adds up the requested times of one thread while recording is on, then
 * forwards the call. Constructing a RequestedSleeps clears the totals and starts the recording for
 * its own thread, and destroying it stops it.
 */
#include "app/shell/RequestedSleeps.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <dlfcn.h>
#include <thread>

namespace {

struct Recording {
    std::atomic<bool> on{false};
    std::thread::id thread;
    std::chrono::nanoseconds total{0};
    std::chrono::nanoseconds longest{0};
};

Recording& TheRecording()
{
    static Recording recording;
    return recording;
}

using Nanosleep = int (*)(const timespec*, timespec*);

Nanosleep LibraryNanosleep()
{
    // RTLD_NEXT looks past this binary's own nanosleep; a plain lookup could find that one and
    // call itself without end.
    static const auto real = reinterpret_cast<Nanosleep>(::dlsym(RTLD_NEXT, "nanosleep"));
    return real;
}

} // namespace

extern "C" int nanosleep(const timespec* requested, timespec* remaining) noexcept
{
    Recording& recording = TheRecording();
    if (requested != nullptr && recording.on && recording.thread == std::this_thread::get_id()) {
        const auto asked = std::chrono::seconds(requested->tv_sec) + std::chrono::nanoseconds(requested->tv_nsec);
        recording.total += asked;
        recording.longest = std::max(recording.longest, std::chrono::nanoseconds(asked));
    }
    return LibraryNanosleep()(requested, remaining);
}

RequestedSleeps::RequestedSleeps()
{
    Recording& recording = TheRecording();
    recording.thread = std::this_thread::get_id();
    recording.total = recording.longest = std::chrono::nanoseconds(0);
    // Switched on last, so a sleep in another thread that sees the flag also sees the new thread
    // id.
    recording.on = true;
}

RequestedSleeps::~RequestedSleeps()
{
    TheRecording().on = false;
}

std::chrono::nanoseconds RequestedSleeps::Total() const
{
    return TheRecording().total;
}

std::chrono::nanoseconds RequestedSleeps::Longest() const
{
    return TheRecording().longest;
}
