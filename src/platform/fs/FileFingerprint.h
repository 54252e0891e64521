// What identifies one state of a file: which file it is and when and how it last changed. Two
// equal fingerprints mean nobody wrote the file in between.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/fs/FileAttributesIo.h"

namespace platform::fs {

struct FileFingerprint {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifySeconds = 0;
    uint32_t ModifyNanoseconds = 0;
    bool Regular = false;

    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of the file `path` names, links followed. Missing when there is no such file.
FileIoStatus ReadFingerprint(std::string_view path, FileFingerprint& fingerprint);

} // namespace platform::fs
