/*
 * Reads ASF and MP3 files through FATWMFFile and compares the values with what exiftool prints,
 * then writes changed values back with Impose and checks the file by its tags or by an MD5 of its
 * bytes. Names become ids through the catalogue, which grows when a file brings an unknown name,
 * so such an id can be looked up only after the read that adds it. Tests that write work on a copy
 * in the scratch folder, which keeps the fixtures unchanged. A recurring rule is that a display
 * form, such as a byte count in brackets, is for showing and must not end up in a file.
 */
#include "support/ScratchFolder.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATWMFFile.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/access/MediaAttributeText.h"
#include "model/values/NumberPropertyValues.h"
#include "model/values/PropertyType.h"
#include "platform/media/Attribute.h"
#include "platform/media/MetadataEditor.h"
#include "support/TestEnvironment.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace media = platform::media;

const std::string MediaFixtures = std::string(QDX_FIXTURES_DIR) + "/media/";

// Reading can add names to a catalogue, so each test starts from a new one; otherwise counts and
// ids would depend on the order of the tests.
CountedRef<AttributeTemplate> NewCatalogue()
{
    return CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
}

// Gives -1 for a name the catalogue does not have, which also lets a test check whether reading
// has added a name.
int32_t IdOf(const AttributeTemplate& catalogue, std::string_view displayName)
{
    const AttributeTemplateNode* node = catalogue.FindByDisplayName(displayName);
    return node ? node->GetDefinition().GetId() : -1;
}

std::string TextOf(const FATFile& file, const AttributeTemplate& catalogue, std::string_view displayName)
{
    const PropertyValue* value = file.GetValue(IdOf(catalogue, displayName));
    return value ? value->GetText() : "<none>";
}

// exiftool's lines "Tag: value" for one file, sorted; the file's own name, size and times left out.
std::string ExifTags(const std::string& path)
{
    // The file's length and the empty rating of the rewritten content description change with any write.
    return CommandOutput("exiftool -s -s -G1 -x System:all -x FileSize -x FileLength -x Rating " + ShellQuoted(path)
                         + " | sort");
}

