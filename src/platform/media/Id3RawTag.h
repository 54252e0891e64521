// An ID3v2.3 or v2.4 tag at the start of a file as the file stores it, read without TagLib: where
// its frames lie and their bytes, so that what TagLib parsed and wrote can be checked against it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::media::detail {

struct RawFrame {
    std::string id;
    std::string data;  // the frame's data bytes, after its 10-byte header
    std::string whole; // header and data
    size_t offset = 0; // where the frame starts in the tag's body
};

struct RawTag {
    unsigned version = 0;
    size_t bodySize = 0;     // the tag's size as its header gives it
    size_t extendedSize = 0; // the extended header's bytes, 0 without one
    bool footer = false;
    std::vector<RawFrame> frames;
};

// The tag at the file's start; none when there is no tag or it cannot be taken so (an ID3v2.2 tag,
// unsynchronised data, a body shorter than its size).
std::optional<RawTag> ReadRawTag(const std::string& path);

// The frames byte for byte; none when they cannot be taken so, an empty list for a file without a tag.
std::optional<std::vector<RawFrame>> RawFrames(const std::string& path);

} // namespace platform::media::detail
