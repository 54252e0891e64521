// Feeding a whole file to a digest, block by block.
#pragma once

#include "platform/fs/SequentialRead.h"

#include <cstddef>
#include <functional>
#include <span>

enum class StreamEnd {
    Whole,   // every byte was handed over
    Failed,  // a read failed
    Stopped, // a Stop the user clicked is pending (platform::box::StopPending)
};

// Hands every byte of the source to `consume`, in order, in blocks of up to StreamBlockSize bytes.
// Each block beats (platform::box::Beat), so the window of a long file's reading turns, and a
// pending Stop ends the reading before the next block. Unless the end is Whole the caller has only
// a prefix and must not report a result.
StreamEnd StreamWholeSource(platform::fs::ByteSource& source,
                            const std::function<void(std::span<const std::byte>)>& consume);

inline constexpr std::size_t StreamBlockSize = 256 * 1024;
