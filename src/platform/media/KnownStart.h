// What a caller already read of a file's start, handed to the editor so it need not read it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::media {

// The start of a file that decides whether most files named as media are media files: one read of
// it answers where a caller can make that read anyway.
inline constexpr std::size_t DecidingStartBytes = 4096;

struct KnownStart {
    std::span<const uint8_t> bytes; // the file's first bytes
    bool wholeFile = false;         // the file ends with them
};

} // namespace platform::media
