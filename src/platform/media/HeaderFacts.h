// The read-only attributes that describe a file rather than tag it: duration, bit rate, size,
// the kinds of streams it holds, and so on. Named as media players name them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/AsfHeader.h"
#include "platform/media/Attribute.h"

namespace platform::media::detail {

std::vector<Attribute> AsfHeaderFacts(const AsfHeader& header, uint64_t fileSizeOnDisk, bool hasAttachedImages);

struct AudioFacts {
    uint64_t durationMs = 0;
    uint32_t bitrateKbps = 0;
    uint64_t fileSize = 0;
    bool hasAttachedImages = false;
    bool hasAudio = true;
};
std::vector<Attribute> AudioFileFacts(const AudioFacts& facts);

} // namespace platform::media::detail
