// Staging writes into a compound file: freeing and allocating sectors and mini sectors, growing
// the FAT (and the DIFAT), the mini FAT, the mini stream and the directory as needed.
#include <algorithm>

#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// Directory slot 0: its child link heads the tree of streams, and its start sector and size
// describe the mini stream.
constexpr std::uint32_t RootEntry = 0;

} // namespace

void CompoundFile::CheckUsable() const
{
    if (broken_) {
        Fail(STG_E_REVERTED);
    }
}

// Drops what is staged by loading the source again. The generation moves even when that fails, so
// readers do not keep what they read from the dropped stages. An exception from Load stops here
// and becomes broken_, which makes later writes and landings refuse.
void CompoundFile::Rollback() noexcept
{
    ++generation_;
    // EndTransaction clears transacted_ before calling this, so its own rollback does not mark the
    // next transaction as lost.
    transactionLost_ = transacted_;
    try {
        Load();
    } catch (...) {
        broken_ = true;
    }
}

void CompoundFile::Claim(std::vector<std::uint8_t>& owned, std::span<const std::uint32_t> sectors)
{
    for (std::uint32_t sector : sectors) {
        // The range test comes first, so a sector number past the map fails as damage instead of
        // indexing outside it.
        if (sector >= owned.size() || owned[sector] != 0) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        owned[sector] = 1;
    }
}

// Built at the first write and kept for later ones; allocating and freeing update it from then on.
CompoundFile::WritePlan& CompoundFile::Plan()
{
    if (plan_) {
        return *plan_;
    }
    // Filled in a local and moved into plan_ only after every claim has passed, so a damaged file
    // leaves no half-built plan for the next call to return.
    auto plan = std::make_unique<WritePlan>();
    plan->owned.assign(sectors_->Count(), 0);
    Claim(plan->owned, fatSectors_);
    Claim(plan->owned, difatSectors_);
    Claim(plan->owned, directoryChain_);
    // The allocators and setters dereference miniFatChain_ and miniStreamChain_ without a check,
    // so both must be loaded before any of them runs.
    Claim(plan->owned, MiniFatChain());
    Claim(plan->owned, MiniStreamChain());
    plan->miniOwned.assign(MiniSectorCount(), 0);
    for (std::uint32_t index : TreeEntries()) {
        const DirectoryEntry& entry = entries_[index];
        if (entry.type == EntryType::Stream) {
            // Sectors and mini sectors are numbered separately: sector 5 and mini sector 5 are
            // different places, hence the two maps.
            Claim(InMiniStream(entry) ? plan->miniOwned : plan->owned, ChainOf(entry));
        }
    }
    plan_ = std::move(plan);
    return *plan_;
}

// With 512-byte sectors a FAT sector holds 128 entries, so sector 300 is entry 44 of
// fatSectors_[2], at byte 176. The FAT must already cover the sector, or at() throws.
void CompoundFile::SetFat(std::uint32_t sector, std::uint32_t value)
{
    const std::uint32_t perSector = header_.EntriesPerSector();
    WriteU32(sectors_->MutableSector(fatSectors_.at(sector / perSector)), 4 * (sector % perSector), value);
}

// Same arithmetic as SetFat, but the sector holding the entry is looked up in the mini FAT's own
// chain.
void CompoundFile::SetMiniFat(std::uint32_t miniSector, std::uint32_t value)
{
    const std::uint32_t perSector = header_.EntriesPerSector();
    WriteU32(sectors_->MutableSector(miniFatChain_->at(miniSector / perSector)), 4 * (miniSector % perSector), value);
}

std::span<std::uint8_t> CompoundFile::MutableMiniSector(std::uint32_t miniSector)
{
    // Multiplied in 64 bits, as a large mini sector number times 64 can exceed 32. With 512-byte
    // sectors, mini sector 10 starts at 640: byte 128 of the chain's second sector. Sector sizes
    // are multiples of 64, so a mini sector does not straddle two.
    const std::uint64_t offset = std::uint64_t{miniSector} * MiniSectorSize;
    const std::uint32_t sectorSize = header_.SectorSize();
    return sectors_->MutableSector(miniStreamChain_->at(offset / sectorSize))
        .subspan(offset % sectorSize, MiniSectorSize);
}

