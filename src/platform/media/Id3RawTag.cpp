/*
 * Walks the bytes of an ID3v2 tag and cuts them into frames without interpreting their contents.
 * ReadRawTag checks the ten-byte header, loads the whole body, steps over an extended header and
 * then goes from frame to frame by their sizes. RawFrames builds on it and tells a file without a
 * tag from one whose tag cannot be taken apart.
 */
#include "platform/media/Id3RawTag.h"

#include <cstdint>
#include <fstream>

namespace platform::media::detail {

namespace {

// Seven bits count in each byte: 00 00 02 01 is 2 * 128 + 1 = 257. The caller makes sure that four
// bytes follow at.
uint32_t Synchsafe(const std::string& b, size_t at)
{
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i)
        n = (n << 7) | (static_cast<uint8_t>(b[at + i]) & 0x7F);
    return n;
}

// All eight bits count here, so 00 00 02 01 is 513. The cast to uint8_t keeps a byte above 7F from
// being sign-extended over the higher bits.
uint32_t BigEndian(const std::string& b, size_t at)
{
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i)
        n = (n << 8) | static_cast<uint8_t>(b[at + i]);
    return n;
}

bool HasTagAtStart(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic(3, '\0');
    return in.read(magic.data(), 3) && magic == "ID3";
}

} // namespace

std::optional<RawTag> ReadRawTag(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string header(10, '\0');
    if (!in.read(header.data(), 10) || header.compare(0, 3, "ID3") != 0)
        return std::nullopt;
    RawTag tag;
    tag.version = static_cast<uint8_t>(header[3]);
    const unsigned flags = static_cast<uint8_t>(header[5]);
    if (tag.version < 3 || tag.version > 4 || (flags & 0x80))
        return std::nullopt;
    tag.footer = tag.version == 4 && (flags & 0x10);
    // The size excludes the ten header bytes, and a footer's too.
    std::string body(Synchsafe(header, 6), '\0');
    if (!in.read(body.data(), static_cast<std::streamsize>(body.size())))
        return std::nullopt;
    tag.bodySize = body.size();
    size_t at = 0;
    if ((flags & 0x40) && body.size() >= 4) {
        // ID3v2.4 counts the size field into the extended header's size, ID3v2.3 does not.
        at = tag.version == 4 ? Synchsafe(body, 0) : 4 + size_t{BigEndian(body, 0)};
        tag.extendedSize = at;
    }
    // A zero where an id should start means padding. The test for ten remaining bytes also keeps
    // the subtraction below from wrapping, and ends the loop at once if the extended header claims
    // more than the body.
    while (at + 10 <= body.size() && body[at] != '\0') {
        const uint32_t size = tag.version == 4 ? Synchsafe(body, at + 4) : BigEndian(body, at + 4);
        // This frame flag marks unsynchronised data, whose stored bytes differ from the real ones,
        // so the whole tag is refused.
        if (tag.version == 4 && (static_cast<uint8_t>(body[at + 9]) & 0x02))
            return std::nullopt;
        // A frame that runs past the body ends the walk; the frames before it are kept.
        if (size > body.size() - at - 10)
            break;
        tag.frames.push_back({body.substr(at, 4), body.substr(at + 10, size), body.substr(at, 10 + size), at});
        at += 10 + size;
    }
    return tag;
}

std::optional<std::vector<RawFrame>> RawFrames(const std::string& path)
{
    // ReadRawTag gives nothing both for a missing tag and for one it refuses, so the missing one
    // has to be sorted out first.
    if (!HasTagAtStart(path))
        return std::vector<RawFrame>{};
    std::optional<RawTag> tag = ReadRawTag(path);
    if (!tag)
        return std::nullopt;
    return std::move(tag->frames);
}

} // namespace platform::media::detail
