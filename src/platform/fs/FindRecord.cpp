/*
 * Builds FindRecords for one path or for a whole folder, both through StatEntry and RecordOf.
 * FolderReading works in steps over parallel vectors: the constructor collects the names, Look
 * turns them into records by index, and Records hands over those that succeeded. Reorder, if used,
 * belongs before Look, and InListingOrder between Look and Records. Failed system calls that end
 * in no record leave their errno as the thread's last error.
 */
#include "platform/fs/FindRecord.h"

#include "platform/error/LastError.h"
#include "platform/fs/Entries.h"
#include "platform/fs/Path.h"
#include "platform/fs/SequentialRead.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::fs {
namespace {

constexpr unsigned WantedFields =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

time::FileTime TicksOf(const struct statx_timestamp& t)
{
    // A time that cannot be converted becomes a default FileTime instead of failing the record.
    return time::FileTimeFromUnix(t.tv_sec, t.tv_nsec).value_or(time::FileTime{});
}

bool IsHiddenName(std::string_view name)
{
    // The names "." and ".." are not hidden, but "..." is.
    return name.size() > 1 && name.front() == '.' && name != "..";
}

FindRecord RecordOf(const struct statx& st, std::string name, bool isLink)
{
    FindRecord record;
    const bool isFolder = S_ISDIR(st.stx_mode);
    if (isFolder)
        record.attributes |= AttributeDirectory;
    // mountRoot is set only when the attribute is reported, and otherwise keeps its default.
    if (isFolder && (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        record.mountRoot = (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    if ((st.stx_mode & S_IWUSR) == 0)
        record.attributes |= AttributeReadOnly;
    if (IsHiddenName(name))
        record.attributes |= AttributeHidden;
    if (isLink)
        record.attributes |= AttributeSymbolicLink;
    if (st.stx_mask & STATX_BTIME)
        record.creationTime = TicksOf(st.stx_btime);
    record.lastAccessTime = TicksOf(st.stx_atime);
    record.lastWriteTime = TicksOf(st.stx_mtime);
    // A folder's record says 0, while its fingerprint below keeps the size that statx gave.
    record.size = isFolder ? 0 : st.stx_size;
    // The name is moved only now, since IsHiddenName above still reads it.
    record.name = std::move(name);
    FileFingerprint& fingerprint = record.fingerprint;
    fingerprint.Device = (static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor;
    fingerprint.Inode = st.stx_ino;
    fingerprint.Size = st.stx_size;
    fingerprint.ModifySeconds = st.stx_mtime.tv_sec;
    fingerprint.ModifyNanoseconds = st.stx_mtime.tv_nsec;
    fingerprint.Regular = S_ISREG(st.stx_mode);
    return record;
}

// One entry relative to a folder descriptor (or the current folder); a null path is the name.
std::optional<FindRecord> StatEntry(int folderFd, const char* path, std::string&& name, bool knownLink,
                                    bool followLinks = true)
{
    // This pointer is good until the name is moved into RecordOf at the end.
    if (path == nullptr)
        path = name.c_str();
    struct statx st {};
    bool isLink = knownLink;
    // An entry known to be a link that is to be followed skips this call and goes straight to its
    // target. A plain file also takes one call; only a link not known beforehand takes two.
    if (!knownLink || !followLinks) {
        if (::statx(folderFd, path, AT_SYMLINK_NOFOLLOW, WantedFields, &st) != 0) {
            error::SetLastErrorFromErrno();
            return std::nullopt;
        }
        isLink = S_ISLNK(st.stx_mode);
    }
    if (isLink && followLinks) {
        struct statx target {};
        // A dangling link still gets a record, made from the link's own data. That data is already
        // in st unless the first call was skipped, so a known link fetches it here.
        if (::statx(folderFd, path, 0, WantedFields, &target) == 0)
            st = target;
        else if (knownLink && ::statx(folderFd, path, AT_SYMLINK_NOFOLLOW, WantedFields, &st) != 0) {
            error::SetLastErrorFromErrno();
            return std::nullopt;
        }
    }
    return RecordOf(st, std::move(name), isLink);
}

std::string NameOf(std::string_view path)
{
    const std::string trimmed = WithoutTrailingSeparator(path);
    const std::size_t slash = trimmed.rfind(PathSeparator);
    // "/a/b/" gives "b", while "/" has no name after its separator and stands for itself.
    if (slash == std::string::npos || trimmed.size() == 1)
        return trimmed;
    return trimmed.substr(slash + 1);
}

} // namespace

std::optional<FindRecord> FindEntry(std::string_view path)
{
    // An empty path gets the code that the system itself uses for one.
    if (path.empty()) {
        error::SetLastError(ENOENT);
        return std::nullopt;
    }
    const std::string name(path);
    return StatEntry(AT_FDCWD, name.c_str(), NameOf(path), false);
}

std::optional<std::vector<FindRecord>> ListFolder(std::string_view folder)
{
    return ListFolder(folder, LinkRecords::Target);
}

std::optional<std::vector<FindRecord>> ListFolder(std::string_view folder, LinkRecords links)
{
    FolderReading reading(folder, links);
    if (!reading.Opened())
        return std::nullopt;
    reading.Look(0, reading.Count());
    return std::move(reading).Records();
}

FolderReading::FolderReading(std::string_view folder, LinkRecords links)
    : followLinks_(links == LinkRecords::Target), fd_(OpenNear(std::string(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (fd_ < 0) {
        error::SetLastErrorFromErrno();
        return;
    }
    // A folder that may be listed but not entered gives names without metadata: it is as
    // unreadable as one that cannot be listed, and said so, rather than shown empty.
    if (::faccessat(fd_, ".", X_OK, AT_EACCESS) != 0 && errno == EACCES) {
        // Recorded before the close, which may overwrite errno. Setting fd_ to -1 then keeps the
        // destructor from closing the number again.
        error::SetLastErrorFromErrno();
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // The names first, so that the records are made in place once their number is known. The
    // folder is read in large blocks into one buffer that serves every listing; left unfilled,
    // as most folders take a small part of it.
    constexpr std::size_t BlockBytes = 16 * 1024;
    // Each thread has its own buffer. The names are copied out of it at once, so the next listing
    // may overwrite it.
    thread_local const std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(BlockBytes);
    for (;;) {
        const ssize_t got = ::getdents64(fd_, block.get(), BlockBytes);
        if (got <= 0)
            break; // the end, or a read that failed: what was read stands, as a listing's end
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names_.push_back({std::string(name), entry->d_type});
            // Entries vary in length; d_reclen leads to the next one within the bytes read.
            at += entry->d_reclen;
        }
    }
    // From here on, one index means the same entry in names_, records_ and looked_.
    records_.resize(names_.size());
    looked_.resize(names_.size());
}

FolderReading::~FolderReading()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<bool> FolderReading::ListedAsFolder(std::size_t at) const
{
    // Some file systems give no type with the name, and the answer is then left open. A link to a
    // folder answers false, as its own type is listed.
    if (names_[at].type == DT_UNKNOWN)
        return std::nullopt;
    return names_[at].type == DT_DIR;
}

// The order must hold each listing index exactly once, as a repeated one would take a name already
// moved away. With a, b, c the order {2, 0, 1} gives c, a, b. Only the names move, so records
// already made would no longer match them.
void FolderReading::Reorder(std::vector<std::uint32_t> order)
{
    std::vector<Listed> names;
    names.reserve(names_.size());
    for (const std::uint32_t at : order)
        names.push_back(std::move(names_[at]));
    names_ = std::move(names);
    order_ = std::move(order);
}

void FolderReading::InListingOrder()
{
    if (order_.empty())
        return;
    std::vector<FindRecord> records(records_.size());
    std::vector<char> looked(looked_.size());
    for (std::size_t at = 0; at < order_.size(); ++at) {
        // order_[at] is the listing index of the entry now at this position: with {2, 0, 1},
        // record 0 goes back to place 2.
        records[order_[at]] = std::move(records_[at]);
        looked[order_[at]] = looked_[at];
    }
    records_ = std::move(records);
    looked_ = std::move(looked);
    // With the order cleared, a second call changes nothing.
    order_.clear();
}

void FolderReading::Look(std::size_t begin, std::size_t end)
{
    for (std::size_t at = begin; at < end; ++at) {
        // The name is moved out of the list, so an index can be looked at only once. Each index
        // touches its own elements, so separate ranges do not overlap.
        Listed& listed = names_[at];
        std::optional<FindRecord> record =
            StatEntry(fd_, nullptr, std::move(listed.name), listed.type == DT_LNK, followLinks_);
        // An entry deleted since the listing fails here and stays marked 0, for Records to leave
        // out.
        looked_[at] = record.has_value();
        if (record)
            records_[at] = std::move(*record);
    }
}

std::vector<FindRecord> FolderReading::Records() &&
{
    // Most often nothing vanished and the records are handed over as they are.
    std::size_t kept = 0;
    // Closes the gaps in place: with looked_ 1, 0, 1 the third record moves to index 1 and two are
    // kept. The comparison avoids moving a record onto itself.
    for (std::size_t at = 0; at < records_.size(); ++at)
        if (looked_[at] && kept++ != at)
            records_[kept - 1] = std::move(records_[at]);
    records_.resize(kept);
    return std::move(records_);
}

} // namespace platform::fs