// Freed sectors first, then those the file marks free, then new ones at the end.
std::uint32_t CompoundFile::AllocateSector()
{
    WritePlan& plan = Plan();
    std::optional<std::uint32_t> found;
    if (!plan.freed.empty()) {
        found = *plan.freed.begin();
        plan.freed.erase(plan.freed.begin());
    }
    // The cursor only moves forward, so a run of allocations scans the FAT once. Sectors freed
    // behind it are not missed, because they are handed out from plan.freed.
    while (!found && plan.cursor < sectors_->Count()) {
        const std::uint32_t sector = plan.cursor++;
        // A sector must be both unclaimed and marked free: a wrong FREESECT on a sector some chain
        // holds does not give it away. Sectors beyond the FAT's reach are skipped before Fat is
        // asked about them.
        if (plan.owned[sector] == 0 && sector / header_.EntriesPerSector() < fatSectors_.size()
            && Fat(sector) == FREESECT) {
            found = sector;
        }
    }
    if (!found) {
        return AppendSector();
    }
    plan.owned[*found] = 1;
    // The sector is handed out as a chain of one; the caller links it to a predecessor, and the
    // last one needs no further mark.
    SetFat(*found, ENDOFCHAIN);
    return *found;
}

// A sector at the end; the FAT grows first when it has no entry for it. The FAT's own new
// sectors are marked once the FAT covers them.
std::uint32_t CompoundFile::AppendSector()
{
    WritePlan& plan = Plan();
    const std::uint32_t sector = sectors_->Append();
    // The owner map grows with each appended sector, so sector numbers stay valid indexes into it.
    plan.owned.push_back(1);
    // A loop, because the added FAT and DIFAT sectors need entries too. With 128 entries per
    // sector and 128 sectors covered by one FAT sector, appending sector 128 adds FAT sector 129;
    // two FAT sectors then cover 256.
    while (fatSectors_.size() * std::uint64_t{header_.EntriesPerSector()} < sectors_->Count()) {
        AddFatSector();
    }
    for (const auto& [marked, value] : plan.pendingMarks) {
        SetFat(marked, value);
    }
    plan.pendingMarks.clear();
    SetFat(sector, ENDOFCHAIN);
    return sector;
}

void CompoundFile::AddFatSector()
{
    WritePlan& plan = Plan();
    const std::uint32_t sector = sectors_->Append();
    plan.owned.push_back(1);
    auto bytes = sectors_->MutableSector(sector);
    // All bits set makes every entry FREESECT, so the part of the new FAT sector beyond the file's
    // end reads as free.
    std::fill(bytes.begin(), bytes.end(), 0xFF);
    fatSectors_.push_back(sector);
    header_.numFatSectors = static_cast<std::uint32_t>(fatSectors_.size());
    headerDirty_ = true;
    // Its own entry may lie in a range the FAT does not cover yet, so the mark waits for
    // AppendSector's loop to finish.
    plan.pendingMarks.emplace_back(sector, FATSECT);
    AddDifatEntry(sector);
}

// Expects the new sector to be the last in fatSectors_ already, since its DIFAT position is taken
// from that size.
void CompoundFile::AddDifatEntry(std::uint32_t fatSector)
{
    const std::size_t position = fatSectors_.size() - 1;
    if (position < HeaderDifatEntries) {
        header_.difat[position] = fatSector;
        return;
    }
    // The last slot of a DIFAT sector links to the next one, leaving 127 of 128 at 512 bytes. FAT
    // position 236 is 127 past the header's 109 entries, so it goes to slot 0 of the second DIFAT
    // sector.
    const std::uint32_t perDifat = header_.EntriesPerSector() - 1;
    const std::size_t which = (position - HeaderDifatEntries) / perDifat;
    if (which >= difatSectors_.size()) {
        WritePlan& plan = Plan();
        // Appended directly, as AppendSector is what led here; its loop counts this sector when it
        // tests the FAT's coverage again.
        const std::uint32_t sector = sectors_->Append();
        plan.owned.push_back(1);
        auto bytes = sectors_->MutableSector(sector);
        std::fill(bytes.begin(), bytes.end(), 0xFF);
        WriteU32(bytes, 4 * perDifat, ENDOFCHAIN);
        if (difatSectors_.empty()) {
            header_.firstDifatSector = sector;
        } else {
            WriteU32(sectors_->MutableSector(difatSectors_.back()), 4 * perDifat, sector);
        }
        difatSectors_.push_back(sector);
        header_.numDifatSectors = static_cast<std::uint32_t>(difatSectors_.size());
        plan.pendingMarks.emplace_back(sector, DIFSECT);
    }
    WriteU32(sectors_->MutableSector(difatSectors_[which]), 4 * ((position - HeaderDifatEntries) % perDifat),
             fatSector);
}

