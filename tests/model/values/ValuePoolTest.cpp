#include "model/values/ValuePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t CellSize = 48;
constexpr std::size_t Cells = 20000;

std::vector<void*> TakeCells(std::size_t count = Cells)
{
    std::vector<void*> cells;
    for (std::size_t i = 0; i < count; ++i)
        cells.push_back(AllocateValueMemory(CellSize));
    return cells;
}

bool PoolInUse()
{
    void* cell = AllocateValueMemory(CellSize);
    FreeValueMemory(cell, CellSize);
    return SpareValueMemory() > 0;
}

} // namespace

// A walk's values are made on worker threads and freed on the thread that closes the result: the
// next walk's workers must reuse those cells rather than hold new memory each time.
TEST(ValuePool, CellsFreedOnAnotherThreadServeTheNextWorkers)
{
    if (!PoolInUse())
        GTEST_SKIP() << "values come from the ordinary heap in this build";
    const auto onWorker = [](auto work) { std::thread(work).join(); };
    std::vector<void*> cells;
    onWorker([&] { cells = TakeCells(); });
    for (void* cell : cells)
        FreeValueMemory(cell, CellSize);
    const std::size_t spareBefore = SpareValueMemory();
    ASSERT_GE(spareBefore, Cells * CellSize);

    onWorker([&] { cells = TakeCells(); });
    // All but what the freeing thread keeps for itself comes back from its cells.
    const std::size_t held = SpareValueMemory() + Cells * CellSize;
    EXPECT_LT(held, spareBefore + Cells * CellSize / 4);
    for (void* cell : cells)
        FreeValueMemory(cell, CellSize);
    EXPECT_EQ(SpareValueMemory(), held);
}

// A result is freed in no order of its making, and mostly on other threads than the one that made
// it; the next walk's values must still lie one after another, as in a fresh process, or every
// value it makes waits on memory.
TEST(ValuePool, ValuesMadeAfterAScatteredFreeLieInOrder)
{
    if (!PoolInUse())
        GTEST_SKIP() << "values come from the ordinary heap in this build";
    std::vector<void*> cells;
    std::thread([&] { cells = TakeCells(); }).join();
    for (std::size_t i = 0; i < cells.size(); ++i)
        std::swap(cells[i], cells[(i * 7919) % cells.size()]);
    std::thread([&] {
        for (void* cell : cells)
            FreeValueMemory(cell, CellSize);
    }).join();

    std::thread([&] { cells = TakeCells(); }).join();
    std::size_t adjacent = 0;
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (static_cast<char*>(cells[i]) == static_cast<char*>(cells[i - 1]) + CellSize)
            ++adjacent;
    EXPECT_GT(adjacent, cells.size() * 9 / 10);
    for (void* cell : cells)
        FreeValueMemory(cell, CellSize);
}

// Closing a result frees its values on one thread while its workers' pools sit idle: the blocks no
// value occupies go back to the system, and one that still holds a value stays with it intact.
TEST(ValuePool, WhollyFreeBlocksGoBackWhileAnOccupiedOneStays)
{
    if (!PoolInUse())
        GTEST_SKIP() << "values come from the ordinary heap in this build";
    GiveBackFreeValueBlocks();
    const std::size_t heldBefore = HeldValueMemory();
    // More than the largest block holds, so the cells fill several.
    constexpr std::size_t Many = 3 * Cells;
    std::vector<void*> cells;
    std::thread([&] { cells = TakeCells(Many); }).join();
    const std::size_t peak = HeldValueMemory();
    ASSERT_GE(peak, heldBefore + Many * CellSize / 2);
    // The newest cell lies in a block made for it.
    void* survivor = cells.back();
    cells.pop_back();
    std::memset(survivor, 0x5A, CellSize);
    for (void* cell : cells)
        FreeValueMemory(cell, CellSize);

    EXPECT_GT(GiveBackFreeValueBlocks(), 0u);
    const std::size_t heldWithSurvivor = HeldValueMemory();
    EXPECT_LT(heldWithSurvivor, peak);
    const auto* bytes = static_cast<const unsigned char*>(survivor);
    EXPECT_TRUE(std::all_of(bytes, bytes + CellSize, [](unsigned char b) { return b == 0x5A; }));

    FreeValueMemory(survivor, CellSize);
    GiveBackFreeValueBlocks();
    EXPECT_LT(HeldValueMemory(), heldWithSurvivor);
    EXPECT_LE(HeldValueMemory(), heldBefore);
    // What is left still serves.
    cells = TakeCells();
    for (void* cell : cells)
        FreeValueMemory(cell, CellSize);
}

