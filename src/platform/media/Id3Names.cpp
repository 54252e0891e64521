/*
 * Translates between ID3v2 frame ids and player attribute names through one table, searched from
 * the top in both directions. Because the first match wins, the order of rows matters where two
 * frames share a name. The translation is therefore not always reversible: TYER gives "WM/Year",
 * but "WM/Year" gives TDRC.
 */
#include "platform/media/Id3Names.h"

#include <algorithm>
#include <array>

namespace platform::media::detail {

namespace {

// One row of the table. Its views refer to string literals, so the views handed out by the lookups
// stay valid for the whole run.
struct Mapping {
    std::string_view frame;
    std::string_view name;
};

// The first frame of a name is the one that is written; the ID3v2.3 ids after it are only read
// (TagLib reads them as their ID3v2.4 successors anyway).
constexpr std::array<Mapping, 43> Mappings{{
    {"TIT2", "Title"},
    {"TPE1", "Author"},
    {"TCOP", "Copyright"},
    {"COMM", "Description"},
    {"TALB", "WM/AlbumTitle"},
    {"TPE2", "WM/AlbumArtist"},
    {"TDRC", "WM/Year"},
    {"TYER", "WM/Year"},
    {"TRCK", "WM/TrackNumber"},
    {"TCON", "WM/Genre"},
    {"TCOM", "WM/Composer"},
    {"TPE3", "WM/Conductor"},
    {"TIT1", "WM/ContentGroupDescription"},
    {"TIT3", "WM/SubTitle"},
    {"TENC", "WM/EncodedBy"},
    {"TSSE", "WM/EncodingSettings"},
    {"TBPM", "WM/BeatsPerMinute"},
    {"TKEY", "WM/InitialKey"},
    {"TSRC", "WM/ISRC"},
    {"TLAN", "WM/Language"},
    {"USLT", "WM/Lyrics"},
    {"TMOO", "WM/Mood"},
    {"TOAL", "WM/OriginalAlbumTitle"},
    {"TOPE", "WM/OriginalArtist"},
    {"TOFN", "WM/OriginalFilename"},
    {"TOLY", "WM/OriginalLyricist"},
    {"TDOR", "WM/OriginalReleaseYear"},
    {"TORY", "WM/OriginalReleaseYear"},
    {"TPOS", "WM/PartOfSet"},
    {"TPUB", "WM/Publisher"},
    {"TRSN", "WM/RadioStationName"},
    {"TRSO", "WM/RadioStationOwner"},
    {"TEXT", "WM/Writer"},
    {"TPE4", "WM/ModifiedBy"},
    {"TSST", "WM/SetSubTitle"},
    {"TSOA", "WM/AlbumSortOrder"},
    {"TSOP", "WM/ArtistSortOrder"},
    {"TSOT", "WM/TitleSortOrder"},
    {"WOAF", "WM/AudioFileURL"},
    {"WOAS", "WM/AudioSourceURL"},
    {"WOAR", "WM/AuthorURL"},
    {"WCOP", "CopyrightURL"},
    {"APIC", "WM/Picture"},
}};

} // namespace

// Ids are compared exactly, including case. Each id stands in the table once, so row order does
// not matter in this direction.
std::string_view PlayerNameOfFrame(std::string_view frameId)
{
    const auto it =
        std::find_if(Mappings.begin(), Mappings.end(), [&](const Mapping& m) { return m.frame == frameId; });
    return it == Mappings.end() ? std::string_view() : it->name;
}

// Stops at the first row with the name, which is why TDRC has to stay above TYER and TDOR above
// TORY: swapping them would make the older id the answer.
std::string_view FrameOfPlayerName(std::string_view name)
{
    const auto it = std::find_if(Mappings.begin(), Mappings.end(), [&](const Mapping& m) { return m.name == name; });
    return it == Mappings.end() ? std::string_view() : it->frame;
}

} // namespace platform::media::detail
