// The metadata editor of media files: the file-level attributes of ASF files (wma, wmv, asf) and of
// mp3 files (their ID3v2 frames under the names ASF files use), read by index and name, changed and
// added in memory, and written back by Flush through a copy that replaces the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/ReplacementFile.h"
#include "platform/media/Attribute.h"
#include "platform/media/KnownStart.h"

namespace platform::media {

namespace detail {
class Container;
struct Entry;
enum class Refusal;
} // namespace detail

class MetadataEditor {
public:
    MetadataEditor();
    ~MetadataEditor();
    MetadataEditor(const MetadataEditor&) = delete;
    MetadataEditor& operator=(const MetadataEditor&) = delete;

    // Reads the file's attributes. A file that is not a readable media file is refused with
    // MediaError and leaves the editor closed.
    void Open(std::string_view path);
    // The same, but a file that is no media file at all (nor a regular file that can be read) is
    // refused with false rather than an exception, since most such files are merely named as media;
    // a media file it can't read still throws. `start` is what the caller already read of the file.
    bool OpenIfMedia(std::string_view path, KnownStart start = {});
    bool IsOpen() const;
    // Drops the changes not flushed.
    void Close();
    // Writes the changes, if any, and closes. The written copy must read back and pass `check`
    // (which throws to refuse it) before it replaces the file. On failure the file is as it was
    // and the editor stays open.
    void Flush(const platform::fs::ReplacementFile::ReadBack& check = {});

    uint16_t GetAttributeCount() const;
    const Attribute& GetAttributeByIndex(uint16_t index) const;
    // The indices of the attributes of exactly this name, in order.
    std::vector<uint16_t> GetAttributeIndices(std::string_view name) const;

    // Throws MediaError for a bad index, a read-only attribute or a value the file cannot hold
    // (an mp3 frame takes numbers as their decimal text).
    void ModifyAttribute(uint16_t index, AttributeValue value);
    // Gives the new attribute's index.
    uint16_t AddAttribute(std::string_view name, AttributeValue value, uint16_t language = 0);

private:
    const std::vector<detail::Entry>& Entries() const;
    struct State;
    // Null when the file has no container (the reason is set then).
    static std::unique_ptr<State> ReadState(std::string_view path, KnownStart start, detail::Refusal& refusal);

    std::unique_ptr<State> state_;
};

} // namespace platform::media
