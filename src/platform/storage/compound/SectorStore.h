// The sectors of a compound file as the reader and writer see them: read on first use, changed
// in memory, and handed out as patches when a write is committed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "platform/storage/compound/ByteSource.h"

namespace platform::storage {

class SectorStore {
public:
    SectorStore(ByteSource& source, std::uint32_t sectorSize);

    std::uint32_t SectorSize() const { return sectorSize_; }
    // Sectors that exist: those the file holds (a last, partial one included) and those appended.
    std::uint32_t Count() const { return count_; }
    bool Grown() const { return count_ > storedCount_; }

    // Throws STG_E_DOCFILECORRUPT for a sector the file does not have.
    std::span<const std::uint8_t> Sector(std::uint32_t index);
    std::span<std::uint8_t> MutableSector(std::uint32_t index);
    // A new zeroed sector at the end.
    std::uint32_t Append();

    bool Dirty() const { return !dirty_.empty(); }
    std::vector<Patch> DirtyPatches() const;
    // After a commit: what was changed is what the file holds now.
    void Committed();
    // After a failed commit: forget every change and every cached sector.
    void Discard();

private:
    std::vector<std::uint8_t>& Load(std::uint32_t index);

    ByteSource& source_;
    std::uint32_t sectorSize_;
    std::uint32_t storedCount_;
    std::uint32_t count_;
    std::map<std::uint32_t, std::vector<std::uint8_t>> cache_;
    std::set<std::uint32_t> dirty_;
};

} // namespace platform::storage
