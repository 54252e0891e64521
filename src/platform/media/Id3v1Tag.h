// The ID3v1 tag in a file's last 128 bytes, read and changed field by field without TagLib, so that
// a write touches only the bytes of the fields it sets: padding, a genre byte and an ID3v1.1 track
// number stay as the file had them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::media::detail {

class Id3v1Tag {
public:
    static constexpr std::size_t Size = 128;

    // The tag at the end of the file; none when the file ends without one.
    static std::optional<Id3v1Tag> Read(const std::string& path);

    // The fields that hold a value, by the player's names of their ID3v2 frames, in tag order.
    std::vector<std::pair<std::string, std::string>> Values() const;
    // Whether a field holds the player's name.
    static bool Holds(std::string_view name);
    // Sets the field of the name: a text in Latin-1 ('?' for a character it lacks), cut to the
    // field; a track by its leading number; a genre by its name in the ID3v1 list, else none.
    void Set(std::string_view name, std::string_view value);

    // Puts the tag over the last 128 bytes of the file it was read from. Throws MediaError.
    void WriteTo(const std::string& path) const;

    const std::array<uint8_t, Size>& Bytes() const { return bytes_; }

private:
    explicit Id3v1Tag(const std::array<uint8_t, Size>& bytes) : bytes_(bytes) {}
    bool HasTrack() const;
    std::string Text(std::size_t offset, std::size_t size) const;
    void SetText(std::size_t offset, std::size_t size, std::string_view value);
    void SetTrack(std::string_view value);

    std::array<uint8_t, Size> bytes_;
};

} // namespace platform::media::detail
