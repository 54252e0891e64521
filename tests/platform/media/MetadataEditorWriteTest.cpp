/*
 * Checks that MetadataEditor's changes reach ASF and mp3 files and that nothing else in them
 * moves. The tests that write work on a copy in a temporary folder: they note what exiftool reads,
 * open the copy, modify or add attributes, call Flush, then compare exiftool's new reading and the
 * editor's own after reopening. A successful Flush closes the editor, so it must be opened again
 * before anything is read back; a failed one leaves it open. Other tests cover refused changes,
 * changes dropped by Close, and a Flush that has nothing to write.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "platform/media/MediaError.h"

using namespace mediatest;
using platform::media::AttributeType;
using platform::media::AttributeValue;
using platform::media::Guid;
using platform::media::MediaError;
using platform::media::MetadataEditor;
using testsupport::TempFolder;

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// For names that must occur once. A repeated name is reported as a failure and the first index is
// returned; a missing one makes at() throw, which ends the test instead of reading past an empty
// list.
uint16_t IndexOf(const MetadataEditor& editor, const std::string& name)
{
    const auto indices = editor.GetAttributeIndices(name);
    EXPECT_EQ(indices.size(), 1u) << name;
    return indices.at(0);
}

// Counts the direct entries of the folder, subfolders included, without descending. A temporary
// file left beside the one copy would make it 2.
size_t FilesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The dash and the two ideographs do not exist in Latin-1, so the title survives only if it is
// stored as Unicode: 12 characters, 18 bytes in UTF-8.
const std::string NewTitle = "Nouveau \u2013 \u6771\u4eac";

} // namespace

TEST(MetadataEditorWrite, AsfTitleAndNewTypedAttributesReachTheFile)
{
    for (const char* file : {"tone.wma", "tiny.wmv"}) {
        SCOPED_TRACE(file);
        TempFolder temp;
        const std::string path = temp.Copy(Fixtures + file, file);
        // The three tags left out are the ones this test changes, FileLength because the file
        // grows or shrinks with its header. The Quiddex attributes are not listed, so the later
        // comparison also relies on exiftool printing no values for them in this group.
        const auto before = ExifLinesExcept(path, "ASF", {"Title", "BeatsPerMinute", "FileLength"});

        MetadataEditor editor;
        editor.Open(path);
        editor.ModifyAttribute(IndexOf(editor, "Title"), std::string(NewTitle));
        editor.AddAttribute("WM/BeatsPerMinute", uint32_t{120});
        editor.AddAttribute("Quiddex/Flag", true);
        editor.AddAttribute("Quiddex/Blob", std::vector<uint8_t>{1, 2, 3, 4});
        editor.Flush();
        EXPECT_FALSE(editor.IsOpen());

        const auto exif = ExifLines(path, "ASF");
        EXPECT_EQ(ExifValue(exif, "Title"), NewTitle);
        EXPECT_EQ(ExifValue(exif, "BeatsPerMinute"), "120");
        // The ASF header stores the size of the whole file, so a write that changes the header's
        // length has to update this field too.
        EXPECT_EQ(ExifValue(exif, "FileLength"), std::to_string(std::filesystem::file_size(path)));
        EXPECT_EQ(ExifLinesExcept(path, "ASF", {"Title", "BeatsPerMinute", "FileLength"}), before);
        EXPECT_EQ(FilesIn(temp.Path()), 1u) << "no temporary file left";

        editor.Open(path);
        EXPECT_EQ(ValueText(editor, "Title"), NewTitle);
        const auto& bpm = editor.GetAttributeByIndex(IndexOf(editor, "WM/BeatsPerMinute"));
        // Comparing variants checks the type along with the value: 120 stored as a 64-bit number
        // or as text would fail, as would the flag below if it came back as an integer.
        EXPECT_EQ(bpm.value, AttributeValue(uint32_t{120}));
        EXPECT_EQ(editor.GetAttributeByIndex(IndexOf(editor, "Quiddex/Flag")).value, AttributeValue(true));
        EXPECT_EQ(editor.GetAttributeByIndex(IndexOf(editor, "Quiddex/Blob")).value,
                  AttributeValue(std::vector<uint8_t>{1, 2, 3, 4}));
    }
}

TEST(MetadataEditorWrite, AsfAddedAuthorGoesIntoTheContentDescription)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "tone.wma", "a.wma");
    MetadataEditor editor;
    editor.Open(path);
    editor.ModifyAttribute(IndexOf(editor, "Copyright"), std::string()); // empties the field
    editor.Flush();
    editor.Open(path);
    EXPECT_TRUE(editor.GetAttributeIndices("Copyright").empty());
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBF2024"
    // in one piece would be read as a single oversized escape.
    editor.AddAttribute("Copyright",
                        std::string("\xEF\xBB\xBF"
                                    "2024 Someone")); // kept with its leading BOM
    editor.Flush();
    EXPECT_EQ(ExifValue(ExifLines(path, "ASF"), "Copyright"), "2024 Someone"); // exiftool drops the BOM
    editor.Open(path);
    EXPECT_EQ(ValueText(editor, "Copyright"),
              "\xEF\xBB\xBF"
              "2024 Someone");
}

TEST(MetadataEditorWrite, Mp3TitleAndNewFramesReachTheTagInItsVersion)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "tone.mp3", "tone.mp3");
    // exiftool's names for what the additions below touch; Description ends up as Comment.
    // UserDefinedText is left out as a whole, so the existing Mixer entry needs a check of its own
    // further down.
    const std::vector<std::string> changed = {"Title", "Conductor", "UserDefinedText", "Comment"};
    const auto before = ExifLinesExcept(path, "ID3v2_3", changed);

    MetadataEditor editor;
    editor.Open(path);
    editor.ModifyAttribute(IndexOf(editor, "Title"), std::string(NewTitle));
    editor.AddAttribute("WM/Conductor", std::string("Maestro"));
    editor.AddAttribute("WM/Mood", std::string("Calm")); // its frame is new in ID3v2.4
    editor.AddAttribute("Quiddex Note", uint32_t{42});   // a name without a frame of its own
    editor.AddAttribute("Description", std::string("Notes"));
    editor.Flush();

    const auto exif = ExifLines(path, "ID3v2_3");
    EXPECT_EQ(ExifValue(exif, "Title"), NewTitle);
    EXPECT_EQ(ExifValue(exif, "Conductor"), "Maestro");
    EXPECT_EQ(ExifValue(exif, "Comment"), "Notes");
    // Several lines share the tag UserDefinedText and ExifValue returns just the first, so whole
    // lines are searched for, description in brackets included.
    EXPECT_NE(std::find(exif.begin(), exif.end(), "UserDefinedText=(WM/Mood) Calm"), exif.end());
    EXPECT_NE(std::find(exif.begin(), exif.end(), "UserDefinedText=(Quiddex Note) 42"), exif.end());
    EXPECT_NE(std::find(exif.begin(), exif.end(), "UserDefinedText=(Mixer) Someone"), exif.end());
    EXPECT_EQ(ExifLinesExcept(path, "ID3v2_3", changed), before);
    // The MPEG group describes the audio frames; the same lines as in the untouched fixture show
    // that the larger tag did not disturb them.
    EXPECT_EQ(ExifLines(path, "MPEG"), ExifLines(Fixtures + "tone.mp3", "MPEG"));

    editor.Open(path);
    EXPECT_EQ(ValueText(editor, "Title"), NewTitle);
    // The number was given as uint32_t but comes back as text, since an ID3 text frame has no
    // numeric type.
    EXPECT_EQ(ValueText(editor, "Quiddex Note"), "42");
    EXPECT_EQ(ValueText(editor, "WM/Mood"), "Calm");
    EXPECT_EQ(ValueText(editor, "WM/Year"), "2007");
}

TEST(MetadataEditorWrite, RefusesWhatTheFileCannotHold)
{
    MetadataEditor editor;
    // No file is open yet, so both kinds of change and Flush have to throw.
    EXPECT_THROW(editor.ModifyAttribute(0, std::string("x")), MediaError);
    EXPECT_THROW(editor.AddAttribute("Title", std::string("x")), MediaError);
    EXPECT_THROW(editor.Flush(), MediaError);

    // The fixtures are opened in place here, not copied, so this test must not reach a Flush that
    // has something to write.
    editor.Open(Fixtures + "tone.wma");
    // The value has the attribute's own type, uint64_t, so the refusal comes from Duration being
    // read-only and not from a mismatch. The next line is the reverse: Title may be changed, but
    // not to a number.
    EXPECT_THROW(editor.ModifyAttribute(IndexOf(editor, "Duration"), uint64_t{1}), MediaError);
    EXPECT_THROW(editor.ModifyAttribute(IndexOf(editor, "Title"), uint32_t{1}), MediaError);
    EXPECT_THROW(editor.ModifyAttribute(editor.GetAttributeCount(), std::string("x")), MediaError);
    EXPECT_THROW(editor.AddAttribute("", std::string("x")), MediaError);
    EXPECT_THROW(editor.AddAttribute("Quiddex/Id", Guid{}), MediaError);

    editor.Open(Fixtures + "tone.mp3");
    EXPECT_THROW(editor.ModifyAttribute(IndexOf(editor, "Bitrate"), uint32_t{1}), MediaError);
    EXPECT_THROW(editor.AddAttribute("WM/Picture", std::vector<uint8_t>{1}), MediaError);
    // The same name and type are accepted for ASF files in the first test; what may be added
    // depends on the open file's format.
    EXPECT_THROW(editor.AddAttribute("Quiddex/Flag", true), MediaError);
    // AddAttribute returns the new attribute's index, and the number 7 is already held as the text
    // "7" before anything is written.
    const uint16_t track = editor.AddAttribute("WM/TrackNumber", uint16_t{7});
    EXPECT_EQ(editor.GetAttributeByIndex(track).value, AttributeValue(std::string("7")));
    editor.Close(); // nothing was written
}

TEST(MetadataEditorWrite, CloseAndAnUnchangedFlushLeaveTheFileAlone)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "tone.wma", "same.wma");
    const std::string original = ReadBytes(path);
    // Equal bytes alone would not reveal a file rewritten with the same content; the modification
    // time does.
    const auto stamp = std::filesystem::last_write_time(path);
    MetadataEditor editor;
    editor.Open(path);
    editor.ModifyAttribute(IndexOf(editor, "Title"), std::string("Dropped"));
    editor.Close();
    // The title changed before Close must be gone after reopening, otherwise the Flush below would
    // have something to write.
    editor.Open(path);
    editor.Flush();
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

TEST(MetadataEditorWrite, FailedFlushLeavesNoTraceAndStaysOpen)
{
    TempFolder temp;
    const std::string path = temp.Copy(Fixtures + "tone.mp3", "gone.mp3");
    MetadataEditor editor;
    editor.Open(path);
    editor.ModifyAttribute(IndexOf(editor, "Title"), std::string("Lost"));
    // Swaps the file while the editor holds a pending change: the old one is removed and another
    // is created under its name, not written over in place. The stream is a temporary, so the text
    // is written out before Flush runs.
    std::filesystem::remove(path);
    std::ofstream(path) << "no longer an mp3 file\n";
    EXPECT_THROW(editor.Flush(), MediaError);
    // The editor stays open after the failure, unlike after a successful Flush, and the text that
    // took the file's place must be left as it is.
    EXPECT_TRUE(editor.IsOpen());
    EXPECT_EQ(ReadBytes(path), "no longer an mp3 file\n");
    EXPECT_EQ(FilesIn(temp.Path()), 1u) << "no temporary file left";
}

namespace {

// Every tag exiftool reads, empty ones included, by group, sorted; the file system's own facts and
// the lengths that follow from the new header are left out.
std::vector<std::string> AllTagsBut(const std::string& path, const std::vector<std::string>& changed)
{
    const std::string output =
        testsupport::RunTool("exiftool -args -a -u -n -G1 " + testsupport::ShellQuote(path)).output;
    std::istringstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The tag lies between the first colon and the first equals sign: in "-ID3v2_3:Title=x"
        // they are at 8 and 14, so 5 characters from position 9 give "Title". Later colons or
        // equals signs in the value do no harm. The group is not compared, so a changed name is
        // left out in all groups.
        const std::string tag = line.substr(line.find(':') + 1, line.find('=') - line.find(':') - 1);
        const bool left = line.rfind("-System:", 0) == 0 || line.rfind("-ExifTool:", 0) == 0 || tag == "FileLength"
            || std::find(changed.begin(), changed.end(), tag) != changed.end();
        if (!left)
            lines.push_back(line);
    }
    // Sorting lets a tag move within the file without counting as a change. Repeated lines stay,
    // so a lost duplicate still shows.
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// Changing one tag changes that tag alone: no field appears, disappears or changes besides it.
TEST(MetadataEditorWrite, OneChangedTagIsTheOnlyChange)
{
    for (const char* file : {"tone.wma", "tiny.wmv", "tone.mp3"}) {
        SCOPED_TRACE(file);
        TempFolder temp;
        const std::string path = temp.Copy(Fixtures + file, file);
        const auto before = AllTagsBut(path, {"Title"});
        MetadataEditor editor;
        editor.Open(path);
        editor.ModifyAttribute(editor.GetAttributeIndices("Title").at(0), std::string("Changed"));
        editor.Flush();
        EXPECT_EQ(AllTagsBut(path, {"Title"}), before);
        // A second editor reads the title from the file, so nothing the first one kept in memory
        // can make the check pass.
        MetadataEditor again;
        again.Open(path);
        EXPECT_EQ(ValueText(again, "Title"), "Changed");
    }
}
