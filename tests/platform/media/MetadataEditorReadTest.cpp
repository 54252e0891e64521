#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

#include "MediaTestSupport.h"
#include "platform/media/MediaError.h"
#include "support/WholeFileSource.h"

using namespace mediatest;
using platform::media::AttributeType;
using platform::media::MediaError;
using platform::media::MetadataEditor;
using testsupport::TempFolder;

namespace {

// One value to compare: the editor's name for it, then exiftool's tag without its group, such as
// "WM/AlbumArtist" and "Band".
struct Pair {
    const char* ours;
    const char* exif;
};

void ExpectSameAsExiftool(const std::string& file, const std::string& group, std::initializer_list<Pair> pairs)
{
    SCOPED_TRACE(file);
    const auto exif = ExifLines(Fixtures + file, group);
    ASSERT_FALSE(exif.empty());
    MetadataEditor editor;
    editor.Open(Fixtures + file);
    for (const Pair& p : pairs)
        EXPECT_EQ(ValueText(editor, p.ours), ExifValue(exif, p.exif)) << p.ours;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is closed and the bytes are written out by the end of the
    // statement, before a test opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(MetadataEditorRead, AsfTagsAndFactsAreWhatExiftoolReads)
{
    ExpectSameAsExiftool("tone.wma", "ASF",
                         {{"Title", "Title"},
                          {"Author", "Author"},
                          {"Copyright", "Copyright"},
                          {"Description", "Description"},
                          {"WM/AlbumTitle", "AlbumTitle"},
                          {"WM/AlbumArtist", "AlbumArtist"},
                          {"WM/Genre", "Genre"},
                          {"WM/Year", "Year"},
                          {"WM/TrackNumber", "TrackNumber"},
                          {"WM/Composer", "Composer"},
                          {"Bitrate", "MaxBitrate"},
                          {"FileSize", "FileLength"}});
    ExpectSameAsExiftool("tiny.wmv", "ASF",
                         {{"Title", "Title"},
                          {"Author", "Author"},
                          {"Bitrate", "MaxBitrate"},
                          {"WM/VideoWidth", "ImageWidth"},
                          {"WM/VideoHeight", "ImageHeight"}});
}

TEST(MetadataEditorRead, AsfDurationLeavesOutThePreroll)
{
    for (const char* file : {"tone.wma", "tiny.wmv"}) {
        const auto exif = ExifLines(Fixtures + file, "ASF");
        // exiftool's Duration is in seconds and counts the preroll in, while Preroll is in
        // milliseconds: 5 and 3000 would give 2 seconds here.
        const double seconds = std::stod(ExifValue(exif, "Duration")) - std::stod(ExifValue(exif, "Preroll")) / 1000;
        // Bit 1 of the ASF file properties flags marks a seekable file: flags of 2 or 3 give true,
        // 1 gives false.
        const bool seekable = (std::stoi(ExifValue(exif, "Flags")) & 2) != 0;
        MetadataEditor editor;
        editor.Open(Fixtures + file);
        const auto& duration = editor.GetAttributeByIndex(editor.GetAttributeIndices("Duration").at(0));
        ASSERT_EQ(duration.Type(), AttributeType::Qword);
        EXPECT_TRUE(duration.readOnly);
        // The attribute counts units of 100 nanoseconds, 10,000,000 to the second, so 2 seconds
        // are 20000000. Rounding keeps a product that falls just short of a whole number from
        // being cut to one unit less.
        EXPECT_EQ(std::get<uint64_t>(duration.value), static_cast<uint64_t>(std::llround(seconds * 1e7))) << file;
        EXPECT_EQ(ValueText(editor, "Seekable"), seekable ? "1" : "0") << file;
    }
}

TEST(MetadataEditorRead, StreamKindsOfEachFile)
{
    struct Case {
        const char* file;
        const char* audio;
        const char* video;
        const char* stridable;
    };
    for (const Case& c :
         {Case{"tone.wma", "1", "0", "0"}, Case{"tiny.wmv", "1", "1", "1"}, Case{"tone.mp3", "1", "0", "0"}}) {
        MetadataEditor editor;
        editor.Open(Fixtures + c.file);
        EXPECT_EQ(ValueText(editor, "HasAudio"), c.audio) << c.file;
        EXPECT_EQ(ValueText(editor, "HasVideo"), c.video) << c.file;
        EXPECT_EQ(ValueText(editor, "Stridable"), c.stridable) << c.file;
        EXPECT_EQ(ValueText(editor, "Is_Protected"), "0") << c.file;
        EXPECT_EQ(ValueText(editor, "FileSize"), std::to_string(std::filesystem::file_size(Fixtures + c.file)));
    }
}

TEST(MetadataEditorRead, Id3FramesUnderPlayerNamesAreWhatExiftoolReads)
{
    ExpectSameAsExiftool("tone.mp3", "ID3v2_3",
                         {{"Title", "Title"},
                          {"Author", "Artist"},
                          {"WM/AlbumTitle", "Album"},
                          {"WM/AlbumArtist", "Band"},
                          {"WM/Genre", "Genre"},
                          {"WM/TrackNumber", "Track"},
                          {"Copyright", "Copyright"},
                          {"WM/Composer", "Composer"}});
    // exiftool's group name carries the tag's version, so this file has to be looked up under
    // ID3v2_4 where tone.mp3 needs ID3v2_3.
    ExpectSameAsExiftool("v24.mp3", "ID3v2_4", {{"Title", "Title"}, {"Author", "Artist"}});
    // The stream's bit rate, not the file's size over its duration.
    ExpectSameAsExiftool("tone.mp3", "MPEG", {{"Bitrate", "AudioBitrate"}});
    ExpectSameAsExiftool("v24.mp3", "MPEG", {{"Bitrate", "AudioBitrate"}});
    // Text frames of the user's own are named by their description.
    MetadataEditor editor;
    editor.Open(Fixtures + "tone.mp3");
    EXPECT_EQ(ValueText(editor, "WM/Year"), "2007");
    EXPECT_EQ(ValueText(editor, "Mixer"), "Someone");
    // std::get throws when the variant holds another type, so this line also checks that the
    // duration is a 64-bit unsigned value.
    EXPECT_GT(std::get<uint64_t>(editor.GetAttributeByIndex(editor.GetAttributeIndices("Duration").at(0)).value), 0u);
}

TEST(MetadataEditorRead, NamesAreMatchedExactlyAndRepeatsAreKept)
{
    // The encoder wrote Author both into the content description and as an extended attribute, and a
    // lower-case "title" beside the content description's Title.
    MetadataEditor editor;
    editor.Open(Fixtures + "tone.wma");
    EXPECT_EQ(editor.GetAttributeIndices("Author").size(), 2u);
    EXPECT_EQ(editor.GetAttributeIndices("Title").size(), 1u);
    EXPECT_EQ(editor.GetAttributeIndices("title").size(), 1u);
    EXPECT_TRUE(editor.GetAttributeIndices("No such name").empty());
    // Valid indices run from 0 to the count less one, which makes the count itself the first one
    // out of range.
    EXPECT_THROW(editor.GetAttributeByIndex(editor.GetAttributeCount()), MediaError);
}

TEST(MetadataEditorRead, RefusesWhatIsNotAReadableMediaFile)
{
    TempFolder temp;
    const std::string wma = ReadBytes(Fixtures + "tone.wma");
    // The ASF header object starts with 30 bytes of its own, then its first child follows: a
    // 16-byte GUID and an 8-byte size, lowest byte first. Offset 30 + 16 + 7 = 53 is the highest
    // byte of that size, and 0x7f there is huge but still positive when read as a signed number.
    std::string badChildSize = wma;
    badChildSize[30 + 16 + 7] = '\x7f'; // the first header object's size: far past the header
    std::string noFileProperties = wma;
    noFileProperties[30] ^= 0x55; // the file properties object's GUID no longer matches
    WriteBytes(temp.File("text.wma"), "just some text, no media here\n");
    WriteBytes(temp.File("truncated.wma"), wma.substr(0, 200));
    WriteBytes(temp.File("child.wma"), badChildSize);
    WriteBytes(temp.File("nofp.wma"), noFileProperties);
    WriteBytes(temp.File("empty.mp3"), "");
    // The explicit length is needed because of the zero bytes: without it the string would stop
    // after four. The ten bytes form a complete ID3v2.3 header that announces a size of 0, so
    // there is a tag but no audio.
    WriteBytes(temp.File("id3only.mp3"), std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10));
    for (const char* name :
         {"text.wma", "truncated.wma", "child.wma", "nofp.wma", "empty.mp3", "id3only.mp3", "missing.wma"}) {
        MetadataEditor editor;
        EXPECT_THROW(editor.Open(temp.File(name)), MediaError) << name;
        // A failed Open must leave the editor closed, and a closed editor refuses even to count
        // its attributes.
        EXPECT_FALSE(editor.IsOpen()) << name;
        EXPECT_THROW(editor.GetAttributeCount(), MediaError) << name;
    }
    MetadataEditor editor;
    EXPECT_THROW(editor.Open(std::string(QDX_FIXTURES_DIR) + "/pdf/letter.pdf"), MediaError);
}

// Most files named as media are none: they are refused without an exception, through one open of
// the file at most, and through none when the bytes a caller already read tell. A start that does
// not tell (a tag behind more garbage than was read) is read on in the file.
TEST(MetadataEditorRead, FilesNamedAsMediaAreJudgedByOneReadOfTheirStart)
{
    TempFolder temp;
    const std::string mp3 = ReadBytes(Fixtures + "tone.mp3");
    // Longer than the 1024 bytes that Start::First1024 hands over, so the known start of
    // behind.mp3 is garbage throughout and the tag at offset 3000 can be found only in the file.
    const std::string garbage(3000, 'x');
    WriteBytes(temp.File("text.mp3"), "file 7 qqqqqqqqqq");
    WriteBytes(temp.File("behind.mp3"), garbage + mp3);
    WriteBytes(temp.File("long-text.mp3"), std::string(5000, 'q'));
    // The first bytes of a tag and of a frame's sync, but neither whole: the search goes past them.
    WriteBytes(temp.File("near-miss.mp3"), std::string("xxIDxI3\xff\x1f", 9) + std::string(100, 'q') + "\xffI");
    // Two near misses come first, "ID" without its "3" and 0xff followed by a byte without the
    // three high bits a sync needs. The real tag begins at 5 + 3000 = 3005.
    WriteBytes(temp.File("late.mp3"), std::string("IDx\xff\x1f", 5) + garbage + mp3);
    ASSERT_EQ(::mkfifo(temp.File("pipe.mp3").c_str(), 0600), 0);
    std::filesystem::create_directory(temp.File("folder.mp3"));
    std::map<std::string, int> opens;
    // Counts the opens that go through platform::fs, by file name. The count goes up before the
    // file is looked at, so refused opens of a pipe, a folder or a missing file count too.
    const auto previous = platform::fs::ReplaceReadOpener([&](const std::string& path) {
        ++opens[std::filesystem::path(path).filename().string()];
        struct stat info {};
        // A null source stands for a file that cannot be read. Checking the kind first matters for
        // pipe.mp3, since opening a FIFO for reading waits until someone writes to it.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::unique_ptr<platform::fs::ByteSource>();
        return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<testsupport::WholeFileSource>(path));
    });
    // How much of the file the caller has already read: nothing, at most 1024 bytes, or all of it.
    enum class Start { None, First1024, Whole };
    struct Case {
        const char* name;
        Start start;
        bool media;
        int opens;
    };
    // The last number is the opens expected. Text known whole needs 0, since nothing is left to
    // read; 1024 bytes of the 5000 in long-text.mp3 settle nothing and cost 1; tone.mp3 needs 0,
    // as its first 1024 bytes already tell.
    const Case cases[] = {
        {"text.mp3", Start::None, false, 1},       {"text.mp3", Start::Whole, false, 0},
        {"long-text.mp3", Start::None, false, 1},  {"long-text.mp3", Start::First1024, false, 1},
        {"behind.mp3", Start::None, true, 1},      {"behind.mp3", Start::First1024, true, 1},
        {"near-miss.mp3", Start::Whole, false, 0}, {"late.mp3", Start::Whole, true, 0},
        {"tone.mp3", Start::First1024, true, 0},   {"pipe.mp3", Start::None, false, 1},
        {"folder.mp3", Start::None, false, 1},     {"missing.mp3", Start::None, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " start " + std::to_string(static_cast<int>(c.start)));
        const std::string path = std::string(c.name) == "tone.mp3" ? Fixtures + c.name : temp.File(c.name);
        // Start::None must not call ReadBytes: on pipe.mp3 it would block, and missing.mp3 has
        // nothing to read.
        const std::string bytes = c.start == Start::None ? std::string() : ReadBytes(path);
        const std::string known = c.start == Start::First1024 ? bytes.substr(0, 1024) : bytes;
        const auto* data = reinterpret_cast<const uint8_t*>(known.data());
        // Holds a pointer into known, which therefore has to outlive the OpenIfMedia call. The
        // flag says that these bytes are the entire file, so the search may end with them.
        const platform::media::KnownStart start{{data, known.size()}, c.start == Start::Whole};
        opens.clear();
        MetadataEditor editor;
        bool opened = false;
        // The result is assigned inside the macro so that it can still be checked once the call is
        // known not to throw.
        ASSERT_NO_THROW(opened = editor.OpenIfMedia(path, start));
        EXPECT_EQ(opened, c.media);
        EXPECT_EQ(editor.IsOpen(), c.media);
        // Indexing the map creates a zero for a name that was never opened, which is what the
        // cases with 0 opens compare against.
        EXPECT_EQ(opens[c.name], c.opens);
        if (c.media) {
            EXPECT_EQ(ValueText(editor, "HasAudio"), "1");
        }
    }
    // From here on files are opened as before the swap, so the two checks below do not run through
    // the counting opener.
    platform::fs::ReplaceReadOpener(previous);
    // Open refuses the same files with the exception it always gave.
    MetadataEditor editor;
    EXPECT_THROW(editor.Open(temp.File("text.mp3")), MediaError);
    EXPECT_THROW(editor.Open(temp.File("pipe.mp3")), MediaError);
}

// The fuzzer's find: a TXXX frame TagLib could not parse is an UnknownFrame, read as any other
// frame without a player's name (the sanitizer fails the test on a wrong downcast).
TEST(MetadataEditorRead, AFrameTagLibCannotParseIsNotTakenForItsKind)
{
    platform::media::MetadataEditor editor;
    // Both outcomes pass, a file that opens or one refused with MediaError; another exception or a
    // crash fails the test. Fetching each attribute makes the editor produce the values, not just
    // the count.
    try {
        editor.Open(Fixtures + "fuzz/unknown-txxx-frame.mp3");
        for (uint16_t at = 0; at < editor.GetAttributeCount(); ++at)
            (void)editor.GetAttributeByIndex(at);
    } catch (const platform::media::MediaError&) {
    }
}
