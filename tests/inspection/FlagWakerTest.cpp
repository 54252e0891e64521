// Flags and counters set on other threads wake the threads waiting for them, however the setting
// and the waiting interleave: a lost wake-up would hang the test.
#include "inspection/FlagWaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(FlagWaker, EveryFlagSetByAnotherThreadWakesItsWaiter)
{
    constexpr int Flags = 20'000;
    FlagWaker waker;
    std::vector<FlagWaker::Flag> flags(Flags);
    std::vector<int> written(Flags, 0);
    std::jthread setter([&] {
        for (int i = 0; i < Flags; ++i) {
            written[static_cast<std::size_t>(i)] = i + 1; // published by the setting of the flag
            waker.Set(flags[static_cast<std::size_t>(i)]);
        }
    });
    for (int i = 0; i < Flags; ++i) {
        waker.Wait(flags[static_cast<std::size_t>(i)]);
        ASSERT_EQ(written[static_cast<std::size_t>(i)], i + 1);
    }
}

TEST(FlagWaker, SeveralWaitersOfOneCounterAllWake)
{
    FlagWaker waker;
    std::atomic<int> finished = 0;
    constexpr int Parts = 4;
    std::vector<std::jthread> waiters;
    std::atomic<int> woken = 0;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            waker.Wait([&] { return finished.load() >= Parts; });
            ++woken;
        });
    std::vector<std::jthread> parts;
    for (int i = 0; i < Parts; ++i)
        parts.emplace_back([&] {
            if (finished.fetch_add(1) + 1 == Parts)
                waker.Wake();
        });
    parts.clear();
    waiters.clear();
    EXPECT_EQ(woken.load(), 3);
}

} // namespace