// Workers take and free values, handing chains of cells between them, while another thread gives
// blocks back again and again: no value is handed out twice or lost under them.
TEST(ValuePool, GivingBlocksBackWhileWorkersRunKeepsEveryValue)
{
    if (!PoolInUse())
        GTEST_SKIP() << "values come from the ordinary heap in this build";
    std::atomic<int> running{2};
    std::atomic<bool> intact{true};
    const auto work = [&](unsigned char tag) {
        for (int round = 0; round < 60; ++round) {
            std::vector<void*> cells = TakeCells();
            for (void* cell : cells)
                std::memset(cell, tag, CellSize);
            for (void* cell : cells) {
                const auto* bytes = static_cast<const unsigned char*>(cell);
                if (!std::all_of(bytes, bytes + CellSize, [tag](unsigned char b) { return b == tag; }))
                    intact = false;
                FreeValueMemory(cell, CellSize);
            }
        }
        --running;
    };
    std::thread first(work, 0x11), second(work, 0x22);
    // A pause between give-backs: each one takes every pool's lock, and back to back they would
    // starve the workers they are meant to run beside.
    while (running > 0) {
        GiveBackFreeValueBlocks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    first.join();
    second.join();
    EXPECT_TRUE(intact);
}

// While one thread keeps making values, others free the ones it made before (as the teardown's
// threads free a walk's values while the next walk runs): no cell is handed out while another
// thread still holds it, and the freed cells serve the maker again instead of new memory.
TEST(ValuePool, CellsFreedElsewhereWhileTheirThreadTakesMoreAreNeverHandedOutTwice)
{
    if (!PoolInUse())
        GTEST_SKIP() << "values come from the ordinary heap in this build";
    constexpr int Rounds = 200;
    constexpr std::size_t Batch = 2000;
    std::mutex lock;
    std::condition_variable ready;
    std::condition_variable taken;
    constexpr std::size_t InFlight = 4;
    std::deque<std::vector<void*>> batches;
    bool made = false;
    std::atomic<bool> intact{true};
    GiveBackFreeValueBlocks();
    const std::size_t heldBefore = HeldValueMemory();

    const auto freeBatches = [&] {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock);
            ready.wait(hold, [&] { return made || !batches.empty(); });
            if (batches.empty())
                return;
            std::vector<void*> cells = std::move(batches.front());
            batches.pop_front();
            hold.unlock();
            taken.notify_one();
            const auto tag = *static_cast<const unsigned char*>(cells.front());
            for (void* cell : cells) {
                const auto* bytes = static_cast<const unsigned char*>(cell);
                if (!std::all_of(bytes, bytes + CellSize, [tag](unsigned char b) { return b == tag; }))
                    intact = false;
                FreeValueMemory(cell, CellSize);
            }
        }
    };
    std::thread maker([&] {
        for (int round = 0; round < Rounds; ++round) {
            std::vector<void*> cells = TakeCells(Batch);
            for (void* cell : cells)
                std::memset(cell, round % 251 + 1, CellSize);
            std::unique_lock<std::mutex> hold(lock);
            taken.wait(hold, [&] { return batches.size() < InFlight; });
            batches.push_back(std::move(cells));
            ready.notify_one();
        }
        const std::lock_guard<std::mutex> hold(lock);
        made = true;
        ready.notify_all();
    });
    std::thread first(freeBatches), second(freeBatches);
    maker.join();
    first.join();
    second.join();

    EXPECT_TRUE(intact);
    // At most a few batches are out at once: the rest of the rounds ran in their cells.
    EXPECT_LT(HeldValueMemory(), heldBefore + 4 * InFlight * Batch * CellSize);
}
