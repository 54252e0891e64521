/*
 * Holds one function pointer in an atomic; Beat() loads it once, so the pointer tested is the
 * pointer called.
 */
#include "platform/box/Heartbeat.h"

#include <atomic>

namespace platform::box {

namespace {

std::atomic<BeatFunction> installed{nullptr};

} // namespace

void Beat()
{
    if (const BeatFunction function = installed.load(std::memory_order_relaxed))
        function();
}

BeatFunction InstallBeatFunction(BeatFunction function)
{
    return installed.exchange(function);
}

} // namespace platform::box