std::string ExifTag(const std::string& path, const std::string& tag)
{
    // Three -s options print the bare value. The tag goes into the command unquoted, so it can
    // carry further options: "n -ASF:EncodingTime" turns into "-n -ASF:EncodingTime". A tag the
    // file lacks gives an empty string.
    std::string out = CommandOutput("exiftool -s -s -s -" + tag + " " + ShellQuoted(path));
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::string Md5(const std::string& path)
{
    // Reading from standard input keeps the path out of the output, so digests of two different
    // paths could be compared as whole strings.
    return CommandOutput("md5sum < " + ShellQuoted(path));
}

// Fixture with a catalogue, a scratch folder and an exception log per test. The log collects what
// Impose reports, so empty contents at the end of a test mean that nothing was refused or failed.
class FATWMFFileTest : public testing::Test {
protected:
    FATWMFFile Read(const std::string& path)
    {
        // With the null passed here the File Name attribute comes out as the whole path, which the
        // first reading test relies on.
        return FATWMFFile(catalogue.Get(), testsupport::AnchorKindSettings(), path, nullptr, path);
    }
    std::string Copy(const std::string& fixture)
    {
        const std::string target = scratch / fixture;
        // copy_file fails if the target exists, so a test can copy each fixture only once.
        std::filesystem::copy_file(MediaFixtures + fixture, target);
        return target;
    }
    void Choose(std::string_view displayName)
    {
        // The name must be in the catalogue already, since the definition is dereferenced
        // unchecked. For a name that only a file brings in, the file has to be read first.
        catalogue->FindDefinition(IdOf(*catalogue, displayName))->SetChosenForImpose(true);
    }
    void Store(FATFile& file, std::string_view displayName, const std::string& text)
    {
        // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on, with the
        // failure recorded.
        ASSERT_TRUE(file.SetAttribute(IdOf(*catalogue, displayName), text.c_str(), false));
    }

    CountedRef<AttributeTemplate> catalogue = NewCatalogue();
    ScratchFolder scratch;
    testsupport::ScopedExceptionLog log;
};

TEST(MediaAttributeTextTest, DisplayTextsByType)
{
    // One row pairs a raw value with its display text, the two type codes and the number kept
    // beside the text; the number is 0 where the value is not numeric.
    struct Case {
        media::AttributeValue value;
        std::string text;
        uint32_t catalogueType;
        uint16_t customVarType;
        int64_t number;
    };
    // A 32-bit value is shown as signed, so 0xFFFFFFFF reads -1, while the 16-bit 65535 stays
    // positive. The bytes EF BB BF and EF BF BE are U+FEFF and U+FFFE in UTF-8, a byte order mark
    // read in the right and in the swapped order; each becomes a readable prefix. The GUID has
    // text but catalogue type 0.
    const Case cases[] = {
        {uint32_t{5}, "5, 0x00000005", PropertyType::Int, 3, 5},
        {uint32_t{0xFFFFFFFF}, "-1, 0xffffffff", PropertyType::Int, 3, -1},
        {std::string(), "***** NULL *****", PropertyType::Text, 30, 0},
        {std::string("\xEF\xBB\xBFSilence"), "UTF-16LE BOM+Silence", PropertyType::Text, 30, 0},
        {std::string("\xEF\xBF\xBEQuiet"), "UTF-16BE BOM+Quiet", PropertyType::Text, 30, 0},
        {std::string("Zürich"), "Zürich", PropertyType::Text, 30, 0},
        {std::vector<uint8_t>(1024), "[1024 bytes]", PropertyType::Text, 30, 0},
        {true, "True", PropertyType::YesNo, 11, 1},
        {false, "False", PropertyType::YesNo, 11, 0},
        {uint64_t{0x100000002}, "4294967298, 0x0000000100000002", PropertyType::Int64, 20, 0x100000002},
        {uint16_t{65535}, "65535, 0xffff", PropertyType::Int, 2, 65535},
        {media::MakeGuid(0x75B22630, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}),
         "{75B22630-668E-11CF-A6D9-00AA0062CE6C}", 0, 72, 0},
    };
    for (const Case& c : cases) {
        const MediaAttributeReading reading = ReadMediaValue(c.value);
        EXPECT_EQ(reading.Text, c.text);
        EXPECT_EQ(reading.CatalogueType, c.catalogueType) << c.text;
        EXPECT_EQ(reading.CustomVarType, c.customVarType) << c.text;
        EXPECT_EQ(reading.Number, c.number) << c.text;
    }
}

TEST(MediaAttributeTextTest, LongTextsAreCutByCharacters)
{
    // Each "é" takes two bytes in UTF-8, so 300 of them are 600 bytes. A cut that counted bytes
    // could land inside a character.
    std::string long_;
    for (int i = 0; i < 300; ++i)
        long_ += "é";
    const std::string plain = ReadMediaValue(long_).Text;
    // The limit is 246 characters, here 492 bytes.
    EXPECT_EQ(plain.size(), 246u * 2);
    const std::string marked = ReadMediaValue("\xEF\xBB\xBF" + long_).Text;
    // After a byte order mark only 236 characters of the text are kept. With the 13 characters of
    // the prefix the result has 249.
    EXPECT_EQ(marked, "UTF-16LE BOM+" + long_.substr(0, 236 * 2));
}

TEST(MediaAttributeTextTest, PlaceholdersAreKnownAndValuesAreNot)
{
    for (const char* text :
         {"***** NULL *****", "[1024 bytes]", "UTF-16LE BOM+Silence", "UTF-16BE BOM+x", "5, 0x00000005",
          "4294967298, 0x0000000100000002", "Bad data type (9): value not displayed"})
        EXPECT_TRUE(IsMediaDisplayPlaceholder(text)) << text;
    // Near misses: a number without its hex form, brackets without a byte count, a list with
    // commas, and empty text are all real values a user may store.
    for (const char* text : {"Silence", "5", "[Live]", "1, 2, 3", ""})
        EXPECT_FALSE(IsMediaDisplayPlaceholder(text)) << text;
}

