/*
 * Keeps the query in an atomic and asks it afresh on each StopPending() call; no answer is stored
 * between calls.
 */
#include "platform/box/StopQuery.h"

#include <atomic>

namespace platform::box {

namespace {

std::atomic<StopQueryFunction> installed{nullptr};

} // namespace

bool StopPending()
{
    const StopQueryFunction query = installed.load(std::memory_order_relaxed);
    return query != nullptr && query();
}

StopQueryFunction InstallStopQuery(StopQueryFunction query)
{
    return installed.exchange(query);
}

} // namespace platform::box
