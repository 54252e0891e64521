// What the metadata editor needs of one kind of media file: reading its attributes, deciding what
// may be stored, and writing the changes into a copy of the file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Attribute.h"
#include "platform/media/KnownStart.h"

namespace platform::media::detail {

struct Entry {
    Attribute attribute;
    int position = -1;         // place among the file's attributes of this name; -1 for new ones
    bool contentField = false; // held by the fixed title/author/copyright/description/rating fields
    bool changed = false;
};

class Container {
public:
    virtual ~Container() = default;

    // The file's attributes, the header facts first. Throws MediaError.
    virtual std::vector<Entry> Read(const std::string& path) const = 0;
    // The value as the file will hold it; throws MediaError when the entry cannot take it.
    virtual AttributeValue Accept(const Entry& entry, AttributeValue value) const = 0;
    // Writes the changed and new entries into `path`, a copy of the file that was read.
    virtual void Write(const std::string& path, const std::vector<Entry>& entries) const = 0;
    // Reads the written copy again: why it differs from the original beyond the changed and new
    // entries, or none when it does not. Header facts that follow from the file's size (its size,
    // the bit rate a tag's growth shifts) are not compared.
    virtual std::optional<std::string> UnintendedChange(const std::string& original, const std::string& written,
                                                        const std::vector<Entry>& entries) const;
};

// Why a file has no container.
enum class Refusal { Unreadable, NotMedia };

// The container for the file's content: ASF (wma, wmv, asf) or MPEG audio (mp3); null, with the
// reason, for a file that is no media file or can't be read as a regular file. `start` is used
// where it tells; the file is opened once at most.
std::unique_ptr<Container> ContainerFor(const std::string& path, KnownStart start, Refusal& refusal);

// How far into a file MPEG audio is searched for behind garbage.
inline constexpr size_t MpegSearchedBytes = size_t{1} << 20;

// Whether TagLib finds an ID3v2 tag or an MPEG audio frame in the bytes (a file's first
// mebibyte, or all of a shorter file), also behind garbage or a damaged frame header.
bool HoldsMpegAudio(std::span<const uint8_t> start);

std::unique_ptr<Container> MakeAsfContainer();
std::unique_ptr<Container> MakeMp3Container();

} // namespace platform::media::detail