TEST_F(FATWMFFileTest, ReadsTheHeaderAttributesOfAnAsfFile)
{
    const FATWMFFile file = Read(MediaFixtures + "tone.wma");
    const std::string exif = MediaFixtures + "tone.wma";
    // Expected texts come from exiftool where possible, so an independent reader of the format
    // confirms the value.
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Title"), ExifTag(exif, "Title"));
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Author"), ExifTag(exif, "Author"));
    EXPECT_EQ(TextOf(file, *catalogue, "WM/AlbumTitle"), ExifTag(exif, "AlbumTitle"));
    EXPECT_EQ(TextOf(file, *catalogue, "WM/Genre"), ExifTag(exif, "Genre"));
    EXPECT_EQ(TextOf(file, *catalogue, "WM/Composer"), ExifTag(exif, "Composer"));
    EXPECT_EQ(TextOf(file, *catalogue, "Copyright"), "CC0");
    EXPECT_EQ(TextOf(file, *catalogue, "WM/TrackNumber"), "3");
    EXPECT_EQ(TextOf(file, *catalogue, "WM/Year"), ExifTag(exif, "Year"));
    // Flags show as "1" and "0" here, not as the "True" and "False" of the display text.
    EXPECT_EQ(TextOf(file, *catalogue, "HasAudio"), "1");
    EXPECT_EQ(TextOf(file, *catalogue, "HasVideo"), "0");
    const PropertyValue* duration = file.GetValue(IdOf(*catalogue, "Duration"));
    // Stops the test before the null pointer would be used. The raw value is then read as int64_t,
    // which matches the type checked next.
    ASSERT_NE(duration, nullptr);
    EXPECT_EQ(duration->GetType(), PropertyType::Int64);
    EXPECT_GT(*static_cast<const int64_t*>(duration->GetRawValue()), 0);
    EXPECT_GT(file.GetAttributeCount(), 10);
    EXPECT_EQ(file.GetKind(), FileKind::WMFFile);
    EXPECT_EQ(TextOf(file, *catalogue, "File Name"), MediaFixtures + "tone.wma");

    const FATWMFFile video = Read(MediaFixtures + "tiny.wmv");
    EXPECT_EQ(TextOf(video, *catalogue, "HasVideo"), "1");
    EXPECT_EQ(TextOf(video, *catalogue, "WM/VideoWidth"), ExifTag(MediaFixtures + "tiny.wmv", "ImageWidth"));
}

TEST_F(FATWMFFileTest, UnknownNamesGrowTheCatalogueAndEveryFileKeepsThem)
{
    const int32_t before = catalogue->GetCount();
    const FATWMFFile first = Read(MediaFixtures + "tone.mp3");
    const int32_t mixer = IdOf(*catalogue, "Mixer");
    // An id at or above the custom base belongs to a name added while reading, not to one of the
    // catalogue's own attributes.
    ASSERT_GE(mixer, catalogue->GetCustomBase());
    EXPECT_GT(catalogue->GetCount(), before);
    EXPECT_EQ(TextOf(first, *catalogue, "Mixer"), "Someone");
    EXPECT_EQ(first.GetCustomCount(), 50);
    EXPECT_EQ(TextOf(first, *catalogue, "Media_Title"), ExifTag(MediaFixtures + "tone.mp3", "Title"));

    // A second file finds the name in the catalogue and still keeps its value.
    const int32_t grown = catalogue->GetCount();
    const FATWMFFile second = Read(MediaFixtures + "tone.mp3");
    // The second read must reuse the id, not add "Mixer" again. The value still has to be kept,
    // even though the name is no longer new.
    EXPECT_EQ(catalogue->GetCount(), grown);
    EXPECT_EQ(TextOf(second, *catalogue, "Mixer"), "Someone");

    // The clone must carry the values of added names as well as those of the catalogue's own ids.
    const OwnedPtr<FATFile> copy = second.Clone();
    EXPECT_EQ(TextOf(*copy, *catalogue, "Mixer"), "Someone");
    EXPECT_EQ(TextOf(*copy, *catalogue, "Media_Title"), TextOf(second, *catalogue, "Media_Title"));
}

