/*
 * Reads, edits and writes back the fixed-size ID3v1 block at the end of a file, under the same
 * attribute names as the ID3v2 frames. Read copies the block into bytes_, Values and Set work on
 * that copy alone, and nothing reaches the disk until WriteTo. The comment and the track number
 * share bytes, so HasTrack decides how long the comment is both when reading and when setting it.
 * All text is Latin-1 in the block and UTF-8 outside it.
 */
#include "platform/media/Id3v1Tag.h"

#include <algorithm>
#include <fstream>

#include <taglib/id3v1genres.h>

#include "platform/media/MediaError.h"
#include "platform/media/TagText.h"
#include "platform/text/Utf.h"

namespace platform::media::detail {

namespace {

// A text field's place in the block, counted from the "T" of "TAG".
struct Field {
    std::string_view name; // the player's name of the ID3v2 frame that holds the same value
    std::size_t offset;
    std::size_t size;
};

constexpr Field TitleField{"Title", 3, 30};
constexpr Field ArtistField{"Author", 33, 30};
constexpr Field AlbumField{"WM/AlbumTitle", 63, 30};
constexpr Field YearField{"WM/Year", 93, 4};
constexpr Field CommentField{"Description", 97, 30};
constexpr std::string_view TrackName = "WM/TrackNumber";
constexpr std::string_view GenreName = "WM/Genre";
constexpr std::array<Field, 5> TextFields{TitleField, ArtistField, AlbumField, YearField, CommentField};
// ID3v1.1 gives the comment's last two bytes to a zero and the track number.
constexpr std::size_t TrackZero = 125;
constexpr std::size_t TrackByte = 126;
constexpr std::size_t GenreByte = 127;
// Stored when a genre has no number in the ID3v1 list.
constexpr uint8_t NoGenre = 255;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::optional<Id3v1Tag> Id3v1Tag::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<uint8_t, Size> bytes{};
    // Seeking back from the end fails on a file shorter than the block, which then counts as
    // having no tag.
    if (!in.seekg(-static_cast<std::streamoff>(Size), std::ios::end)
        || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(Size)))
        return std::nullopt;
    if (bytes[0] != 'T' || bytes[1] != 'A' || bytes[2] != 'G')
        return std::nullopt;
    return Id3v1Tag(bytes);
}

// A zero at 125 alone is not enough, since a short comment is padded with zeros as well; the byte
// after it must hold a number.
bool Id3v1Tag::HasTrack() const
{
    return bytes_[TrackZero] == 0 && bytes_[TrackByte] != 0;
}

// Latin-1 up to the first zero, without the blanks taggers pad with, as other readers take it.
std::string Id3v1Tag::Text(std::size_t offset, std::size_t size) const
{
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(size), uint8_t{0});
    std::string text;
    // Latin-1 bytes equal their Unicode code points, so each can be appended as one; E9 becomes
    // the two bytes of "é".
    for (auto at = begin; at != end; ++at)
        platform::text::AppendUtf8(text, *at);
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    // For text of blanks only, first is at the end and last at the beginning, so the comparison
    // yields an empty string instead of a reversed range.
    return first < last ? std::string(first, last) : std::string();
}

std::vector<std::pair<std::string, std::string>> Id3v1Tag::Values() const
{
    std::vector<std::pair<std::string, std::string>> values;
    for (const Field& field : TextFields) {
        // With a track the comment is 125 - 97 = 28 bytes long, otherwise the full 30.
        const std::size_t size = field.name == CommentField.name && HasTrack() ? TrackZero - field.offset : field.size;
        if (std::string text = Text(field.offset, size); !text.empty())
            values.emplace_back(field.name, std::move(text));
        if (field.name == CommentField.name && HasTrack())
            values.emplace_back(TrackName, std::to_string(bytes_[TrackByte]));
    }
    // A number outside TagLib's list gives an empty name and so no value.
    if (const TagLib::String genre = TagLib::ID3v1::genre(bytes_[GenreByte]); !genre.isEmpty())
        values.emplace_back(GenreName, ToUtf8(genre));
    return values;
}

// Tells whether ID3v1 has a place for the name; Set ignores names for which this is false.
bool Id3v1Tag::Holds(std::string_view name)
{
    return name == TrackName || name == GenreName
        || std::any_of(TextFields.begin(), TextFields.end(), [&](const Field& f) { return f.name == name; });
}

// Cuts the value to size characters, not UTF-8 bytes, and writes "?" for what Latin-1 lacks:
// "Dvořák" is stored as the six bytes of "Dvo?ák".
void Id3v1Tag::SetText(std::size_t offset, std::size_t size, std::string_view value)
{
    std::string latin1;
    // DecodeUtf8 moves i past the character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < value.size() && latin1.size() < size;) {
        const char32_t cp = platform::text::DecodeUtf8(value, i);
        latin1 += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
    // Clearing the field first keeps the tail of a longer old value from showing behind a shorter
    // new one.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), size, uint8_t{0});
    std::copy(latin1.begin(), latin1.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

// "7" or "7/12" gives track 7; a number the byte cannot hold, or none, gives no track, and the
// comment keeps its 28 bytes.
void Id3v1Tag::SetTrack(std::string_view value)
{
    unsigned number = 0;
    // Stopping once the number passes 255 keeps long digits from overflowing: "99999" ends at 999.
    for (std::size_t i = 0; i < value.size() && value[i] >= '0' && value[i] <= '9' && number <= 255; ++i)
        number = number * 10 + static_cast<unsigned>(value[i] - '0');
    if (number == 0 || number > 255) {
        // Without a track, byte 126 may be part of a 30-byte comment and must stay as it is.
        if (HasTrack())
            bytes_[TrackByte] = 0;
        return;
    }
    // These two bytes are taken from the comment, so one of 29 or 30 characters loses its end.
    bytes_[TrackZero] = 0;
    bytes_[TrackByte] = static_cast<uint8_t>(number);
}

// Changes only the copy in memory. Once a track is set, a new comment is limited to 28 bytes and
// leaves the track alone.
void Id3v1Tag::Set(std::string_view name, std::string_view value)
{
    if (name == TrackName)
        return SetTrack(value);
    if (name == GenreName) {
        const int index = TagLib::ID3v1::genreIndex(FromUtf8(value));
        // An index outside 0 to 254 is stored as no genre, so an unknown name clears the old one.
        bytes_[GenreByte] = index >= 0 && index < NoGenre ? static_cast<uint8_t>(index) : NoGenre;
        return;
    }
    for (const Field& field : TextFields)
        if (field.name == name)
            SetText(field.offset, field.name == CommentField.name && HasTrack() ? TrackZero - field.offset : field.size,
                    value);
}

// Replaces the last Size bytes in place and appends nothing, so the file must already end in an
// ID3v1 tag; otherwise its last data would be overwritten.
void Id3v1Tag::WriteTo(const std::string& path) const
{
    // Opening for reading as well keeps the contents; for writing alone the file would be emptied.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // The flush brings out errors that buffering would otherwise hide until the stream closes,
    // when nobody checks.
    if (!out.seekp(-static_cast<std::streamoff>(Size), std::ios::end)
        || !out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(Size)) || !out.flush())
        throw MediaError("its ID3v1 tag cannot be written");
}

} // namespace platform::media::detail
