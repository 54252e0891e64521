#include "model/values/ValuePool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t CellSize = 48;
constexpr std::size_t Cells = 20000;

std::vector<void*> TakeCells()
{
    std::vector<void*> cells;
    for (std::size_t i = 0; i < Cells; ++i)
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
