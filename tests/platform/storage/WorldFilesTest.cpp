// Compound files shaped the way other programs write them: what exiftool and olefile read of
// them we read too, and writing into them keeps every other property as it was.
#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "platform/storage/properties/CodePage.h"
#include "platform/storage/PropertySetsReread.h"

namespace {

using namespace platform::storage;
using namespace storage_test;

std::vector<std::uint8_t> FromHex(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Each text ends in a character beyond ASCII: converters that hold one back until they see what
// follows must still give it (the bytes are Python's codecs' encoding of the text).
TEST(WorldFiles, CodePagesKeepATextsLastCharacter)
{
    struct Case {
        std::uint16_t codePage;
        const char* hex;
        const char* text;
    };
    const Case cases[] = {
        {1255, "ebe5faf8fa20f9ece5ed", "כותרת שלום"},
        {932, "95f18d908f91836583588367", "報告書テスト"},
        {1251, "cef2f7b8f2", "Отчёт"},
        {1253, "d9ecdde3e1", "Ωμέγα"},
        {1258, "d0e0", "Đà"},
        {1252, "4772f6df65", "Größe"},
        {936, "b1a8b8e6", "报告"},
        {949, "bab8b0edbcad", "보고서"},
        {950, "b3f8a769", "報告"},
        // The rest of the code pages the layer names itself or hands to iconv by number (hex by
        // Python's codecs).
        {1250, "a3f3649f", "Łódź"},
        {1254, "41f061e7", "Ağaç"},
        {1256, "caded1edd1", "تقرير"},
        {1257, "d06961756c69f8", "Šiaulių"},
        {874, "c3d2c2a7d2b9", "รายงาน"},
        {10000, "4361668e", "Café"},
        {20866, "efd4dea3d4", "Отчёт"},
        {21866, "ebc9a7d7", "Київ"},
        {51932, "caf3b9f0bdf1", "報告書"},
        {51949, "bab8b0edbcad", "보고서"},
        {54936, "b1a8b8e6", "报告"},
        {28591, "4772f6df65", "Größe"},
        {28592, "a3f364bc", "Łódź"},
        {28603, "d06961756c69f8", "Šiaulių"},
        {28605, "507269782035a4", "Prix 5€"},
        {437, "477294e165", "Größe"},
        {850, "477294e165", "Größe"},
        {866, "8ee2e7f1e2", "Отчёт"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(DecodeCodePage(FromHex(c.hex), c.codePage), c.text);
        EXPECT_EQ(EncodeCodePage(c.text, c.codePage), FromHex(c.hex));
    }
}

// The code pages of one byte a character are read through tables made from the system's converter:
// every byte the converter takes reads as it reads it, alone and within a text, and a byte it
// refuses reads as U+FFFD.
TEST(WorldFiles, SingleByteCodePagesReadEveryByteAsTheSystemsConverter)
{
    const auto converted = [](iconv_t converter, std::string in) -> std::optional<std::string> {
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        std::string out(in.size() * 4 + 16, '\0');
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)
            || iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    };
    for (const std::uint16_t codePage :
         std::initializer_list<std::uint16_t>{874, 1250,  1251,  1252,  1253,  1254,  1256,  1257,  437,   850,
                                              866, 10000, 20127, 20866, 21866, 28591, 28592, 28595, 28597, 28605}) {
        SCOPED_TRACE(codePage);
        const std::string name = codePage == 20127 ? "ASCII"
            : codePage == 10000                    ? "MACINTOSH"
            : codePage == 20866                    ? "KOI8-R"
            : codePage == 21866                    ? "KOI8-U"
            : codePage >= 28591                    ? "ISO-8859-" + std::to_string(codePage - 28590)
                                                   : "CP" + std::to_string(codePage);
        const iconv_t converter = iconv_open("UTF-8", name.c_str());
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
        std::string taken;
        std::vector<std::uint8_t> takenBytes;
        for (int byte = 1; byte < 256; ++byte) {
            const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(byte)};
            const std::optional<std::string> alone = converted(converter, std::string(1, static_cast<char>(byte)));
            EXPECT_EQ(DecodeCodePage(bytes, codePage), alone ? *alone : "\xEF\xBF\xBD") << byte;
            if (alone)
                takenBytes.push_back(static_cast<std::uint8_t>(byte));
        }
        const std::optional<std::string> whole =
            converted(converter, std::string(takenBytes.begin(), takenBytes.end()));
        ASSERT_TRUE(whole);
        EXPECT_EQ(DecodeCodePage(takenBytes, codePage), *whole);
        iconv_close(converter);
    }
}

class WorldFolder : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/storage/world_files.py";
        storage_test::Run("/usr/bin/python3 " + Quoted(script) + " " + Quoted(folder_.Path()));
    }
    std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }

    TempFolder folder_;
};

