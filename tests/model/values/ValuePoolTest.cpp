#include "model/values/ValuePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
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
