/*
 * Hands the share on as given, with no clamping to its range, to one atomically held function, or
 * drops it when none is installed.
 */
#include "platform/box/ReadShare.h"

#include <atomic>

namespace platform::box {

namespace {

std::atomic<ReadShareFunction> installed{nullptr};

} // namespace

void ReportReadShare(double share)
{
    if (const ReadShareFunction function = installed.load(std::memory_order_relaxed))
        function(share);
}

ReadShareFunction InstallReadShareFunction(ReadShareFunction function)
{
    return installed.exchange(function);
}

} // namespace platform::box