std::uint32_t CompoundFile::AllocateMiniSector()
{
    WritePlan& plan = Plan();
    std::optional<std::uint32_t> found;
    if (!plan.miniFreed.empty()) {
        found = *plan.miniFreed.begin();
        plan.miniFreed.erase(plan.miniFreed.begin());
    }
    while (!found && plan.miniCursor < plan.miniOwned.size()) {
        const std::uint32_t sector = plan.miniCursor++;
        if (plan.miniOwned[sector] == 0 && sector / header_.EntriesPerSector() < miniFatChain_->size()
            && MiniFat(sector) == FREESECT) {
            found = sector;
        }
    }
    if (!found) {
        GrowMiniStream();
        // GrowMiniStream adds exactly one mini sector, unowned, at the end of the map; it is
        // claimed below like a reused one.
        found = static_cast<std::uint32_t>(plan.miniOwned.size() - 1);
    }
    plan.miniOwned[*found] = 1;
    SetMiniFat(*found, ENDOFCHAIN);
    return *found;
}

// One more mini sector at the end of the mini stream, with room in the root's chain and an
// entry in the mini FAT.
void CompoundFile::GrowMiniStream()
{
    WritePlan& plan = Plan();
    const std::uint32_t added = static_cast<std::uint32_t>(plan.miniOwned.size());
    const std::uint64_t newSize = (std::uint64_t{added} + 1) * MiniSectorSize;
    DirectoryEntry& root = entries_[RootEntry];
    // With 512-byte sectors, eight mini sectors fill one sector; the ninth makes newSize 576 and
    // needs another.
    if (miniStreamChain_->size() * std::uint64_t{header_.SectorSize()} < newSize) {
        const std::uint32_t sector = AllocateSector();
        if (miniStreamChain_->empty()) {
            root.startSector = sector;
        } else {
            SetFat(miniStreamChain_->back(), sector);
        }
        miniStreamChain_->push_back(sector);
    }
    // Entry number `added` must exist, so equality already calls for a new sector: 128 entries
    // serve mini sectors 0 to 127.
    if (miniFatChain_->size() * std::uint64_t{header_.EntriesPerSector()} <= added) {
        const std::uint32_t sector = AllocateSector();
        auto bytes = sectors_->MutableSector(sector);
        std::fill(bytes.begin(), bytes.end(), 0xFF);
        if (miniFatChain_->empty()) {
            header_.firstMiniFatSector = sector;
        } else {
            SetFat(miniFatChain_->back(), sector);
        }
        miniFatChain_->push_back(sector);
        header_.numMiniFatSectors = static_cast<std::uint32_t>(miniFatChain_->size());
        headerDirty_ = true;
    }
    root.size = newSize;
    StoreEntry(RootEntry);
    plan.miniOwned.push_back(0);
}

// Freed data is zeroed, so an old value does not linger in the file.
void CompoundFile::FreeChain(const DirectoryEntry& entry)
{
    WritePlan& plan = Plan();
    const bool mini = InMiniStream(entry);
    for (std::uint32_t sector : ChainOf(entry)) {
        if (mini) {
            SetMiniFat(sector, FREESECT);
            auto bytes = MutableMiniSector(sector);
            std::fill(bytes.begin(), bytes.end(), 0);
            plan.miniOwned[sector] = 0;
            plan.miniFreed.insert(sector);
        } else {
            SetFat(sector, FREESECT);
            auto bytes = sectors_->MutableSector(sector);
            std::fill(bytes.begin(), bytes.end(), 0);
            plan.owned[sector] = 0;
            plan.freed.insert(sector);
        }
    }
}

