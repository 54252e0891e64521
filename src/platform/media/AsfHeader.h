// Our own reader of the ASF header objects, for the facts TagLib does not expose: durations, bit
// rate, flags, the kinds of streams, picture sizes, protection and indexes. Every size and count in
// the header is checked against the bytes that hold it; a header that does not add up is refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::media {

enum class AsfStreamKind { Audio, Video, Command, Image, FileTransfer, Binary, Other };

struct AsfStream {
    uint16_t number = 0;
    AsfStreamKind kind = AsfStreamKind::Other;
    bool encrypted = false;
    uint32_t width = 0;               // video only
    uint32_t height = 0;              // video only
    uint64_t averageTimePerFrame = 0; // 100 ns units, from the extended stream properties; 0 unknown
};

struct AsfFileProperties {
    uint64_t fileSize = 0;
    uint64_t creationTime = 0; // 100 ns units since 1601
    uint64_t dataPackets = 0;
    uint64_t playDuration = 0; // 100 ns units, preroll included
    uint64_t sendDuration = 0;
    uint64_t prerollMs = 0;
    uint32_t flags = 0; // 1 broadcast, 2 seekable
    uint32_t maxBitrate = 0;
};

struct AsfHeader {
    AsfFileProperties file;
    std::vector<AsfStream> streams;
    bool contentEncrypted = false;
    bool digitallySigned = false;
    bool hasIndex = false; // a simple index or index object follows the data (file reading only)

    bool Broadcast() const { return (file.flags & 1) != 0; }
    bool Seekable() const { return (file.flags & 2) != 0; }
    // Play duration without the preroll, in 100 ns units.
    uint64_t Duration() const;
    bool HasStream(AsfStreamKind kind) const;
};

// True when the bytes begin with the ASF header object's GUID.
bool LooksLikeAsf(std::span<const uint8_t> bytes);

// Parses the header object at the start of `bytes` (which may go on past it). Throws MediaError.
AsfHeader ParseAsfHeader(std::span<const uint8_t> bytes);

// Reads the header of the file at `path`, then looks past the data for an index. Throws MediaError.
AsfHeader ReadAsfFile(const std::string& path);

// The content description's fields in file order: Title, Author, Copyright, Description, Rating.
inline constexpr std::size_t ContentFieldCount = 5;
// Which fields the file leaves out (a length of 0, or no content description at all).
std::array<bool, ContentFieldCount> AbsentContentFields(const std::string& path);
// Gives length 0 back to every field that `absent` names and that now holds only the empty string
// (TagLib writes every field with its terminator), so that saving adds no empty field.
void DropEmptyContentFields(const std::string& path, const std::array<bool, ContentFieldCount>& absent);

// Makes the file properties give the file's real size again after its header changed length
// (a broadcast file, whose size is not known, is left alone). Throws MediaError.
void UpdateAsfFileSize(const std::string& path);

} // namespace platform::media
