// What a folder listing tells about one entry: attribute bits, the three times, size and name.
// Each record costs one statx of the entry (two for a symbolic link: the link, then its target).
#pragma once

#include "platform/fs/FileFingerprint.h"
#include "platform/time/FileTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::fs {

// Attribute bits, numbered as the program stores them. On this host read-only is the owner's
// write bit clear and hidden a leading dot; archive, system and compressed are never set.
inline constexpr std::uint32_t AttributeReadOnly = 0x01;
inline constexpr std::uint32_t AttributeHidden = 0x02;
inline constexpr std::uint32_t AttributeSystem = 0x04;
inline constexpr std::uint32_t AttributeDirectory = 0x10;
inline constexpr std::uint32_t AttributeArchive = 0x20;
inline constexpr std::uint32_t AttributeSymbolicLink = 0x400; // the entry is a link; the rest describes its target
inline constexpr std::uint32_t AttributeCompressed = 0x800;

struct FindRecord {
    std::uint32_t attributes = 0;
    // For a folder, whether a file system is mounted on it, where the look at it could tell.
    std::optional<bool> mountRoot;
    std::optional<time::FileTime> creationTime; // absent where the file system keeps none
    time::FileTime lastAccessTime;
    time::FileTime lastWriteTime;
    std::uint64_t size = 0; // 0 for a folder
    std::string name;       // the entry's own name (this host keeps no short name beside it)
    // Taken by the same look at the entry as the rest, so a walk needs no second one; for a link
    // it describes whatever the record describes (the target, or the link's own entry).
    FileFingerprint fingerprint;
};

// The record of the entry a path names (a link is followed; a dangling link describes the link
// itself); nothing, with the last error set, when there is no such entry.
std::optional<FindRecord> FindEntry(std::string_view path);

// The records of a folder's entries, without "." and "..", in the order the folder lists them;
// nothing, with the last error set, when the folder can't be listed. Entries that vanish while
// the folder is read are left out.
std::optional<std::vector<FindRecord>> ListFolder(std::string_view folder);

// How a listing describes a symbolic link: by its target (as above), or by the link's own entry,
// one statx each, so that a walk that never follows links sees what the link itself is.
enum class LinkRecords { Target, OwnEntry };
std::optional<std::vector<FindRecord>> ListFolder(std::string_view folder, LinkRecords links);

// A listing made in two steps, so that several threads can look at the entries of a large folder:
// the names are read at once, then each range of them gets its statx calls (ranges that don't
// overlap may be looked at by different threads at the same time).
class FolderReading {
public:
    FolderReading(std::string_view folder, LinkRecords links);
    ~FolderReading();
    FolderReading(const FolderReading&) = delete;
    FolderReading& operator=(const FolderReading&) = delete;

    // False, with the last error set, when the folder can't be listed.
    bool Opened() const { return fd_ >= 0; }
    std::size_t Count() const { return names_.size(); }
    // An entry as the folder names it, before it is looked at (the look takes the name): whether
    // the folder lists it as a folder, or nothing where the file system does not say.
    std::string_view Name(std::size_t at) const { return names_[at].name; }
    std::optional<bool> ListedAsFolder(std::size_t at) const;
    // Before any look: puts the entries in another order, `order` giving for each place the
    // entry the folder lists there, so that the records come out in it without being moved.
    void Reorder(std::vector<std::uint32_t> order);
    // After the looks: back to the order the folder lists the entries in.
    void InListingOrder();
    void Look(std::size_t begin, std::size_t end);
    // The record of a looked-at entry, or null when it vanished.
    const FindRecord* Record(std::size_t at) const { return looked_[at] ? &records_[at] : nullptr; }
    // The records of the looked-at entries, in the order the folder lists them (or the one they
    // were put in); entries that vanished are left out.
    std::vector<FindRecord> Records() &&;

private:
    struct Listed {
        std::string name;
        unsigned char type; // the kind the folder lists the entry as, DT_UNKNOWN where it does not say
    };

    bool followLinks_;
    int fd_;
    std::vector<Listed> names_;
    std::vector<std::uint32_t> order_; // where Reorder put them: the listing's place of each entry
    std::vector<FindRecord> records_;
    std::vector<char> looked_; // whether each record was made: not where its entry vanished
};

} // namespace platform::fs
