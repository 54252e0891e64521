// Reading the property sets of documents made by an office suite and by hand gives what
// exiftool and olefile read in the same files.
#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "platform/storage/properties/CodePage.h"

namespace {

using namespace platform::storage;
using namespace storage_test;

class FixtureReading : public testing::TestWithParam<const char*> {};

// Our layer locks what it opens, as the share modes ask, and tests run in parallel: each test
// reads a copy of its own so that two tests never contend for one fixture.
std::string OwnCopy(const TempFolder& folder, const char* fixture)
{
    return folder.CopyOf(fixture);
}

TEST_P(FixtureReading, SummarySetsMatchOlefile)
{
    const TempFolder folder;
    const std::string path = OwnCopy(folder, GetParam());
    const auto ours = OurReport(path);
    const auto theirs = OlefileReport(path);
    std::size_t compared = 0;
    for (const auto& [key, value] : theirs) {
        if (key.starts_with("summary/") || key.starts_with("docsummary/")) {
            ASSERT_TRUE(ours.contains(key)) << key << " = " << value;
            EXPECT_EQ(ours.at(key), value) << key;
            ++compared;
        }
    }
    for (const auto& [key, value] : ours) {
        if (!key.starts_with("user/")) {
            EXPECT_TRUE(theirs.contains(key)) << key << " = " << value;
        }
    }
    EXPECT_GE(compared, 3u);
}

TEST_P(FixtureReading, UserDefinedSetMatchesExiftool)
{
    const TempFolder folder;
    const std::string path = OwnCopy(folder, GetParam());
    const auto ours = OurReport(path);
    const auto tags = ExiftoolTags(path);
    std::size_t compared = 0;
    for (const auto& [key, value] : ours) {
        const std::string name = key.substr(5);
        if (key.starts_with("user/")
            && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos) {
            ASSERT_TRUE(tags.contains(name)) << name;
            EXPECT_EQ(tags.at(name), value) << name;
            ++compared;
        }
    }
    EXPECT_GE(compared, 1u);
}

INSTANTIATE_TEST_SUITE_P(Documents, FixtureReading,
                         testing::Values("report.doc", "budget.xls", "slides.ppt", "cyrillic-cp1251.doc",
                                         "version4.doc"));

TEST(FixtureReading, EightBitCodePageTextsComeAsUtf8)
{
    const TempFolder folder;
    const auto ours = OurReport(OwnCopy(folder, "cyrillic-cp1251.doc"));
    EXPECT_EQ(ours.at("summary/2"), "Отчёт за квартал");
    EXPECT_EQ(ours.at("docsummary/15"), "ООО «Пример»");
    EXPECT_EQ(ours.at("user/Project"), "Аполлон");
    // A dictionary name in the code page, which exiftool cannot turn into a tag.
    EXPECT_EQ(ours.at("user/Проверил"), "Ольга");
}

TEST(FixtureReading, ValuesKeepTheTypeStoredInTheFile)
{
    const TempFolder folder;
    OpenedSets opened = OpenSets(OwnCopy(folder, "cyrillic-cp1251.doc"), STGM_SHARE_EXCLUSIVE);
    std::unique_ptr<IPropertyStorage> set;
    ASSERT_EQ(opened.sets->Open(FMTID_UserDefinedProperties, STGM_SHARE_EXCLUSIVE, set), S_OK);
    const PROPVARIANT small = ReadOne(*set, PROPSPEC::ByName(u"small"));
    EXPECT_EQ(small.GetI2(), std::optional<std::int16_t>(-7));
    EXPECT_FALSE(small.GetI4());
    EXPECT_EQ(small.GetLPSTR(), nullptr);
    EXPECT_EQ(ReadOne(*set, PROPSPEC::ByName(u"Big")).GetI8(), std::optional<std::int64_t>(std::int64_t{1} << 40));
    ASSERT_NE(ReadOne(*set, PROPSPEC::ByName(u"Note")).GetLPWSTR(), nullptr);

    std::unique_ptr<IPropertyStorage> docSummary;
    ASSERT_EQ(opened.sets->Open(FMTID_DocSummaryInformation, STGM_SHARE_EXCLUSIVE, docSummary), S_OK);
    // Heading pairs are a vector of variants: known by type, not decoded.
    EXPECT_EQ(ReadOne(*docSummary, PROPSPEC::ById(12)).vt(), VT_VECTOR | VT_VARIANT);
}

TEST(FixtureReading, AbsentPropertiesReadEmptyAndAbsentSetsAreNotFound)
{
    const TempFolder folder;
    OpenedSets opened = OpenSets(OwnCopy(folder, "version4.doc"), STGM_SHARE_EXCLUSIVE);
    std::unique_ptr<IPropertyStorage> set;
    ASSERT_EQ(opened.sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), S_OK);
    std::array<PROPSPEC, 2> specs{PROPSPEC::ById(3), PROPSPEC::ById(2)};
    std::array<PROPVARIANT, 2> values;
    EXPECT_EQ(set->ReadMultiple(specs, values), S_OK);
    EXPECT_EQ(values[0].vt(), VT_EMPTY);
    EXPECT_EQ(*values[1].GetLPSTR(), "Version four");
    std::array<PROPSPEC, 1> missing{PROPSPEC::ById(3)};
    EXPECT_EQ(set->ReadMultiple(missing, std::span(values).first(1)), S_FALSE);

    OpenedSets plain = OpenSets(OwnCopy(folder, "no-property-sets.doc"), STGM_SHARE_EXCLUSIVE);
    EXPECT_EQ(plain.sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), STG_E_FILENOTFOUND);
    EXPECT_EQ(set, nullptr);
}

} // namespace

namespace {

using namespace platform::storage;
using namespace storage_test;

// Sets in code page 1200 keep 8-bit strings and dictionary names as UTF-16 (names padded to four
// bytes). exiftool reads their strings but not their names, so the names are checked as made.
TEST(FixtureReading, UnicodeSetsReadAndTakeNewNames)
{
    const TempFolder folder;
    const std::string path = folder.CopyOf("unicode-1200.doc");
    const auto tags = ExiftoolTags(path);
    auto ours = OurReport(path);
    EXPECT_EQ(ours.at("summary/2"), tags.at("Title"));
    EXPECT_EQ(ours.at("summary/4"), "Åsa");
    EXPECT_EQ(ours.at("docsummary/15"), tags.at("Company"));
    EXPECT_EQ(ours.at("user/Größe"), "Wert");
    EXPECT_EQ(ours.at("user/Anzahl"), "5");
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto user = OpenForWriting(*opened.sets, FMTID_UserDefinedProperties);
        ASSERT_TRUE(user);
        EXPECT_EQ(WriteOne(*user, PROPSPEC::ByName(u"Prüfer"), PROPVARIANT::LPSTR("Jörg")), S_OK);
        EXPECT_EQ(WriteOne(*user, PROPSPEC::ByName(u"GRÖßE"), PROPVARIANT::I4(1)), S_OK);
    }
    ours = OurReport(path);
    EXPECT_EQ(ours.at("user/Prüfer"), "Jörg");
    EXPECT_EQ(ours.at("user/Größe"), "Wert"); // names fold ASCII letters only
    EXPECT_EQ(ours.at("user/GRÖßE"), "1");
    EXPECT_EQ(ExiftoolTags(path).at("Title"), "Unicode Titel äöü");
}

} // namespace
