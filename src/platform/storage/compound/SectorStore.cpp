#include "platform/storage/compound/SectorStore.h"

#include <algorithm>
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
    const std::uint64_t count = (fileSize - sectorSize + sectorSize - 1) / sectorSize;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, MAXREGSECT));
}

} // namespace

SectorStore::SectorStore(ByteSource& source, std::uint32_t sectorSize)
    : source_(source), sectorSize_(sectorSize), storedCount_(SectorsIn(source.Size(), sectorSize)), count_(storedCount_)
{}

std::vector<std::uint8_t>& SectorStore::Load(std::uint32_t index)
{
    if (index >= count_) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    auto it = cache_.find(index);
    if (it != cache_.end()) {
        return it->second;
    }
    std::vector<std::uint8_t> bytes(sectorSize_);
    // The header takes the whole first sector, also in version 4 files.
    source_.Read((static_cast<std::uint64_t>(index) + 1) * sectorSize_, bytes);
    return cache_.emplace(index, std::move(bytes)).first->second;
}

std::span<const std::uint8_t> SectorStore::Sector(std::uint32_t index)
{
    return Load(index);
}

std::span<std::uint8_t> SectorStore::MutableSector(std::uint32_t index)
{
    auto& bytes = Load(index);
    dirty_.insert(index);
    return bytes;
}

std::uint32_t SectorStore::Append()
{
    if (count_ >= MAXREGSECT) {
        Fail(STG_E_MEDIUMFULL);
    }
    const std::uint32_t index = count_++;
    cache_[index] = std::vector<std::uint8_t>(sectorSize_, 0);
    dirty_.insert(index);
    return index;
}

std::vector<Patch> SectorStore::DirtyPatches() const
{
    std::vector<Patch> patches;
    for (std::uint32_t index : dirty_) {
        patches.push_back({(static_cast<std::uint64_t>(index) + 1) * sectorSize_, cache_.at(index)});
    }
    return patches;
}

void SectorStore::Committed()
{
    dirty_.clear();
    storedCount_ = count_;
}

void SectorStore::Discard()
{
    dirty_.clear();
    cache_.clear();
    count_ = storedCount_;
}

} // namespace platform::storage