// Empty data allocates nothing and returns ENDOFCHAIN. In mini sectors, 130 bytes take three: 64,
// 64 and 2 bytes, the last followed by 62 zeros.
std::uint32_t CompoundFile::WriteChain(std::span<const std::uint8_t> data, bool mini)
{
    const std::size_t unit = mini ? MiniSectorSize : header_.SectorSize();
    std::uint32_t first = ENDOFCHAIN;
    std::uint32_t previous = ENDOFCHAIN;
    for (std::size_t at = 0; at < data.size(); at += unit) {
        const std::uint32_t sector = mini ? AllocateMiniSector() : AllocateSector();
        if (previous == ENDOFCHAIN) {
            first = sector;
        } else if (mini) {
            SetMiniFat(previous, sector);
        } else {
            SetFat(previous, sector);
        }
        auto bytes = mini ? MutableMiniSector(sector) : sectors_->MutableSector(sector);
        const auto chunk = data.subspan(at, std::min(unit, data.size() - at));
        // copy returns the end of what it wrote, so fill clears just the tail and nothing left
        // from earlier use stays behind the data.
        std::fill(std::copy(chunk.begin(), chunk.end(), bytes.begin()), bytes.end(), 0);
        previous = sector;
    }
    return first;
}

// Changes to entries_ reach the file only through this, so it follows every change of an entry. At
// 128 bytes an entry, a 512-byte sector holds four, and entry 6 is slot 2 of the second directory
// sector.
void CompoundFile::StoreEntry(std::uint32_t index)
{
    const auto perSector = static_cast<std::uint32_t>(header_.SectorSize() / DirectoryEntryBytes);
    const auto bytes = entries_[index].Serialize(header_.majorVersion);
    auto sector = sectors_->MutableSector(directoryChain_.at(index / perSector));
    std::copy(bytes.begin(), bytes.end(), sector.begin() + (index % perSector) * DirectoryEntryBytes);
}

void CompoundFile::GrowDirectory()
{
    const std::uint32_t sector = AllocateSector();
    SetFat(directoryChain_.back(), sector);
    // The chain is extended before the entries are stored, since StoreEntry looks their sector up
    // in it.
    directoryChain_.push_back(sector);
    const auto perSector = static_cast<std::uint32_t>(header_.SectorSize() / DirectoryEntryBytes);
    for (std::uint32_t i = 0; i < perSector; ++i) {
        entries_.push_back(DirectoryEntry::NewUnused());
        StoreEntry(static_cast<std::uint32_t>(entries_.size() - 1));
    }
    // Version 3 files keep no count of directory sectors, so the field is left as read.
    if (header_.majorVersion == 4) {
        header_.numDirSectors = static_cast<std::uint32_t>(directoryChain_.size());
    }
    headerDirty_ = true;
}

std::uint32_t CompoundFile::NewEntry(std::u16string_view name)
{
    auto unused =
        std::find_if(entries_.begin() + 1, entries_.end(), [](const DirectoryEntry& e) { return !e.InUse(); });
    // Taken before GrowDirectory, whose push_back can invalidate the iterator. When no slot is
    // unused, the index is the old size, which is the first slot that growing adds.
    std::size_t index = static_cast<std::size_t>(unused - entries_.begin());
    if (unused == entries_.end()) {
        GrowDirectory();
    }
    entries_[index] = DirectoryEntry::NewStream(name);
    StoreEntry(static_cast<std::uint32_t>(index));
    InsertChild(RootEntry, static_cast<std::uint32_t>(index));
    return static_cast<std::uint32_t>(index);
}

// The children keep the order they have (whatever the writer compared them by); the new one goes
// where a search by name finds it, and the whole set is laid out again as a balanced tree whose
// colours make it a valid red-black tree: black above the last level, red on an unfilled last one.
void CompoundFile::InsertChild(std::uint32_t storage, std::uint32_t entry)
{
    // The new entry is not linked to the root yet, so it is not among the children.
    std::vector<std::uint32_t> sorted = Children(storage);
    auto at = std::find_if(sorted.begin(), sorted.end(), [&](std::uint32_t other) {
        return CompareEntryNames(entries_[entry].name, entries_[other].name) < 0;
    });
    sorted.insert(at, entry);
    std::vector<std::size_t> depths(sorted.size(), 0);
    entries_[storage].child = BuildTree(sorted, 0, sorted.size(), 0, depths);
    const std::size_t deepest = *std::max_element(depths.begin(), depths.end());
    // A full tree of depth d has 2^(d+1) - 1 nodes. Three children fill depth 1 and are all black;
    // five reach depth 2, where seven would fit, so the two deepest are red.
    const bool perfect = sorted.size() == (std::size_t{1} << (deepest + 1)) - 1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        entries_[sorted[i]].color = (depths[i] == deepest && !perfect) ? EntryColor::Red : EntryColor::Black;
        // Each child is stored, not just the new one, since the rebuild can change links and
        // colours anywhere in the tree.
        StoreEntry(sorted[i]);
    }
    StoreEntry(storage);
}

