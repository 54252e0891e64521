/*
 * Checks that mapped memory is resident before its first use, by asking the kernel through
 * mincore, and then that it is zeroed, writable and refused for an absurd size.
 */
#include "platform/memory/PresentPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace platform::memory;

namespace {

// The pages of [begin, begin + bytes) the system holds in memory now.
std::size_t ResidentPages(const void* begin, std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // mincore writes one byte per page, so the count rounds up: 4097 bytes at 4096 per page need
    // 2.
    std::string present((bytes + page - 1) / page, '\0');
    if (::mincore(const_cast<void*>(begin), bytes, reinterpret_cast<unsigned char*>(present.data())) != 0)
        return 0;
    return static_cast<std::size_t>(std::count_if(present.begin(), present.end(), [](char c) { return (c & 1) != 0; }));
}

} // namespace

TEST(PresentPages, BlockIsZeroedWritableAndPresentBeforeItsFirstWrite)
{
    constexpr std::size_t bytes = 1 << 20;
    auto* block = static_cast<unsigned char*>(MapPresentPages(bytes));
    ASSERT_NE(block, nullptr);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // This comes before the contents are read, since reading would itself bring the pages in.
    EXPECT_EQ(ResidentPages(block, bytes), bytes / page);
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char b) { return b == 0; }));
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[0] + block[bytes - 1], 3);
    UnmapPages(block, bytes);
}

TEST(PresentPages, ImpossibleSizeThrowsBadAlloc)
{
    // The 1 MiB margin keeps rounding up to a 4 KiB page from wrapping to a small size.
    EXPECT_THROW(MapPresentPages(~std::size_t{0} - (1 << 20)), std::bad_alloc);
}
