// mp3 files whose tags are shaped as other taggers write them (world_mp3.py): what exiftool reads
// we read, and writing keeps every frame that was in the file, or leaves the file as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MediaTestSupport.h"
#include "platform/media/MediaError.h"

namespace {

using namespace mediatest;
using platform::media::MediaError;
using platform::media::MetadataEditor;
using testsupport::TempFolder;

class WorldMp3 : public testing::Test {
protected:
    void SetUp() override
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.name);
        MetadataEditor editor;
        ASSERT_NO_THROW(editor.Open(PathOf(c.file)));
        // exiftool prints a genre by its name.
        const std::string printed = testsupport::RunTool("exiftool -s3 -" + std::string(c.group) + ":" + c.tag + " "
                                                         + testsupport::ShellQuote(PathOf(c.file)))
                                        .output;
        EXPECT_EQ(ValueText(editor, c.name) + "\n", printed);
        EXPECT_NE(ValueText(editor, "FileSize"), "<none>");
        EXPECT_NE(ValueText(editor, "Duration"), "<none>");
    }
}

// ID3v2.3 and v2.4 tags are written in their version with every other frame as it was, byte for
// byte (the split date, the relative-volume frame of v2.4 among them). A file the library cannot
// write so is refused and left byte for byte: an ID3v2.2 tag, which it writes in no version of its
// own, and an ID3v2.3 relative-volume frame, which it drops.
TEST_F(WorldMp3, WritingKeepsEveryOtherFrameOrNothing)
{
    struct Case {
        const char* file;
        const char* group;
        bool written;
    };
    for (const Case& c : {Case{"v23-date.mp3", "ID3v2_3", true}, Case{"v24-extended.mp3", "ID3v2_4", true},
                          Case{"v23-rvad.mp3", "ID3v2_3", false}, Case{"v22.mp3", "ID3v2_2", false}}) {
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

} // namespace
