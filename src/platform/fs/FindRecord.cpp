#include "platform/fs/FindRecord.h"

#include "platform/error/LastError.h"
#include "platform/fs/Entries.h"
#include "platform/fs/Path.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace platform::fs {
namespace {

constexpr unsigned WantedFields =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

time::FileTime TicksOf(const struct statx_timestamp& t)
{
    return time::FileTimeFromUnix(t.tv_sec, t.tv_nsec).value_or(time::FileTime{});
}

bool IsHiddenName(std::string_view name)
{
    return name.size() > 1 && name.front() == '.' && name != "..";
}

FindRecord RecordOf(const struct statx& st, std::string name, bool isLink)
{
    FindRecord record;
    const bool isFolder = S_ISDIR(st.stx_mode);
    if (isFolder)
        record.attributes |= AttributeDirectory;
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
    record.size = isFolder ? 0 : st.stx_size;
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

// One entry relative to a folder descriptor (or the current folder).
std::optional<FindRecord> StatEntry(int folderFd, const char* path, std::string name, bool knownLink,
                                    bool followLinks = true)
{
    struct statx st {};
    bool isLink = knownLink;
    if (!knownLink || !followLinks) {
        if (::statx(folderFd, path, AT_SYMLINK_NOFOLLOW, WantedFields, &st) != 0) {
            error::SetLastErrorFromErrno();
            return std::nullopt;
        }
        isLink = S_ISLNK(st.stx_mode);
    }
    if (isLink && followLinks) {
        struct statx target {};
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
    if (slash == std::string::npos || trimmed.size() == 1)
        return trimmed;
    return trimmed.substr(slash + 1);
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

std::optional<FindRecord> FindEntry(std::string_view path)
{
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
    const bool followLinks = links == LinkRecords::Target;
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(std::string(folder).c_str()));
    if (!listing) {
        error::SetLastErrorFromErrno();
        return std::nullopt;
    }
    const int fd = ::dirfd(listing.get());
    std::vector<FindRecord> records;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const bool knownLink = entry->d_type == DT_LNK;
        if (std::optional<FindRecord> record = StatEntry(fd, entry->d_name, std::string(name), knownLink, followLinks))
            records.push_back(std::move(*record));
    }
    return records;
}

} // namespace platform::fs
