// mp3 files whose tags are shaped as other taggers write them (world_mp3.py): what exiftool reads
// we read, and writing keeps every frame that was in the file, or leaves the file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "MediaTestSupport.h"
#include "platform/media/MediaError.h"
#include "support/ExifToolTags.h"

namespace {

using namespace mediatest;
using platform::media::MediaError;
using platform::media::MetadataEditor;
using testsupport::TempFolder;

class WorldMp3 : public testing::Test {
protected:
    void SetUp() override { MakeFiles(); }
    // Writes the files anew, as the script makes them.
    void MakeFiles() const
    {
        const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/media/world_mp3.py";
        ASSERT_EQ(testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(script) + " "
                                       + testsupport::ShellQuote(temp_.Path()))
                      .exitCode,
                  0);
    }
    std::string PathOf(const std::string& name) const { return temp_.Path() + "/" + name; }

    TempFolder temp_;
};

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(WorldMp3, TagsOfOtherTaggersReadAsExiftoolReadsThem)
{
    struct Case {
        const char* file;
        const char* group;
        const char* name; // ours
        const char* tag;  // exiftool's
    };
    const Case cases[] = {
        {"v23-rvad.mp3", "ID3v2_3", "WM/Genre", "Genre"},
        {"v23-rvad.mp3", "ID3v2_3", "Title", "Title"},
        {"v24-extended.mp3", "ID3v2_4", "Title", "Title"},
        {"v24-extended.mp3", "ID3v2_4", "WM/Genre", "Genre"},
        {"v22.mp3", "ID3v2_2", "WM/Genre", "Genre"},
        {"v22.mp3", "ID3v2_2", "Title", "Title"},
        {"garbage-before-audio.mp3", "ID3v2_3", "Title", "Title"},
        {"invalid-frame.mp3", "ID3v2_3", "Author", "Artist"},
        // The compressed album that does not inflate has no value to show.
        {"invalid-frame.mp3", "ID3v2_3", "WM/AlbumTitle", "Album"},
        // TagLib alone stops short of the frame after an extended header's CRC.
        {"v24-extended-crc.mp3", "ID3v2_4", "Author", "Artist"},
        {"v24-extended-crc.mp3", "ID3v2_4", "Title", "Title"},
        {"compressed-no-audio.mp3", "ID3v2_3", "Title", "Title"},
        {"ape-title.mp3", "APE", "Title", "Title"},
        {"ape-title.mp3", "ID3v2_3", "Author", "Artist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        MetadataEditor editor;
        ASSERT_NO_THROW(editor.Open(PathOf(c.file)));
        // exiftool prints a genre by its name.
        const std::string printed = testsupport::RunTool("exiftool -s3 -" + std::string(c.group) + ":" + c.tag + " "
                                                         + testsupport::ShellQuote(PathOf(c.file)))
                                        .output;
        EXPECT_EQ(ValueText(editor, c.name), printed.empty() ? "<none>" : printed.substr(0, printed.size() - 1));
    }
}

// Damage around the audio never costs a file its size and duration: the size is the one exiftool
// gives, the duration that of the same audio frames undamaged, and the tag is read where there is one.
TEST_F(WorldMp3, DamagedFilesKeepSizeAndDuration)
{
    MetadataEditor plain;
    plain.Open(PathOf("plain.mp3"));
    const std::string duration = ValueText(plain, "Duration");
    ASSERT_NE(duration, "0");
    struct Case {
        const char* file;
        bool audio;
        const char* title;
    };
    const Case cases[] = {
        {"garbage-before-audio.mp3", true, "After garbage"},
        // exiftool stops at the garbage and sees no tag; players look for one behind it.
        {"garbage-before-tag.mp3", true, "Behind garbage"},
        {"garbage-no-tag.mp3", true, "<none>"},
        {"invalid-first-frame.mp3", true, "<none>"},
        {"invalid-frame.mp3", true, "Damaged tag"},
        {"v24-extended.mp3", true, "Vier Ä"},
        {"compressed-no-audio.mp3", false, "Only a tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = PathOf(c.file);
        MetadataEditor editor;
        ASSERT_NO_THROW(editor.Open(path));
        EXPECT_EQ(ValueText(editor, "FileSize") + "\n",
                  testsupport::RunTool("exiftool -s3 -n -System:FileSize " + testsupport::ShellQuote(path)).output);
        const bool exiftoolHearsAudio = ExifValue(ExifLines(path, "MPEG"), "SampleRate") != "<none>";
        EXPECT_EQ(exiftoolHearsAudio, c.audio);
        EXPECT_EQ(ValueText(editor, "HasAudio"), c.audio ? "1" : "0");
        EXPECT_EQ(ValueText(editor, "Duration"), c.audio ? duration : "0");
        EXPECT_EQ(ValueText(editor, "Title"), c.title);
    }
}

// ID3v2.3 and v2.4 tags are written in their version with every other frame as it was, byte for
// byte (the split date, the relative-volume frame of v2.4 among them, the frame TagLib alone misses
// after an extended header). A file the library cannot write so is refused and left byte for byte:
// an ID3v2.2 tag, which it writes in no version of its own, an ID3v2.3 relative-volume frame, which
// it drops, and a compressed frame that does not inflate, which it would write empty.
TEST_F(WorldMp3, WritingKeepsEveryOtherFrameOrNothing)
{
    struct Case {
        const char* file;
        const char* group;
        bool written;
    };
    for (const Case& c : {Case{"v23-date.mp3", "ID3v2_3", true}, Case{"v24-extended.mp3", "ID3v2_4", true},
                          Case{"v24-extended-crc.mp3", "ID3v2_4", true}, Case{"v23-rvad.mp3", "ID3v2_3", false},
                          Case{"v22.mp3", "ID3v2_2", false}, Case{"invalid-frame.mp3", "ID3v2_3", false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = PathOf(c.file);
        const auto before = ExifLinesExcept(path, c.group, {"Title"});
        const auto bytes = Bytes(path);
        MetadataEditor editor;
        editor.Open(path);
        editor.ModifyAttribute(editor.GetAttributeIndices("Title").front(), std::string("Neuer Titel"));
        if (c.written) {
            EXPECT_NO_THROW(editor.Flush());
            EXPECT_EQ(ExifValue(ExifLines(path, c.group), "Title"), "Neuer Titel");
            EXPECT_EQ(ExifLinesExcept(path, c.group, {"Title"}), before);
        } else {
            EXPECT_THROW(editor.Flush(), MediaError);
            EXPECT_EQ(Bytes(path), bytes);
        }
    }
}

// mutagen's reading of a file's tags, with the ID3v1 fields standing in for the frames the ID3v2 tag
// lacks as mutagen merges them: frame id to its values joined by "; ".
std::map<std::string, std::string> MutagenTexts(const std::string& path)
{
    const std::string script = "import sys, mutagen\n"
                               "for k, v in (mutagen.File(sys.argv[1]).tags or {}).items():\n"
                               "    print(k[:4] + '=' + '; '.join(str(t) for t in getattr(v, 'text', [])))\n";
    const std::string output = testsupport::RunTool("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " "
                                                    + testsupport::ShellQuote(path))
                                   .output;
    std::map<std::string, std::string> texts;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            texts.emplace(line.substr(0, equals), line.substr(equals + 1));
    return texts;
}

// An ID3v1 tag alone or beside an ID3v2 tag that lacks a value, an ID3v2.4 tag with empty frames
// before others, and a frame with two values read as mutagen reads them; a value both tags hold is
// the ID3v2 tag's. Several values are shown in order, joined by "; ".
TEST_F(WorldMp3, EveryTagVersionReadsAsMutagenReadsIt)
{
    const std::pair<const char*, const char*> names[] = {
        {"Title", "TIT2"},       {"Author", "TPE1"},         {"WM/AlbumTitle", "TALB"}, {"WM/Year", "TDRC"},
        {"Description", "COMM"}, {"WM/TrackNumber", "TRCK"}, {"WM/Genre", "TCON"},
    };
    for (const char* file : {"id3v1-only.mp3", "v24-empty-frame.mp3", "v24-two-values.mp3", "both-tags.mp3"}) {
        const std::map<std::string, std::string> mutagen = MutagenTexts(PathOf(file));
        ASSERT_FALSE(mutagen.empty()) << file;
        MetadataEditor editor;
        ASSERT_NO_THROW(editor.Open(PathOf(file)));
        for (const auto& [name, frame] : names) {
            const auto theirs = mutagen.find(frame);
            EXPECT_EQ(ValueText(editor, name), theirs == mutagen.end() ? "<none>" : theirs->second)
                << file << " " << name;
        }
    }
    MetadataEditor editor;
    editor.Open(PathOf("v24-two-values.mp3"));
    EXPECT_EQ(ValueText(editor, "Author"), "piman; jzig");
}

// An impose of an mp3 with an ID3v1 tag writes it in step with the ID3v2 tag, cut to its field in
// Latin-1; every other tag exiftool reads stays as it was, and a file without an ID3v1 tag gets none.
TEST_F(WorldMp3, TheId3v1TagIsWrittenInStep)
{
    const std::string longTitle = "Neuer Titel \u2013 l\u00e4nger als drei\u00dfig Zeichen";
    struct Case {
        const char* file;
        const char* name;
        std::string value;
        std::set<std::string> changed;
        const char* v2Tag;
        const char* v1Tag; // the ID3v1 tag that follows, with the value it must then hold
        const char* v1Value;
    };
    const Case cases[] = {
        {"both-tags.mp3",
         "Title",
         longTitle,
         {"ID3v2_4:Title", "ID3v1:Title"},
         "ID3v2_4:Title",
         "ID3v1:Title",
         "Neuer Titel ? l\u00e4nger als drei\u00df"},
        // The album only the ID3v1 tag held is written into the ID3v2 tag too.
        {"both-tags.mp3",
         "WM/AlbumTitle",
         "Album Neu",
         {"ID3v2_4:Album", "ID3v1:Album"},
         "ID3v2_4:Album",
         "ID3v1:Album",
         "Album Neu"},
        {"both-tags.mp3",
         "WM/TrackNumber",
         "12/14",
         {"ID3v2_4:Track", "ID3v1:Track"},
         "ID3v2_4:Track",
         "ID3v1:Track",
         "12"},
        {"both-tags.mp3", "WM/Genre", "Jazz", {"ID3v2_4:Genre", "ID3v1:Genre"}, "ID3v2_4:Genre", "ID3v1:Genre", "8"},
        {"id3v1-only.mp3",
         "Author",
         "Neue Band",
         {"ID3v2_4:Artist", "ID3v1:Artist"},
         "ID3v2_4:Artist",
         "ID3v1:Artist",
         "Neue Band"},
        {"v24-two-values.mp3", "Title", "Drei", {"ID3v2_4:Title"}, "ID3v2_4:Title", nullptr, nullptr},
        // The empty frames hold no value: TagLib writes none.
        {"v24-empty-frame.mp3", "Title", "Danach", {"ID3v2_4:Title"}, "ID3v2_4:Title", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        MakeFiles();
        const std::string path = PathOf(c.file);
        const auto before = testsupport::ExifToolTags(path);
        MetadataEditor editor;
        editor.Open(path);
        editor.ModifyAttribute(editor.GetAttributeIndices(c.name).front(), c.value);
        ASSERT_NO_THROW(editor.Flush());
        const auto after = testsupport::ExifToolTags(path);
        EXPECT_EQ(testsupport::ChangedTags(before, after), c.changed);
        EXPECT_EQ(testsupport::ExifToolValue(after, c.v2Tag), c.value);
        if (c.v1Tag) {
            EXPECT_EQ(testsupport::ExifToolValue(after, c.v1Tag), c.v1Value);
        }
    }
}

} // namespace
