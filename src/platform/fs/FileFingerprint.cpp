/*
 * Takes all fields of a fingerprint from one statx call, so they describe the file at one moment;
 * on failure the caller's fingerprint stays unchanged.
 */
#include "platform/fs/FileFingerprint.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform::fs {

FileIoStatus ReadFingerprint(std::string_view path, FileFingerprint& fingerprint)
{
    const std::string text(path);
    struct statx info {};
    constexpr unsigned wanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME;
    if (::statx(AT_FDCWD, text.c_str(), 0, wanted, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileIoStatus::Missing : FileIoStatus::AccessFailed;
    // Major and minor share one number: 8 and 1 give 0x800000001. RecordOf packs them the same
    // way, so both fingerprints can be compared.
    fingerprint.Device = (static_cast<uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
    fingerprint.Inode = info.stx_ino;
    fingerprint.Size = info.stx_size;
    fingerprint.ModifySeconds = info.stx_mtime.tv_sec;
    fingerprint.ModifyNanoseconds = info.stx_mtime.tv_nsec;
    fingerprint.Regular = S_ISREG(info.stx_mode);
    return FileIoStatus::Ok;
}

} // namespace platform::fs