TEST_F(FATWMFFileTest, CustomNumbersAndFlagsKeepTheirType)
{
    // An empty file brings no media attributes, so the values below come only from the direct
    // calls to ProcessMediaAttribute.
    FATWMFFile file = Read(scratch.Write("empty.wma", ""));
    file.ProcessMediaAttribute({"Counter", 0, uint32_t{5}, false});
    file.ProcessMediaAttribute({"Flagged", 0, true, false});
    file.ProcessMediaAttribute({"Stamp", 0, media::Guid{}, false});
    const PropertyValue* counter = file.GetValue(IdOf(*catalogue, "Counter"));
    ASSERT_NE(counter, nullptr);
    // The attribute keeps the number itself: its text is "5", not the display form "5,
    // 0x00000005".
    EXPECT_EQ(counter->GetType(), PropertyType::Number);
    EXPECT_EQ(counter->GetText(), "5");
    EXPECT_EQ(TextOf(file, *catalogue, "Flagged"), "1");
    // The name of a GUID is added to the catalogue, but the file gets no value for it.
    EXPECT_NE(IdOf(*catalogue, "Stamp"), -1);
    EXPECT_EQ(TextOf(file, *catalogue, "Stamp"), "<none>");
    // Letter case does not matter: a lower-case "title" is the file's title too.
    file.ProcessMediaAttribute({"title", 0, std::string("Lower"), false});
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Title"), "Lower");
    file.ProcessMediaAttribute({"AUTHOR", 0, std::string("Upper"), false});
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Author"), "Upper");
    // A display form stays a display form in the catalogue's own ids.
    file.ProcessMediaAttribute({"Title", 0, std::string(), false});
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Title"), "***** NULL *****");
}

