// The blocks the value pool took from the system, and the count of their free bytes that says
// which of them no value occupies: those go back when a result closes.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace valuepool {

struct Block {
    char* base;
    std::size_t bytes;
};

// Every block held, by address. Never destroyed, as the pool's other statics.
class BlockList {
public:
    void Add(char* base, std::size_t bytes);
    std::mutex& Lock() { return lock_; }
    // With Lock() held.
    const std::vector<Block>& Blocks() const { return blocks_; }
    // Unmaps the blocks `released` marks and returns their bytes; with Lock() held.
    std::size_t Release(const std::vector<bool>& released);

private:
    std::mutex lock_;
    std::vector<Block> blocks_;
};

BlockList& TheBlocks();

// The free bytes found in each block while every list of free cells is walked; a block whose free
// bytes are all of it holds no value.
class FreeTally {
public:
    explicit FreeTally(const std::vector<Block>& blocks);

    void Add(const void* memory, std::size_t bytes);
    // Marks the wholly free blocks; false when there are none.
    bool Settle();
    bool Released(const void* memory);
    const std::vector<bool>& ReleasedBlocks() const { return released_; }

private:
    std::size_t Find(const void* memory);

    const std::vector<Block>& blocks_;
    std::vector<std::size_t> free_;
    std::vector<bool> released_;
    std::size_t last_ = 0; // cells of one list mostly lie in the block of the one before
};

} // namespace valuepool