// Links sorted[from, to) around its middle and returns the subtree's root, or NOSTREAM for an
// empty range. Halving keeps levels full except the deepest. depths is indexed by position in
// sorted, not by directory entry.
std::uint32_t CompoundFile::BuildTree(const std::vector<std::uint32_t>& sorted, std::size_t from, std::size_t to,
                                      std::size_t depth, std::vector<std::size_t>& depths)
{
    if (from >= to) {
        return NOSTREAM;
    }
    const std::size_t middle = from + (to - from) / 2;
    depths[middle] = depth;
    const std::uint32_t node = sorted[middle];
    entries_[node].left = BuildTree(sorted, from, middle, depth + 1, depths);
    entries_[node].right = BuildTree(sorted, middle + 1, to, depth + 1, depths);
    return node;
}

void CompoundFile::WriteStream(std::u16string_view name, std::span<const std::uint8_t> data)
{
    // Both refusals come before the try block, so they do not roll back what earlier writes
    // staged.
    CheckUsable();
    if (!writable_) {
        Fail(STG_E_ACCESSDENIED);
    }
    try {
        // Claims every chain before anything changes, so shared or looping sectors are found while
        // there is nothing to undo.
        Plan();
        std::uint32_t index = 0;
        if (auto found = FindChild(name)) {
            index = *found;
        } else {
            index = NewEntry(name);
        }
        if (entries_[index].type != EntryType::Stream) {
            Fail(STG_E_ACCESSDENIED);
        }
        // Freeing first lets the new contents reuse the old sectors, so a rewrite need not
        // lengthen the file.
        FreeChain(entries_[index]);
        const std::uint32_t start = WriteChain(data, data.size() < header_.miniStreamCutoff);
        entries_[index].startSector = start;
        entries_[index].size = data.size();
        StoreEntry(index);
    } catch (...) {
        Rollback();
        throw;
    }
}

StatusCode CompoundFile::Commit() noexcept
{
    if (transacted_) {
        // The staged contents are what every reader of the file sees from now on.
        ++generation_;
        return broken_ || transactionLost_ ? STG_E_REVERTED : S_OK;
    }
    return Land();
}

StatusCode CompoundFile::EndTransaction() noexcept
{
    // The flags are cleared before landing or rolling back, so the next transaction starts fresh
    // whatever the outcome. Writes staged after the failed one are dropped as well.
    const bool lost = transactionLost_;
    transacted_ = false;
    transactionLost_ = false;
    if (lost) {
        Rollback();
        return STG_E_REVERTED;
    }
    return Land();
}

StatusCode CompoundFile::Land() noexcept
{
    if (broken_) {
        return STG_E_REVERTED;
    }
    if (!sectors_->Dirty() && !headerDirty_) {
        return S_OK;
    }
    return Guarded([&] {
        std::vector<Patch> patches = sectors_->DirtyPatches();
        const auto header = header_.Serialize();
        // The header goes along with every landing, even when only sectors changed.
        patches.insert(patches.begin(), Patch{0, {header.begin(), header.end()}});
        std::uint64_t newSize = source_->Size();
        if (sectors_->Grown()) {
            // The header takes the first sector's place, hence the extra one: 10 sectors of 512
            // bytes need 5632. The maximum keeps the file from shrinking if it has bytes past its
            // last sector.
            newSize = std::max(newSize, (std::uint64_t{sectors_->Count()} + 1) * header_.SectorSize());
        }
        try {
            source_->Replace(patches, newSize);
        } catch (...) {
            Rollback();
            throw;
        }
        // Only after Replace has succeeded may the stages count as landed; the new raw header is
        // then the base for the next Serialize.
        sectors_->Committed();
        ++generation_;
        header_.raw = header;
        headerDirty_ = false;
        return S_OK;
    });
}

} // namespace platform::storage