// A QWORD is never shown cut to 32 bits: the encoding time (a FILETIME) is the whole number exiftool
// reads, and a number too large for a 32-bit attribute is left out.
TEST_F(FATWMFFileTest, QwordValuesAreWholeOrNone)
{
    const std::string path = Copy("tone.wma");
    {
        // The inner block destroys the editor before the file is read again, so the reader does
        // not meet a file that is still being edited.
        media::MetadataEditor editor;
        editor.Open(path);
        editor.AddAttribute("WM/EncodingTime", uint64_t{128502000000000000});
        editor.Flush();
    }
    const FATWMFFile file = Read(path);
    const PropertyValue* time = file.GetValue(IdOf(*catalogue, "WM/EncodingTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetType(), PropertyType::Int64);
    // The -n option makes exiftool print the stored number instead of a formatted date. The number
    // is far above 32 bits, so a cut value could not match.
    EXPECT_EQ(time->GetText(), ExifTag(path, "n -ASF:EncodingTime"));
    EXPECT_EQ(time->GetText(), "128502000000000000");

    FATWMFFile other = Read(scratch.Write("empty.wma", ""));
    // 5000000000 is above the signed 32-bit limit of 2147483647, so no value is stored, rather
    // than a wrapped one. 2000000000 fits, and the earlier rejection does not block it.
    other.ProcessMediaAttribute({"NumberOfFrames", 0, uint64_t{5000000000}, false});
    EXPECT_EQ(TextOf(other, *catalogue, "NumberOfFrames"), "<none>");
    other.ProcessMediaAttribute({"NumberOfFrames", 0, uint64_t{2000000000}, false});
    EXPECT_EQ(TextOf(other, *catalogue, "NumberOfFrames"), "2000000000");
}

TEST_F(FATWMFFileTest, UnreadableFileKeepsItsPlainAttributes)
{
    // Plain text under a media extension: the constructor must return normally with no media
    // attributes, so one bad file does not break off the caller.
    const std::string path = scratch.Write("broken.wma", "not a media file");
    const FATWMFFile file = Read(path);
    EXPECT_EQ(file.GetAttributeCount(), 0);
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Title"), "<none>");
}

// An mp3 that does not start with its tag or an audio frame is still a media file to players.
TEST_F(FATWMFFileTest, GarbageBeforeTheTagCostsNothing)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/media/world_mp3.py";
    // The script writes its files into the scratch folder. Without exit status 0 there may be
    // nothing to read, so the test stops here.
    ASSERT_EQ(
        std::system(("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(scratch.Path().string())).c_str()),
        0);
    const std::string path = scratch / "garbage-before-tag.mp3";
    const FATWMFFile file = Read(path);
    // The option after the tag makes exiftool print the size as a plain byte count instead of a
    // rounded figure with a unit.
    EXPECT_EQ(TextOf(file, *catalogue, "FileSize"), ExifTag(path, "System:FileSize -n"));
    EXPECT_EQ(TextOf(file, *catalogue, "Media_Title"), "Behind garbage");
    EXPECT_EQ(TextOf(file, *catalogue, "HasAudio"), "1");
    const PropertyValue* duration = file.GetValue(IdOf(*catalogue, "Duration"));
    ASSERT_NE(duration, nullptr);
    EXPECT_GT(*static_cast<const int64_t*>(duration->GetRawValue()), 0);
}

TEST_F(FATWMFFileTest, FactoryBuildsKindSeven)
{
    const std::string path = MediaFixtures + "tone.wma";
    FileAttributesParams params;
    params.Template = catalogue.Get();
    params.Kind = FileKind::WMFFile;
    params.Path = path;
    // Both paths name the same file, as in the fixture's Read.
    params.DocumentPath = path;
    const OwnedPtr<FATFile> made = CreateFileAttributes(params);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetClassName(), "FATWMFFile");
    EXPECT_EQ(TextOf(*made, *catalogue, "Media_Title"), "Silence");
    const OwnedPtr<FATFile> empty =
        CreateEmptyFileAttributes(FileKind::WMFFile, catalogue.Get(), testsupport::AnchorKindSettings());
    ASSERT_TRUE(empty);
    // An object made without a file still knows the media ids, although nothing has been read into
    // it.
    EXPECT_TRUE(empty->Has(IdOf(*catalogue, "WM/Genre")));
}

TEST_F(FATWMFFileTest, ImposeWritesChangedTagsAndLeavesTheRest)
{
    const std::string path = Copy("tone.wma");
    const std::string before = ExifTags(path);
    FATWMFFile file = Read(path);
    for (std::string_view name : {"Media_Title", "WM/Genre", "WM/AlbumTitle", "Copyright"})
        Choose(name);
    // The dash and the Chinese character lie outside Latin-1, so the title survives only if the
    // text is converted correctly on the way out and back.
    Store(file, "Media_Title", "Neue Stille – 静");
    Store(file, "WM/Genre", "Drone");
    EXPECT_TRUE(file.Impose({}));

    EXPECT_EQ(ExifTag(path, "Title"), "Neue Stille – 静");
    EXPECT_EQ(ExifTag(path, "Genre"), "Drone");
    // The expected listing is the old one with two lines exchanged, so any other tag that changed
    // or vanished shows up. A text missing from the listing would make replace throw.
    std::string expected = before;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Title: Silence", "Title: Neue Stille – 静"},
                                   {"Genre: Ambient", "Genre: Drone"}})
        expected.replace(expected.find(from), from.size(), to);
    // A changed value can move a line in the sorted listing, so both sides are sorted once more by
    // the same command before they are compared.
    EXPECT_EQ(CommandOutput("printf '%s' " + ShellQuoted(ExifTags(path)) + " | sort"),
              CommandOutput("printf '%s' " + ShellQuoted(expected) + " | sort"));
    EXPECT_EQ(log.Contents(), "");

    const FATWMFFile again = Read(path);
    EXPECT_EQ(TextOf(again, *catalogue, "Media_Title"), "Neue Stille – 静");
}

TEST_F(FATWMFFileTest, ImposeChangesAndAddsTags)
{
    struct Case {
        const char* fixture;
        const char* authorTag;
        const char* title;
    };
    // exiftool names the author tag differently in the two formats, hence authorTag. The title is
    // not stored anew and shows whether the other tags survived. Both rounds share the catalogue,
    // so the choices of the first still hold in the second.
    for (const Case& c : {Case{"v24.mp3", "Artist", "Four"}, Case{"tiny.wmv", "Author", "Clip"}}) {
        const std::string path = Copy(c.fixture);
        FATWMFFile file = Read(path);
        Choose("Media_Author");
        Choose("WM/Composer"); // neither file has one
        Store(file, "Media_Author", "Other Tagger");
        Store(file, "WM/Composer", "Someone New");
        EXPECT_TRUE(file.Impose({})) << c.fixture;
        EXPECT_EQ(ExifTag(path, c.authorTag), "Other Tagger") << c.fixture;
        EXPECT_EQ(ExifTag(path, "Composer"), "Someone New") << c.fixture;
        EXPECT_EQ(ExifTag(path, "Title"), c.title) << c.fixture;
    }
    EXPECT_EQ(log.Contents(), "");
}

