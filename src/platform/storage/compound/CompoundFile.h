// A compound file: the header, the FAT reached through the DIFAT, the directory, the mini FAT
// and the mini stream. Opening reads the header, the DIFAT and the directory; a stream is read
// only when asked for. Every chain is checked as it is walked: a sector outside the file, a chain
// that loops or runs short of its stream's size gives STG_E_DOCFILECORRUPT, never a crash or hang.
//
// Writes are staged in memory and land with Commit, which replaces the file as a whole (see
// ByteSource): sectors of the other streams are never touched, so they stay byte-equal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/compound/ByteSource.h"
#include "platform/storage/compound/CompoundHeader.h"
#include "platform/storage/compound/DirectoryEntry.h"
#include "platform/storage/compound/SectorStore.h"
#include "platform/storage/StorageStatus.h"

namespace platform::storage {

class CompoundFile {
public:
    // A stream below the root, read in pieces where only some of a large stream is needed. It
    // reads the file as it was when it was opened; the file must outlive it.
    class StreamReader {
    public:
        std::uint64_t Size() const { return size_; }
        // Fills `out` from the stream's byte `offset` on; throws on damage or past the stream's end.
        void Read(std::uint64_t offset, std::span<std::uint8_t> out);

    private:
        friend class CompoundFile;
        StreamReader(CompoundFile& file, std::vector<std::uint32_t> chain, bool mini, std::uint64_t size)
            : file_(file), chain_(std::move(chain)), mini_(mini), size_(size)
        {}

        CompoundFile& file_;
        std::vector<std::uint32_t> chain_;
        bool mini_;
        std::uint64_t size_;
    };

    // Throws the storage code when the source is no compound file or a damaged one.
    CompoundFile(std::unique_ptr<ByteSource> source, bool writable);

    bool Writable() const { return writable_; }

    // The names of the streams directly below the root, in the directory's order.
    std::vector<std::u16string> StreamNames() const;
    // A stream directly below the root; none when there is no such stream. Throws on damage.
    std::optional<std::vector<std::uint8_t>> ReadStream(std::u16string_view name);
    // The same stream, to be read in pieces; none when there is no such stream. Throws on damage.
    std::optional<StreamReader> OpenStream(std::u16string_view name);
    // Stages the new contents of a stream below the root, making the stream when it is absent.
    // Throws on damage; then nothing is staged.
    void WriteStream(std::u16string_view name, std::span<const std::uint8_t> data);
    // Lands what is staged. On failure nothing has changed, in the file or here. In a transaction
    // it only keeps the stages for the transaction's end.
    StatusCode Commit() noexcept;
    // From now on writes are staged until EndTransaction, so that every change of a run lands in
    // one replacement of the file, or none does.
    void BeginTransaction() { transacted_ = true; }
    // Lands every stage of the transaction at once; a transaction in which a write failed lands
    // nothing (STG_E_REVERTED), so the file never holds a part of it.
    StatusCode EndTransaction() noexcept;
    // Changes whenever the file's contents may have changed, so readers know to read again.
    std::uint64_t Generation() const { return generation_; }

private:
    // What a write needs to know before it moves a sector: which sectors the file's chains hold
    // (a sector held twice refuses the write, since writing it would change another stream) and
    // where free ones are.
    struct WritePlan {
        std::vector<std::uint8_t> owned;
        std::vector<std::uint8_t> miniOwned;
        std::set<std::uint32_t> freed;
        std::set<std::uint32_t> miniFreed;
        std::uint32_t cursor = 0;
        std::uint32_t miniCursor = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pendingMarks; // FAT entries to set
    };

    // Reading (CompoundFile.cpp)
    void Load();
    void LoadFatSectors();
    void LoadDirectory();
    std::vector<std::uint32_t> TreeEntries() const;
    std::uint32_t Fat(std::uint32_t sector);
    std::uint32_t MiniFat(std::uint32_t miniSector);
    std::vector<std::uint32_t> Chain(std::uint32_t start);
    std::vector<std::uint32_t> MiniChain(std::uint32_t start);
    const std::vector<std::uint32_t>& MiniStreamChain();
    const std::vector<std::uint32_t>& MiniFatChain();
    std::uint32_t MiniSectorCount();
    bool InMiniStream(const DirectoryEntry& entry) const;
    std::vector<std::uint32_t> ChainOf(const DirectoryEntry& entry);
    std::span<const std::uint8_t> MiniSector(std::uint32_t miniSector);
    void PreloadMiniSectors(std::span<const std::uint32_t> miniSectors);
    std::vector<std::uint32_t> Children(std::uint32_t storage) const;
    std::optional<std::uint32_t> FindChild(std::u16string_view name) const;

    // Writing (CompoundFileWriter.cpp)
    WritePlan& Plan();
    void Rollback() noexcept;
    void CheckUsable() const;
    void Claim(std::vector<std::uint8_t>& owners, std::span<const std::uint32_t> sectors);
    void SetFat(std::uint32_t sector, std::uint32_t value);
    void SetMiniFat(std::uint32_t miniSector, std::uint32_t value);
    std::span<std::uint8_t> MutableMiniSector(std::uint32_t miniSector);
    std::uint32_t AllocateSector();
    std::uint32_t AppendSector();
    void AddFatSector();
    void AddDifatEntry(std::uint32_t fatSector);
    std::uint32_t AllocateMiniSector();
    void GrowMiniStream();
    void FreeChain(const DirectoryEntry& entry);
    std::uint32_t WriteChain(std::span<const std::uint8_t> data, bool mini);
    void StoreEntry(std::uint32_t index);
    std::uint32_t NewEntry(std::u16string_view name);
    void GrowDirectory();
    void InsertChild(std::uint32_t storage, std::uint32_t entry);
    std::uint32_t BuildTree(const std::vector<std::uint32_t>& sorted, std::size_t from, std::size_t to,
                            std::size_t depth, std::vector<std::size_t>& depths);

    std::unique_ptr<ByteSource> source_;
    bool writable_;
    CompoundHeader header_;
    std::unique_ptr<SectorStore> sectors_;
    std::vector<std::uint32_t> fatSectors_;
    std::vector<std::uint32_t> difatSectors_;
    std::vector<std::uint32_t> directoryChain_;
    std::vector<DirectoryEntry> entries_;
    std::optional<std::vector<std::uint32_t>> miniStreamChain_;
    std::optional<std::vector<std::uint32_t>> miniFatChain_;
    std::unique_ptr<WritePlan> plan_;
    bool headerDirty_ = false;
    std::uint64_t generation_ = 0;
    bool broken_ = false; // a failed rollback could not read the file back
    bool transacted_ = false;
    bool transactionLost_ = false; // a rollback dropped stages of the transaction

    StatusCode Land() noexcept;
};

} // namespace platform::storage
