/*
 * Reads a compound document out of a byte source. Loading parses the header, collects the FAT
 * sectors and then reads the directory, in this order because each step needs the one before. A
 * stream is found by name among the root's children, its chain is followed through the FAT or, for
 * a small stream, the mini FAT, and its bytes are copied from the sectors of that chain. The
 * chains of the mini FAT and the mini stream are worked out on first use and kept until the next
 * load. A chain that leaves the file or loops fails with STG_E_DOCFILECORRUPT.
 */
#include "platform/storage/compound/CompoundFile.h"

#include <algorithm>
#include <array>

#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

constexpr std::uint32_t RootEntry = 0;

} // namespace

CompoundFile::CompoundFile(std::unique_ptr<ByteSource> source, bool writable)
    : source_(std::move(source)), writable_(writable)
{
    Load();
}

// Drops everything derived from earlier bytes, the two cached chains and the plan included, so
// nothing stale outlives a second load.
void CompoundFile::Load()
{
    std::array<std::uint8_t, HeaderBytes> bytes{};
    source_->Read(0, bytes);
    header_ = CompoundHeader::Parse(bytes);
    // The source fills a short read with zeros, so a cut-off header can get through Parse; the
    // file's real size decides here.
    if (source_->Size() < HeaderBytes) {
        Fail(STG_E_INVALIDHEADER);
    }
    sectors_ = std::make_unique<SectorStore>(*source_, header_.SectorSize());
    fatSectors_.clear();
    difatSectors_.clear();
    miniStreamChain_.reset();
    miniFatChain_.reset();
    plan_.reset();
    headerDirty_ = false;
    LoadFatSectors();
    LoadDirectory();
}