TEST_F(FATWMFFileTest, PlaceholdersAndUnchangedValuesAreNeverWritten)
{
    const std::string path = Copy("tone.wma");
    // A digest of the whole file is stricter than a list of tags: it also catches a rewrite that
    // leaves the tags equal but moves bytes.
    const std::string md5 = Md5(path);
    FATWMFFile file = Read(path);
    for (int32_t id = FirstMediaId; id <= LastMediaId; ++id)
        if (AttributeDefinition* definition = catalogue->FindDefinition(id); definition && definition->IsImposeable())
            definition->SetChosenForImpose(true);
    // A value read as a display form stays one: here the empty title a file might hold.
    file.ProcessMediaAttribute({"Title", 0, std::string(), false});
    // Having nothing to write counts as success.
    EXPECT_TRUE(file.Impose({}));
    EXPECT_EQ(Md5(path), md5);

    // An object that read nothing (an import) writes no display form either.
    FATWMFFile imported(catalogue.Get(), testsupport::AnchorKindSettings());
    const std::string location = path;
    // This object was built without a path, so its location is set by hand to tell Impose which
    // file is meant.
    ASSERT_TRUE(imported.SetAttribute(FILE_LOCATION, location.c_str(), false));
    Store(imported, "Media_Title", "***** NULL *****");
    Store(imported, "WM/Genre", "[12 bytes]");
    Store(imported, "Copyright", "UTF-16LE BOM+CC0");
    // Here the display forms are passed over silently and Impose succeeds. The edited one below
    // makes it return false and logs an entry.
    EXPECT_TRUE(imported.Impose({}));
    EXPECT_EQ(Md5(path), md5);
    EXPECT_EQ(log.Contents(), "");

    // A display form the user edited is still no value: it is refused, and the refusal is logged.
    file.ProcessMediaAttribute({"Title", 0, std::string("\xEF\xBB\xBFSilence"), false});
    // The text differs from the one just read, so it counts as a change and cannot be skipped as
    // unchanged.
    Store(file, "Media_Title", "UTF-16LE BOM+Quiet");
    EXPECT_FALSE(file.Impose({}));
    EXPECT_EQ(Md5(path), md5);
    EXPECT_NE(log.Contents().find("Title: \"UTF-16LE BOM+Quiet\" only shows a value"), std::string::npos);
}

TEST_F(FATWMFFileTest, FailedWriteIsLogged)
{
    const std::string path = Copy("tone.wma");
    FATWMFFile file = Read(path);
    Choose("Media_Title");
    Store(file, "Media_Title", "Gone");
    // The file vanishes between reading and writing. Impose has to return false and log the
    // failure, not throw.
    std::filesystem::remove(path);
    EXPECT_FALSE(file.Impose({}));
    EXPECT_NE(log.Contents().find("Impose Failed. Unable to write the media attribute"), std::string::npos);
}

TEST_F(FATWMFFileTest, HeaderFactsAreNotWrittenAndTheRefusalIsLogged)
{
    const std::string path = Copy("tone.wma");
    const std::string md5 = Md5(path);
    FATWMFFile file = Read(path);
    Choose("FileSize");
    // FileSize describes the file and is not a tag in it. Choosing it and storing "5" must leave
    // the bytes alone, and the log entry has to name the attribute.
    Store(file, "FileSize", "5");
    EXPECT_FALSE(file.Impose({}));
    EXPECT_EQ(Md5(path), md5);
    EXPECT_NE(log.Contents().find("media attribute FileSize"), std::string::npos);
}

} // namespace