// The keys olefile reports for the summary sets, with what we read under them.
void ExpectAsOlefile(const std::string& path, const std::vector<std::string>& keys)
{
    const auto theirs = OlefileReport(path);
    const auto ours = OurReport(path);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(theirs.count(key));
        ASSERT_TRUE(ours.count(key));
        EXPECT_EQ(ours.at(key), theirs.at(key));
    }
}

TEST_F(WorldFolder, EightBitTitlesAndASummaryWithADictionaryReadAsOlefileReadsThem)
{
    ExpectAsOlefile(PathOf("hebrew-1255.doc"), {"summary/1", "summary/2"});
    ExpectAsOlefile(PathOf("japanese-932.doc"), {"summary/1", "summary/2"});
    ExpectAsOlefile(PathOf("summary-dictionary.xls"),
                    {"summary/1", "summary/8", "summary/11", "summary/12", "summary/13", "summary/19"});
    EXPECT_EQ(OurReport(PathOf("hebrew-1255.doc")).at("summary/2"), "כותרת שלום");
}

// exiftool reads the user-defined properties behind an empty first section written in the standard
// form; the forms other writers leave (a size of nought, no bytes at all) hold the same properties.
TEST_F(WorldFolder, UserDefinedPropertiesBehindAnEmptySectionReadAsExiftoolReadsThem)
{
    const auto tags = ExiftoolTags(PathOf("empty-first-section.xls"));
    ASSERT_EQ(tags.at("Kind"), "Gutless");
    for (const char* name :
         {"empty-first-section.xls", "empty-first-section-size0.xls", "empty-first-section-at-end.xls"}) {
        SCOPED_TRACE(name);
        const auto ours = OurReport(PathOf(name));
        EXPECT_EQ(ours.at("user/Kind"), tags.at("Kind"));
        EXPECT_EQ(ours.at("user/Records"), tags.at("Records"));
    }
}

// Non-ASCII text written into sets that say nothing of their code page must come out readable.
TEST_F(WorldFolder, TextIntoASetWithoutCodePageSaysHowToReadIt)
{
    const std::string path = PathOf("no-code-page.doc");
    const auto before = OlefileReport(path);
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Überschrift")), S_OK);
        auto docSummary = OpenForWriting(*opened.sets, FMTID_DocSummaryInformation);
        ASSERT_EQ(WriteOne(*docSummary, PROPSPEC::ById(15), PROPVARIANT::LPSTR("Завод")), S_OK);
    }
    const auto tags = ExiftoolTags(path);
    EXPECT_EQ(tags.at("Title"), "Überschrift");
    EXPECT_EQ(tags.at("Company"), "Завод");
    EXPECT_EQ(tags.at("Author"), "Ann");
    const auto after = OlefileReport(path);
    EXPECT_EQ(after.at("summary/2"), "Überschrift");
    EXPECT_EQ(after.at("summary/1"), "1252");
    EXPECT_EQ(after.at("summary/4"), before.at("summary/4"));
    EXPECT_EQ(after.at("summary/14"), before.at("summary/14"));
    EXPECT_EQ(after.at("stream/WordDocument"), before.at("stream/WordDocument"));
}

// A set whose value table points values into one another cannot be laid out again without
// changing what other readers take from it: the write is refused and the file stays as it was.
TEST_F(WorldFolder, AWriteIntoADamagedSetIsRefused)
{
    const std::string path = PathOf("damaged-summary.doc");
    const auto bytes = ReadBytes(path);
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        std::unique_ptr<IPropertyStorage> summary;
        ASSERT_EQ(opened.sets->Open(FMTID_SummaryInformation, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, summary), S_OK);
        EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("New")), STG_E_DOCFILECORRUPT);
        EXPECT_EQ(*ReadOne(*summary, PROPSPEC::ById(14)).GetI4(), 5);
    }
    EXPECT_EQ(ReadBytes(path), bytes);
}