void CompoundFile::LoadFatSectors()
{
    const std::uint32_t count = header_.numFatSectors;
    // Bounds the count from the header before anything is collected by it, since each FAT sector
    // is a sector of the file.
    if (count > sectors_->Count()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    for (std::uint32_t i = 0; i < count && i < HeaderDifatEntries; ++i) {
        fatSectors_.push_back(header_.difat[i]);
    }
    // The last entry of a DIFAT sector links to the next one. A 512-byte sector has 128 entries:
    // 127 FAT sector numbers and the link at byte 508.
    const std::uint32_t perDifat = header_.EntriesPerSector() - 1;
    std::uint32_t next = header_.firstDifatSector;
    while (fatSectors_.size() < count) {
        // While FAT sectors are still owed, an end mark is an error too; it fails the first test,
        // being larger than the sector count.
        if (next >= sectors_->Count() || difatSectors_.size() >= sectors_->Count()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        difatSectors_.push_back(next);
        const auto sector = sectors_->Sector(next);
        for (std::uint32_t j = 0; j < perDifat && fatSectors_.size() < count; ++j) {
            fatSectors_.push_back(ReadU32(sector, 4 * j));
        }
        next = ReadU32(sector, 4 * perDifat);
    }
    // Checked once here, so Fat can use these numbers without a test of its own.
    for (std::uint32_t sector : fatSectors_) {
        if (sector >= sectors_->Count()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
    }
}

void CompoundFile::LoadDirectory()
{
    // Follows the FAT, so LoadFatSectors must have run. Refusing an empty chain ensures that the
    // root entry below exists.
    directoryChain_ = Chain(header_.firstDirSector);
    if (directoryChain_.empty()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    entries_.clear();
    const auto perSector = static_cast<std::uint32_t>(header_.SectorSize() / DirectoryEntryBytes);
    entries_.reserve(directoryChain_.size() * perSector);
    sectors_->Preload(directoryChain_);
    for (std::uint32_t sector : directoryChain_) {
        const auto bytes = sectors_->Sector(sector);
        for (std::uint32_t i = 0; i < perSector; ++i) {
            entries_.push_back(DirectoryEntry::Parse(
                bytes.subspan(i * DirectoryEntryBytes).first<DirectoryEntryBytes>(), header_.majorVersion));
        }
    }
    if (entries_[RootEntry].type != EntryType::Root) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    // Called for its checks alone; the list is dropped. Later code may then index entries_ by the
    // links of the tree.
    TreeEntries();
}

// Every entry of the tree is reached once: no link outside the directory, to an unused entry,
// or back into the tree.
std::vector<std::uint32_t> CompoundFile::TreeEntries() const
{
    std::vector<std::uint32_t> reached;
    std::vector<bool> seen(entries_.size(), false);
    // A list of pending entries takes the place of recursion, whose depth the file would decide.
    std::vector<std::uint32_t> pending{RootEntry};
    seen[RootEntry] = true;
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        reached.push_back(index);
        const DirectoryEntry& entry = entries_[index];
        std::array<std::uint32_t, 3> links{entry.child, NOSTREAM, NOSTREAM};
        // The root has no siblings to follow, and a child link counts only in a storage, so one
        // left in a stream entry is ignored.
        if (index != RootEntry) {
            links = {entry.left, entry.right, entry.type == EntryType::Storage ? entry.child : NOSTREAM};
        }
        for (std::uint32_t link : links) {
            if (link == NOSTREAM) {
                continue;
            }
            // The range test must come first, as the others index by the link.
            if (link >= entries_.size() || seen[link] || !entries_[link].InUse()
                || entries_[link].type == EntryType::Root) {
                Fail(STG_E_DOCFILECORRUPT);
            }
            seen[link] = true;
            pending.push_back(link);
        }
    }
    return reached;
}

// Finds the entry that names the sector after this one. With 128 entries per sector, sector 300 is
// entry 44 of the third FAT sector, at byte 176.
std::uint32_t CompoundFile::Fat(std::uint32_t sector)
{
    const std::uint32_t perSector = header_.EntriesPerSector();
    if (sector / perSector >= fatSectors_.size()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    return ReadU32(sectors_->Sector(fatSectors_[sector / perSector]), 4 * (sector % perSector));
}

// Works as Fat does, but the sectors of the mini FAT are themselves found through a chain in the
// FAT.
std::uint32_t CompoundFile::MiniFat(std::uint32_t miniSector)
{
    const std::uint32_t perSector = header_.EntriesPerSector();
    const auto& chain = MiniFatChain();
    if (miniSector / perSector >= chain.size()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    return ReadU32(sectors_->Sector(chain[miniSector / perSector]), 4 * (miniSector % perSector));
}

// A chain longer than the file has sectors must come back on itself.
std::vector<std::uint32_t> CompoundFile::Chain(std::uint32_t start)
{
    std::vector<std::uint32_t> chain;
    for (std::uint32_t sector = start; sector != ENDOFCHAIN; sector = Fat(sector)) {
        // The marks for free and special sectors are larger than any sector count, so the first
        // test refuses them within a chain.
        if (sector >= sectors_->Count() || chain.size() >= sectors_->Count()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        chain.push_back(sector);
    }
    return chain;
}

// Bounded by the mini sectors that the mini stream holds, not by the sectors of the file.
std::vector<std::uint32_t> CompoundFile::MiniChain(std::uint32_t start)
{
    const std::uint32_t count = MiniSectorCount();
    std::vector<std::uint32_t> chain;
    for (std::uint32_t sector = start; sector != ENDOFCHAIN; sector = MiniFat(sector)) {
        if (sector >= count || chain.size() >= count) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        chain.push_back(sector);
    }
    return chain;
}

const std::vector<std::uint32_t>& CompoundFile::MiniFatChain()
{
    if (!miniFatChain_) {
        // Without mini FAT sectors the start number in the header is not looked at.
        miniFatChain_ =
            header_.numMiniFatSectors == 0 ? std::vector<std::uint32_t>{} : Chain(header_.firstMiniFatSector);
    }
    return *miniFatChain_;
}

const std::vector<std::uint32_t>& CompoundFile::MiniStreamChain()
{
    if (!miniStreamChain_) {
        const DirectoryEntry& root = entries_[RootEntry];
        auto chain = root.size == 0 ? std::vector<std::uint32_t>{} : Chain(root.startSector);
        // The chain must hold the whole size: 3 sectors of 512 bytes are enough for 1500 bytes, 2
        // are not. It is cached only after this test, so a refused chain is not kept.
        if (chain.size() * std::uint64_t{header_.SectorSize()} < root.size) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        miniStreamChain_ = std::move(chain);
    }
    return *miniStreamChain_;
}

// The root's size is checked against its chain first, so a loop in a mini chain is found within
// as many steps as the file has room for mini sectors.
std::uint32_t CompoundFile::MiniSectorCount()
{
    // Called for its size check; the chain itself is not needed here.
    MiniStreamChain();
    // Rounds up, so a last, partly filled mini sector counts: 100 bytes make 2 of 64.
    const std::uint64_t count = (entries_[RootEntry].size + MiniSectorSize - 1) / MiniSectorSize;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, MAXREGSECT));
}

// The cutoff itself is already outside: with 4096, a stream of 4095 bytes lies in the mini stream
// and one of 4096 in sectors of its own. The root never does, as its chain is the mini stream.
bool CompoundFile::InMiniStream(const DirectoryEntry& entry) const
{
    return entry.type == EntryType::Stream && entry.size < header_.miniStreamCutoff;
}

// An empty entry has no chain, whatever its start number says. A chain may be longer than the size
// needs, but not shorter.
std::vector<std::uint32_t> CompoundFile::ChainOf(const DirectoryEntry& entry)
{
    if (entry.size == 0) {
        return {};
    }
    const bool mini = InMiniStream(entry);
    auto chain = mini ? MiniChain(entry.startSector) : Chain(entry.startSector);
    const std::uint64_t unit = mini ? MiniSectorSize : header_.SectorSize();
    if (chain.size() * unit < entry.size) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    return chain;
}

// Mini sector 10 starts at byte 640 of the mini stream; with 512-byte sectors that is byte 128 of
// the second sector in its chain.
std::span<const std::uint8_t> CompoundFile::MiniSector(std::uint32_t miniSector)
{
    const auto& chain = MiniStreamChain();
    const std::uint64_t offset = std::uint64_t{miniSector} * MiniSectorSize;
    const std::uint32_t sectorSize = header_.SectorSize();
    if (offset / sectorSize >= chain.size()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    return sectors_->Sector(chain[offset / sectorSize]).subspan(offset % sectorSize, MiniSectorSize);
}

// Walks the sibling tree in order: down the left links, then the entry, then its right side. Only
// direct children are listed, not what lies inside a child storage.
std::vector<std::uint32_t> CompoundFile::Children(std::uint32_t storage) const
{
    std::vector<std::uint32_t> inOrder;
    std::vector<std::uint32_t> pending;
    std::uint32_t node = entries_[storage].child;
    // The size limits here and below end the walk even if the links were to loop.
    while ((node != NOSTREAM || !pending.empty()) && inOrder.size() <= entries_.size()) {
        while (node != NOSTREAM && node < entries_.size() && pending.size() <= entries_.size()) {
            pending.push_back(node);
            node = entries_[node].left;
        }
        if (pending.empty()) {
            break;
        }
        node = pending.back();
        pending.pop_back();
        inOrder.push_back(node);
        node = entries_[node].right;
    }
    return inOrder;
}

// Compares every child of the root and does not steer by the order of names, so an unsorted tree
// hides no entry.
std::optional<std::uint32_t> CompoundFile::FindChild(std::u16string_view name) const
{
    for (std::uint32_t index : Children(RootEntry)) {
        if (SameEntryName(entries_[index].name, name)) {
            return index;
        }
    }
    return std::nullopt;
}

std::vector<std::u16string> CompoundFile::StreamNames() const
{
    std::vector<std::u16string> names;
    for (std::uint32_t index : Children(RootEntry)) {
        if (entries_[index].type == EntryType::Stream) {
            names.push_back(entries_[index].name);
        }
    }
    return names;
}

std::optional<CompoundFile::StreamReader> CompoundFile::OpenStream(std::u16string_view name)
{
    const auto index = FindChild(name);
    if (!index || entries_[*index].type != EntryType::Stream) {
        return std::nullopt;
    }
    const DirectoryEntry& entry = entries_[*index];
    // The size fits the chain, so it fits the file.
    return StreamReader(*this, ChainOf(entry), InMiniStream(entry), entry.size);
}

// A missing stream gives no value, while an empty one gives an empty vector.
std::optional<std::vector<std::uint8_t>> CompoundFile::ReadStream(std::u16string_view name)
{
    auto reader = OpenStream(name);
    if (!reader) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(reader->Size()));
    reader->Read(0, data);
    return data;
}

void CompoundFile::StreamReader::Read(std::uint64_t offset, std::span<std::uint8_t> out)
{
    // Written without adding offset and length, a sum that could wrap and pass the test.
    if (offset > size_ || out.size() > size_ - offset) {
        Fail(STG_E_INVALIDPARAMETER);
    }
    // An empty stream reads nothing, not even the mini stream's chain.
    if (out.empty()) {
        return;
    }
    const std::uint64_t unit = mini_ ? MiniSectorSize : file_.header_.SectorSize();
    // Whole units before the offset are passed over: offset 200 in mini sectors of 64 bytes starts
    // at the fourth, 8 bytes in.
    const auto chain = std::span<const std::uint32_t>(chain_).subspan(static_cast<std::size_t>(offset / unit));
    auto skip = static_cast<std::size_t>(offset % unit);
    if (!mini_) {
        file_.sectors_->Copy(chain, out, skip);
        return;
    }
    // Only the mini sectors this read touches are loaded ahead: 8 skipped and 100 wanted bytes
    // round up to 2.
    file_.PreloadMiniSectors(chain.first(std::min<std::size_t>(chain.size(), (skip + out.size() + unit - 1) / unit)));
    for (std::uint32_t sector : chain) {
        if (out.empty()) {
            break;
        }
        const auto bytes = file_.MiniSector(sector).subspan(skip);
        const std::size_t take = std::min(bytes.size(), out.size());
        std::copy_n(bytes.begin(), take, out.begin());
        out = out.subspan(take);
        // Only the first mini sector is entered partway; the later ones are read from their start.
        skip = 0;
    }
}

// The sectors of the mini stream that hold the mini sectors, read together where they lie side
// by side.
void CompoundFile::PreloadMiniSectors(std::span<const std::uint32_t> miniSectors)
{
    const auto& container = MiniStreamChain();
    const std::uint32_t perSector = header_.SectorSize() / MiniSectorSize;
    std::vector<std::uint32_t> holding;
    holding.reserve(miniSectors.size());
    for (std::uint32_t miniSector : miniSectors) {
        const std::uint32_t at = miniSector / perSector;
        if (at >= container.size()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        // Neighbouring mini sectors often share a sector: with 8 to a sector, mini sectors 3, 4
        // and 9 need only the first two of the chain. Only repeats in a row are dropped.
        if (holding.empty() || holding.back() != container[at]) {
            holding.push_back(container[at]);
        }
    }
    sectors_->Preload(holding);
}

} // namespace platform::storage
