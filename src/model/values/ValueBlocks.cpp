/*
 * Keeps the mapped blocks sorted by address and finds which of them are entirely free. A FreeTally
 * built on the list sums free cells per block, Settle turns the sums into marks, and Release
 * unmaps the marked blocks. Sums and marks go by index into the list, so its lock has to stay held
 * from building the tally until Release returns.
 */
#include "model/values/ValueBlocks.h"

#include "platform/memory/PresentPages.h"

#include <algorithm>
#include <functional>

namespace valuepool {

void BlockList::Add(char* base, std::size_t bytes)
{
    const std::lock_guard<std::mutex> hold(lock_);
    const auto at = std::upper_bound(blocks_.begin(), blocks_.end(), base,
                                     [](const char* address, const Block& block) { return address < block.base; });
    blocks_.insert(at, Block{base, bytes});
}

// Closes the gaps in place: `kept` never passes `i`, so no unread block is overwritten. With marks
// {false, true, false} the third block moves to index 1 and the list shrinks to two.
std::size_t BlockList::Release(const std::vector<bool>& released)
{
    std::size_t bytes = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (released[i]) {
            platform::memory::UnmapPages(blocks_[i].base, blocks_[i].bytes);
            bytes += blocks_[i].bytes;
        } else {
            blocks_[kept++] = blocks_[i];
        }
    }
    blocks_.resize(kept);
    return bytes;
}

BlockList& TheBlocks()
{
    static BlockList* blocks = new BlockList;
    return *blocks;
}

FreeTally::FreeTally(const std::vector<Block>& blocks)
    : blocks_(blocks), free_(blocks.size(), 0), released_(blocks.size(), false)
{}

// Tries the block of the last hit before the binary search. The size of the list stands for an
// address in no block, which Add skips and Released answers with false.
std::size_t FreeTally::Find(const void* memory)
{
    const auto* address = static_cast<const char*>(memory);
    const auto within = [&](std::size_t i) {
        return std::greater_equal<>()(address, blocks_[i].base)
            && std::less<>()(address, blocks_[i].base + blocks_[i].bytes);
    };
    if (last_ < blocks_.size() && within(last_))
        return last_;
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), address,
                                        [](const char* a, const Block& b) { return std::less<>()(a, b.base); });
    if (after == blocks_.begin())
        return blocks_.size();
    const auto i = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    if (!within(i))
        return blocks_.size();
    return last_ = i;
}

void FreeTally::Add(const void* memory, std::size_t bytes)
{
    if (const std::size_t i = Find(memory); i < blocks_.size())
        free_[i] += bytes;
}

bool FreeTally::Settle()
{
    bool any = false;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        // The sum reaches the block's size only if each free cell is added exactly once.
        released_[i] = free_[i] == blocks_[i].bytes;
        any = any || released_[i];
    }
    return any;
}

bool FreeTally::Released(const void* memory)
{
    const std::size_t i = Find(memory);
    return i < blocks_.size() && released_[i];
}

} // namespace valuepool