// A summary made for a file that has only the document summary takes that set's code page, and
// the reread takes the new set's code page as part of the edit.
TEST_F(WorldFolder, ANewSummaryTakesTheCodePageOfTheDocumentSummary)
{
    const std::string original = PathOf("docsummary-only.doc");
    const std::string written = PathOf("written.doc");
    std::filesystem::copy_file(original, written);
    {
        OpenedSets opened = OpenSets(written, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Отчёт")), S_OK);
    }
    const auto report = OlefileReport(written);
    EXPECT_EQ(report.at("summary/1"), "1251");
    EXPECT_EQ(report.at("summary/2"), "Отчёт");
    EXPECT_EQ(report.at("docsummary/15"), "Завод");
    EXPECT_EQ(ExiftoolTags(written).at("Title"), "Отчёт");
    const IntendedChange title[] = {{FMTID_SummaryInformation, PROPSPEC::ById(2)}};
    EXPECT_EQ(UnintendedChange(original, written, title), std::nullopt);
    EXPECT_NE(UnintendedChange(original, written, {}), std::nullopt);
}

TEST_F(WorldFolder, TheRereadNamesWhatChangedBeyondTheIntendedProperties)
{
    const std::string original = PathOf("colliding-names.doc");
    const std::string written = PathOf("written.doc");
    std::filesystem::copy_file(original, written);
    {
        OpenedSets opened = OpenSets(written, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto user = OpenForWriting(*opened.sets, FMTID_UserDefinedProperties);
        ASSERT_EQ(WriteOne(*user, PROPSPEC::ByName(u"Duration"), PROPVARIANT::LPSTR("4 Minuten")), S_OK);
        ASSERT_EQ(WriteOne(*user, PROPSPEC::ByName(u"Reviewer"), PROPVARIANT::LPSTR("Eve")), S_OK);
    }
    const IntendedChange both[] = {{FMTID_UserDefinedProperties, PROPSPEC::ByName(u"duration")},
                                   {FMTID_UserDefinedProperties, PROPSPEC::ByName(u"Reviewer")}};
    EXPECT_EQ(UnintendedChange(original, written, both), std::nullopt);
    const auto onlyOne = std::span(both).first(1);
    EXPECT_NE(UnintendedChange(original, written, onlyOne), std::nullopt);
    EXPECT_NE(UnintendedChange(original, written, {}), std::nullopt);
    // Another document differs in its other streams.
    EXPECT_NE(UnintendedChange(FixturePath("version4.doc"), FixturePath("cyrillic-cp1251.doc"), {}), std::nullopt);
    EXPECT_EQ(UnintendedChange(original, PathOf("missing.doc"), both), "the written file does not read back");
}

// Public files of other projects (tests/fixtures/storage/README.md): the summary sets as olefile
// reads them, and every user-defined property under the name and with the value exiftool gives.
TEST(WorldFiles, PublicFilesReadAsOlefileAndExiftoolReadThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> olefileKeys;
        std::size_t userDefined;
    };
    const Case cases[] = {
        // A user-defined "Document number" (VT_I4) beside names the catalogue has in other types.
        {"TestRobert_Flaherty.doc",
         {"summary/1", "summary/2", "summary/4", "summary/8", "summary/12", "summary/18", "docsummary/2",
          "docsummary/14", "docsummary/15"},
         4},
        // An empty first document-summary section, and a second whose size runs four bytes past the
        // stream. olefile reads no second section and keeps the terminators of this summary's
        // texts, so exiftool judges it all.
        {"NoGutsRecords.xls", {}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FixturePath(c.name);
        ExpectAsOlefile(path, c.olefileKeys);
        const auto tags = ExiftoolTags(path);
        const auto ours = OurReport(path);
        std::size_t userDefined = 0;
        for (const auto& [key, value] : ours) {
            if (!key.starts_with("user/"))
                continue;
            ++userDefined;
            // exiftool's tag: each word capitalised, the blanks taken out
            std::string tag;
            for (std::size_t i = 5; i < key.size(); ++i)
                if (key[i] != ' ')
                    tag += key[i - 1] == ' ' || i == 5 ? static_cast<char>(std::toupper(key[i])) : key[i];
            ASSERT_TRUE(tags.count(tag)) << tag;
            EXPECT_EQ(value, tags.at(tag)) << tag;
        }
        EXPECT_EQ(userDefined, c.userDefined);
    }
    const auto crystal = OurReport(FixturePath("NoGutsRecords.xls"));
    EXPECT_EQ(crystal.at("summary/4"), ExiftoolTags(FixturePath("NoGutsRecords.xls")).at("Author"));
    EXPECT_EQ(OurReport(FixturePath("TestRobert_Flaherty.doc")).at("user/Document number"), "1");
}

} // namespace
