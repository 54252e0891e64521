/*
 * Keeps the sectors of a compound file in memory between the byte source and the code that reads
 * or changes them. Load and Preload fill the cache, MutableSector and Append mark sectors dirty,
 * and DirtyPatches copies the dirty ones out for writing. Afterwards the caller reports the
 * outcome: Committed accepts the new state, Discard returns to the stored one. Each dirty sector
 * is also in the cache, which DirtyPatches and Copy rely on.
 */
#include "platform/storage/compound/SectorStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/storage/compound/CompoundHeader.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

std::uint32_t SectorsIn(std::uint64_t fileSize, std::uint32_t sectorSize)
{
    if (fileSize <= sectorSize) {
        return 0;
    }
    // Leaves out the header's sector and rounds up, so a partial last sector counts: 1300 bytes
    // with 512-byte sectors give 2. The early return above keeps the subtraction from wrapping.
    const std::uint64_t count = (fileSize - sectorSize + sectorSize - 1) / sectorSize;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, MAXREGSECT));
}

} // namespace

SectorStore::SectorStore(ByteSource& source, std::uint32_t sectorSize)
    : source_(source), sectorSize_(sectorSize), storedCount_(SectorsIn(source.Size(), sectorSize)), count_(storedCount_)
{}

// The header takes the whole first sector, also in version 4 files.
std::uint64_t SectorStore::OffsetOf(std::uint32_t index) const
{
    return (static_cast<std::uint64_t>(index) + 1) * sectorSize_;
}

void SectorStore::CheckExists(std::uint32_t index) const
{
    if (index >= count_) {
        Fail(STG_E_DOCFILECORRUPT);
    }
}

std::uint8_t* SectorStore::Load(std::uint32_t index)
{
    CheckExists(index);
    auto it = cache_.find(index);
    if (it != cache_.end()) {
        return it->second;
    }
    auto block = std::make_unique_for_overwrite<std::uint8_t[]>(sectorSize_);
    // The read comes before the cache entry, so a read that throws leaves no half-filled sector to
    // be found later.
    source_.Read(OffsetOf(index), std::span(block.get(), sectorSize_));
    std::uint8_t* bytes = blocks_.emplace_back(std::move(block)).get();
    cache_.emplace(index, bytes);
    return bytes;
}

std::span<const std::uint8_t> SectorStore::Sector(std::uint32_t index)
{
    return {Load(index), sectorSize_};
}

std::span<std::uint8_t> SectorStore::MutableSector(std::uint32_t index)
{
    std::uint8_t* bytes = Load(index);
    // The whole sector counts as changed from here on, even if the caller writes nothing to it.
    dirty_.insert(index);
    return {bytes, sectorSize_};
}

std::uint32_t SectorStore::Append()
{
    if (count_ >= MAXREGSECT) {
        Fail(STG_E_MEDIUMFULL);
    }
    const std::uint32_t index = count_++;
    cache_[index] = blocks_.emplace_back(std::make_unique<std::uint8_t[]>(sectorSize_)).get();
    // Marked at once, so that the zeroed sector becomes a patch even if nobody writes to it.
    dirty_.insert(index);
    return index;
}

// The caller must know that the first sector is not held, as it is counted unchecked. With 7, 8,
// 9, 12 and none held, the run from 7 is 3.
std::uint32_t SectorStore::UnheldRun(std::span<const std::uint32_t> indices, std::size_t from, std::size_t most) const
{
    const std::uint32_t first = indices[from];
    std::uint32_t run = 1;
    while (run < most && from + run < indices.size() && indices[from + run] == first + run && first + run < count_
           && !cache_.contains(first + run)) {
        ++run;
    }
    return run;
}

void SectorStore::Preload(std::span<const std::uint32_t> indices)
{
    std::vector<std::uint32_t> wanted;
    for (std::uint32_t index : indices) {
        CheckExists(index);
        if (!cache_.contains(index)) {
            wanted.push_back(index);
        }
    }
    // Sorting brings neighbours together whatever order was asked for: 9, 4, 5, 9 becomes 4, 5, 9
    // and takes two reads.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (std::size_t at = 0; at < wanted.size();) {
        const std::uint32_t run = UnheldRun(wanted, at, wanted.size());
        const std::size_t bytes = std::size_t{run} * sectorSize_;
        auto block = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
        source_.Read(OffsetOf(wanted[at]), std::span(block.get(), bytes));
        for (std::uint32_t i = 0; i < run; ++i) {
            cache_.emplace(wanted[at] + i, block.get() + std::size_t{i} * sectorSize_);
        }
        blocks_.push_back(std::move(block));
        at += run;
    }
}

// skip must be less than the sector size and applies only to the first sector. If the sectors run
// out before out is full, the rest of out is left untouched.
void SectorStore::Copy(std::span<const std::uint32_t> indices, std::span<std::uint8_t> out, std::size_t skip)
{
    for (std::size_t at = 0; at < indices.size() && !out.empty(); skip = 0) {
        const std::uint32_t index = indices[at];
        CheckExists(index);
        std::size_t take = std::min<std::size_t>(sectorSize_ - skip, out.size());
        // A held sector must come from memory, since it may have changes the source does not have
        // yet.
        if (auto held = cache_.find(index); held != cache_.end()) {
            std::memcpy(out.data(), held->second + skip, take);
            ++at;
        } else {
            // With 512-byte sectors, skip 100 and 1000 bytes wanted, this gives 3. A full run of 3
            // offers 1436 bytes, of which 1000 are taken.
            const std::size_t sectorsLeft = (skip + out.size() + sectorSize_ - 1) / sectorSize_;
            const std::uint32_t run = UnheldRun(indices, at, sectorsLeft);
            take = std::min<std::size_t>(std::size_t{run} * sectorSize_ - skip, out.size());
            source_.Read(OffsetOf(index) + skip, out.first(take));
            at += run;
        }
        out = out.subspan(take);
    }
}

std::vector<Patch> SectorStore::DirtyPatches() const
{
    std::vector<Patch> patches;
    for (std::uint32_t index : dirty_) {
        const std::uint8_t* bytes = cache_.at(index);
        patches.push_back({OffsetOf(index), std::vector<std::uint8_t>(bytes, bytes + sectorSize_)});
    }
    return patches;
}

void SectorStore::Committed()
{
    dirty_.clear();
    storedCount_ = count_;
}

// Changes are made in place, so the old bytes can only come from the source again. Spans handed
// out earlier are invalid after this.
void SectorStore::Discard()
{
    dirty_.clear();
    cache_.clear();
    blocks_.clear();
    count_ = storedCount_;
}

} // namespace platform::storage
