#include "platform/memory/LargeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

using platform::memory::LargeBlock;

// At least the bytes asked for, zeroed and writable, starting at a huge page's boundary; a move
// hands the memory over and leaves nothing behind.
TEST(LargeBlock, GivesZeroedMemoryAndMovesIt)
{
    LargeBlock block(5'000'000);
    ASSERT_GE(block.size(), 5'000'000u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (2u << 20), 0u);
    EXPECT_TRUE(std::all_of(block.data(), block.data() + block.size(), [](char c) { return c == 0; }));
    block.data()[block.size() - 1] = 'x';
    LargeBlock moved = std::move(block);
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(moved.data()[moved.size() - 1], 'x');
    LargeBlock empty;
    EXPECT_EQ(empty.data(), nullptr);
    moved = std::move(empty);
    EXPECT_EQ(moved.size(), 0u);
}
