// The sectors of a compound file as the reader and writer see them: read on first use, changed
// in memory, and handed out as patches when a write is committed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
    // Reads the sectors not held yet, each run of neighbours at once, so that Sector finds them.
    void Preload(std::span<const std::uint32_t> indices);
    // The bytes of the sectors in their order, as Sector gives them, from byte `skip` of the first
    // on, as far as `out` goes. A run of neighbours not held is read straight into `out` at once
    // and not kept: a stream read once costs neither a copy of each sector nor a read of its own.
    void Copy(std::span<const std::uint32_t> indices, std::span<std::uint8_t> out, std::size_t skip = 0);

    bool Dirty() const { return !dirty_.empty(); }
    std::vector<Patch> DirtyPatches() const;
    // After a commit: what was changed is what the file holds now.
    void Committed();
    // After a failed commit: forget every change and every cached sector.
    void Discard();

private:
    std::uint8_t* Load(std::uint32_t index);
    // Sectors not held from `first` on, up to `most`, that lie side by side.
    std::uint32_t UnheldRun(std::span<const std::uint32_t> indices, std::size_t from, std::size_t most) const;
    std::uint64_t OffsetOf(std::uint32_t index) const;
    void CheckExists(std::uint32_t index) const;

    ByteSource& source_;
    std::uint32_t sectorSize_;
    std::uint32_t storedCount_;
    std::uint32_t count_;
    // Sectors are kept in blocks, one for each run read at once; a block never moves, so what
    // Sector hands out stays valid while the store holds the sector.
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::map<std::uint32_t, std::uint8_t*> cache_;
    std::set<std::uint32_t> dirty_;
};

} // namespace platform::storage
