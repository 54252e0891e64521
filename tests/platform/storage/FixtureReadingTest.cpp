// Reading the property sets of documents made by an office suite and by hand gives what
// exiftool and olefile read in the same files.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

#include "StorageTestSupport.h"
#include "platform/storage/StorageFailure.h"
#include "platform/storage/compound/ByteSource.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/properties/CodePage.h"
#include "platform/storage/properties/CompoundPropertySetStorage.h"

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

namespace {

// Counts the bytes read from what it wraps.
class CountedSource final : public ByteSource {
public:
    CountedSource(std::unique_ptr<ByteSource> inner, std::uint64_t& read) : inner_(std::move(inner)), read_(read) {}
    std::uint64_t Size() const override { return inner_->Size(); }
    void Read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        read_ += out.size();
        inner_->Read(offset, out);
    }
    void Replace(const std::vector<Patch>& patches, std::uint64_t newSize) override
    {
        inner_->Replace(patches, newSize);
    }

private:
    std::unique_ptr<ByteSource> inner_;
    std::uint64_t& read_;
};

// What every set of the file reads: the codes of opening, the values of the ids up to 40 and
// the entries listed.
struct SetsRead {
    std::vector<StatusCode> opened;
    std::vector<PROPVARIANT> values;
    std::vector<std::tuple<std::optional<std::u16string>, PROPID, VARTYPE>> entries;

    friend bool operator==(const SetsRead&, const SetsRead&) = default;
};

SetsRead ReadEverySet(const std::vector<std::uint8_t>& bytes, bool writable, std::uint64_t& read)
{
    SetsRead result;
    std::shared_ptr<CompoundFile> file;
    try {
        file = std::make_shared<CompoundFile>(std::make_unique<CountedSource>(MemorySource(bytes), read), writable);
    } catch (const StorageFailure& failure) {
        result.opened.push_back(failure.code);
        return result;
    }
    CompoundPropertySetStorage sets(file);
    for (const FMTID& fmtid : {FMTID_SummaryInformation, FMTID_DocSummaryInformation, FMTID_UserDefinedProperties}) {
        std::unique_ptr<IPropertyStorage> set;
        result.opened.push_back(sets.Open(fmtid, STGM_READ | STGM_SHARE_EXCLUSIVE, set));
        if (!set) {
            continue;
        }
        for (PROPID id = 0; id < 40; ++id) {
            result.values.push_back(ReadOne(*set, PROPSPEC::ById(id)));
        }
        std::unique_ptr<IEnumSTATPROPSTG> listed;
        EXPECT_EQ(set->Enum(listed), S_OK);
        if (!listed) {
            continue;
        }
        std::array<STATPROPSTG, 1> entry;
        std::uint32_t fetched = 0;
        while (listed->Next(entry, fetched) == S_OK) {
            result.entries.emplace_back(entry[0].lpwstrName, entry[0].propid, entry[0].vt);
        }
    }
    return result;
}

} // namespace

// A file opened for reading leaves a large value unread that no reading looks into (the slides'
// thumbnail); what it reads is what a file opened for writing, which reads every byte, reads.
TEST(FixtureReading, AFileOpenedForReadingReadsTheSameValuesAsOneOpenedForWriting)
{
    for (const char* fixture :
         {"report.doc", "budget.xls", "slides.ppt", "cyrillic-cp1251.doc", "version4.doc", "NoGutsRecords.xls",
          "TestRobert_Flaherty.doc", "unicode-1200.doc", "fixed-names.doc"}) {
        const auto bytes = ReadBytes(FixturePath(fixture));
        std::uint64_t readOnly = 0;
        std::uint64_t readWrite = 0;
        EXPECT_EQ(ReadEverySet(bytes, false, readOnly), ReadEverySet(bytes, true, readWrite)) << fixture;
        if (std::string_view(fixture) == "slides.ppt") {
            EXPECT_GT(readWrite, 440'000u);
            EXPECT_LT(readOnly, 64'000u);
        }
    }
}

// The summary of the slides, a stream of 442,780 bytes, starts the file's sector 21; its section
// at byte 48 holds 13 values, the thumbnail (id 17) last, at byte 308 of the section.
TEST(FixtureReading, AChangedTableOfALargeSetReadsTheSameOpenedForReadingOrWriting)
{
    constexpr std::size_t Stream = 22 * 512;
    constexpr std::size_t Section = Stream + 48;
    constexpr std::size_t Thumbnail = Section + 308;
    constexpr std::size_t ThumbnailEntry = Section + 8 + 12 * 8;
    const auto original = ReadBytes(FixturePath("slides.ppt"));
    const auto put = [](std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        std::size_t width;
    } changes[] = {
        {"the thumbnail as a blob too long for it", Thumbnail, VT_BLOB, 2},
        {"the thumbnail as a text", Thumbnail, VT_LPSTR, 2},
        {"the thumbnail as a wide text", Thumbnail, VT_LPWSTR, 2},
        {"the thumbnail as a short blob", Thumbnail + 4, 100, 4},
        {"the thumbnail as the dictionary", ThumbnailEntry, PID_DICTIONARY, 4},
        {"the last date at the thumbnail", ThumbnailEntry - 4, 308, 4},
        {"a section larger than its stream", Section, 442'740, 4},
        {"a section smaller than its thumbnail", Section, 400'000, 4},
        {"a value past the section", ThumbnailEntry + 4, 442'800, 4},
        {"two sections at one place", Stream + 24, 2, 4},
    };
    for (const auto& change : changes) {
        auto bytes = original;
        put(bytes, change.at, change.value, change.width);
        if (change.at == Thumbnail + 4) {
            put(bytes, Thumbnail, VT_BLOB, 2);
        }
        // A text runs on past the bytes a value left unread keeps, to the end of the first sector.
        if (change.at == Thumbnail && change.value != VT_BLOB) {
            std::fill(bytes.begin() + Thumbnail + 8, bytes.begin() + Stream + 512, 'A');
        }
        if (change.value == VT_LPWSTR) {
            put(bytes, Thumbnail + 4, 100, 4);
        }
        std::uint64_t read = 0;
        EXPECT_EQ(ReadEverySet(bytes, false, read), ReadEverySet(bytes, true, read)) << change.what;
    }
}
