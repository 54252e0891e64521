// What a caller already read of a file's start, handed to the editor so it need not read it again.
#pragma once

#include <cstdint>
#include <span>

namespace platform::media {

struct KnownStart {
    std::span<const uint8_t> bytes; // the file's first bytes
    bool wholeFile = false;         // the file ends with them
};

} // namespace platform::media
