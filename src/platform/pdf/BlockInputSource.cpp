#include "platform/pdf/BlockInputSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::pdf {

namespace {

// A sound document's trailer, table and page tree mostly lie within a few blocks of this size; larger
// ones read far more than those take, and each helper of a walk keeps the memory of what it read.
constexpr qpdf_offset_t BlockSize = 16 * 1024;
// What one open document keeps read at most: qpdf's search through a damaged file goes front to
// back and would otherwise keep all of it.
constexpr std::size_t BlocksHeld = 32;

// Block buffers kept by each thread from the documents it read for the next ones: a walk reads
// thousands of PDFs, and a fresh buffer for each block costs the allocator a sweep of its
// small free chunks every time. Two serve most documents (the head and the tail); each helper of a
// walk keeps its own, so more would stay resident for the whole walk.
constexpr std::size_t SpareBlocksKept = 2;

std::vector<std::vector<char>>& SpareBlocks()
{
    thread_local std::vector<std::vector<char>> spare;
    return spare;
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

BlockInputSource::BlockInputSource(int fd, std::string name) : fd_(fd), name_(std::move(name))
{
    struct stat info {};
    if (::fstat(fd_.Get(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read " + name_);
    size_ = static_cast<qpdf_offset_t>(info.st_size);
    blocks_.reserve(BlocksHeld);
}

BlockInputSource::~BlockInputSource()
{
    std::vector<std::vector<char>>& spare = SpareBlocks();
    for (Block& block : blocks_)
        if (spare.size() < SpareBlocksKept && block.bytes.capacity() >= static_cast<std::size_t>(BlockSize))
            spare.push_back(std::move(block.bytes));
}

BlockInputSource::Block& BlockInputSource::FreeBlock()
{
    if (blocks_.size() < BlocksHeld) {
        Block& block = blocks_.emplace_back();
        if (std::vector<std::vector<char>>& spare = SpareBlocks(); !spare.empty()) {
            block.bytes = std::move(spare.back());
            spare.pop_back();
        }
        return block;
    }
    return *std::min_element(blocks_.begin(), blocks_.end(),
                             [](const Block& a, const Block& b) { return a.used < b.used; });
}

// The block that holds `offset`, which lies before the end of the file; read where it is not held.
const BlockInputSource::Block& BlockInputSource::BlockAt(qpdf_offset_t offset)
{
    const qpdf_offset_t start = offset - offset % BlockSize;
    ++reads_;
    for (Block& block : blocks_)
        if (block.start == start) {
            block.used = reads_;
            return block;
        }
    Block& block = FreeBlock();
    block.start = -1;
    // Room for a whole block, so that the buffer can serve a later document.
    block.bytes.reserve(static_cast<std::size_t>(BlockSize));
    block.bytes.resize(static_cast<std::size_t>(std::min(BlockSize, size_ - start)));
    std::size_t filled = 0;
    while (filled < block.bytes.size()) {
        const ssize_t got = ::pread(fd_.Get(), block.bytes.data() + filled, block.bytes.size() - filled,
                                    start + static_cast<qpdf_offset_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read " + name_);
        if (got == 0)
            break; // cut short since it was opened: its end is here now
        filled += static_cast<std::size_t>(got);
    }
    block.bytes.resize(filled);
    block.start = start;
    block.used = reads_;
    return block;
}

size_t BlockInputSource::read(char* buffer, size_t length)
{
    last_offset = position_;
    size_t done = 0;
    while (done < length && position_ < size_) {
        const Block& block = BlockAt(position_);
        const auto within = static_cast<std::size_t>(position_ - block.start);
        if (within >= block.bytes.size())
            break;
        const std::size_t count = std::min(length - done, block.bytes.size() - within);
        std::memcpy(buffer + done, block.bytes.data() + within, count);
        done += count;
        position_ += static_cast<qpdf_offset_t>(count);
    }
    return done;
}

// As qpdf's own sources do it: the offset of the first end of line from here, the position put
// past the run of line ends that begins there; the end of the file where there is none.
qpdf_offset_t BlockInputSource::findAndSkipNextEOL()
{
    while (position_ < size_) {
        const Block& block = BlockAt(position_);
        const auto within = static_cast<std::size_t>(position_ - block.start);
        if (within >= block.bytes.size())
            break;
        const auto begin = block.bytes.begin() + static_cast<std::ptrdiff_t>(within);
        const auto end = std::find_if(begin, block.bytes.end(), IsLineEnd);
        position_ += end - begin;
        if (end == block.bytes.end())
            continue;
        const qpdf_offset_t found = position_;
        char next = 0;
        ++position_;
        while (read(&next, 1) == 1)
            if (!IsLineEnd(next)) {
                unreadCh(next);
                break;
            }
        return found;
    }
    last_offset = position_;
    return position_;
}

std::string const& BlockInputSource::getName() const
{
    return name_;
}

qpdf_offset_t BlockInputSource::tell()
{
    return position_;
}

void BlockInputSource::seek(qpdf_offset_t offset, int whence)
{
    qpdf_offset_t from = 0;
    if (whence == SEEK_CUR)
        from = position_;
    else if (whence == SEEK_END)
        from = size_;
    else if (whence != SEEK_SET)
        throw std::logic_error("unknown seek origin in " + name_);
    if (offset < -from)
        throw std::runtime_error(name_ + ": seek before the beginning of the file");
    position_ = from + offset;
}

void BlockInputSource::rewind()
{
    position_ = 0;
}

void BlockInputSource::unreadCh(char)
{
    if (position_ > 0)
        --position_;
}

} // namespace platform::pdf
