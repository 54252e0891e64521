// Feeding a whole file to a digest, block by block.
#pragma once

#include "platform/fs/SequentialRead.h"

#include <cstddef>
#include <functional>
#include <span>

// Hands every byte of the source to `consume`, in order, in blocks of up to StreamBlockSize bytes.
// False when a read fails: the caller then has only a prefix and must not report a result.
bool StreamWholeSource(platform::fs::ByteSource& source,
                       const std::function<void(std::span<const std::byte>)>& consume);

inline constexpr std::size_t StreamBlockSize = 256 * 1024;
