// Compound documents shaped as other programs write them (tests/platform/storage/world_files.py):
// what exiftool reads we show, and an impose changes nothing but what it writes, or nothing at all.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>

#include "model/ModelTestSupport.h"
#include "model/kinds/FATCompoundFile.h"
#include "model/values/TaggedNumber.h"
#include "platform/time/LocalTime.h"
#include "shared/log/ExceptionLog.h"
#include "support/RunTool.h"

namespace {

using testsupport::RunTool;
using testsupport::ShellQuote;

class CompoundWorld : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qdx-world-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/storage/world_files.py";
        ASSERT_EQ(RunTool("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(folder_)).exitCode, 0);
        log_ = folder_ + "/ExceptionLog.txt";
        SetExceptionLogPath(log_);
        SetZone("UTC");
    }
    void TearDown() override
    {
        ClearExceptionLogPath();
        SetZone("UTC");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static void SetZone(const char* zone)
    {
        ::setenv("TZ", zone, 1);
        platform::time::ReloadTimeZone();
    }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    std::string Log() const
    {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder_;
    std::string log_;
};

int32_t IdOf(AttributeTemplate& catalogue, const char* name)
{
    const AttributeTemplateNode* node = catalogue.FindByDisplayName(name);
    return node ? node->GetDefinition().GetId() : -1;
}

// exiftool's every tag (-G1 -a -u) but the file system's, "[group] name" -> value.
std::map<std::string, std::string> AllTags(const std::string& path)
{
    std::map<std::string, std::string> tags;
    std::istringstream lines(RunTool("TZ=UTC exiftool -G1 -a -u -s " + ShellQuote(path)).output);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(": ");
        if (colon == std::string::npos || line.starts_with("[System]") || line.starts_with("[ExifTool]"))
            continue;
        // "[Group]   Name   : value" as "[Group] Name"
        const auto group = line.find(']') + 1;
        std::string name = line.substr(group, colon - group);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        const std::string key = line.substr(0, group) + " " + name;
        tags[key] += line.substr(colon + 2) + ";"; // repeated tags (two code pages) are kept together
    }
    return tags;
}

std::map<std::string, std::string> StreamDigests(const std::string& path)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/storage/olefile_report.py";
    std::map<std::string, std::string> streams;
    std::istringstream lines(RunTool("/usr/bin/python3 " + ShellQuote(script) + " " + ShellQuote(path)).output);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("stream\t"))
            streams[line.substr(7, line.rfind('\t') - 7)] = line.substr(line.rfind('\t') + 1);
    return streams;
}

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A date field kept as midnight UTC names that day in every zone, and an impose of an unchanged
// day writes nothing.
TEST_F(CompoundWorld, ADateOnlyPropertyIsItsDayInEveryZone)
{
    EXPECT_EQ(AllTags(PathOf("date-only.doc"))["[FlashPix] Due"], "2026:03:14 00:00:00;");
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo"}) {
        SCOPED_TRACE(zone);
        SetZone(zone);
        const std::string path = PathOf(std::string("due-")
                                        + (zone[0] == 'U'       ? "utc"
                                               : zone[1] == 'm' ? "ny"
                                                                : "tokyo")
                                        + ".doc");
        std::filesystem::copy_file(PathOf("date-only.doc"), path);
        auto catalogue = NewTemplate();
        FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
        const int32_t due = IdOf(*catalogue, "Due");
        ASSERT_TRUE(file.GetValue(due));
        EXPECT_EQ(file.GetValue(due)->GetText(), "2026/03/14");
        catalogue->FindDefinition(due)->SetChosenForImpose(true);
        EXPECT_TRUE(file.Impose({}));
        EXPECT_EQ(Bytes(path), Bytes(PathOf("date-only.doc")));
        // A new day goes back as that day at midnight UTC.
        ASSERT_TRUE(file.SetPropertyFromText(due, "2026/04/01"));
        EXPECT_TRUE(file.Impose({}));
        EXPECT_EQ(AllTags(path)["[FlashPix] Due"], "2026:04:01 00:00:00;");
    }
}

// A summary section that carries a dictionary at id 0 is read whole, as exiftool reads it.
TEST_F(CompoundWorld, ASummaryWithADictionaryIsReadWhole)
{
    const std::string path = PathOf("summary-dictionary.xls");
    const auto tags = AllTags(path);
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
    EXPECT_EQ(std::string(file.GetTextValue(LAST_SAVED_BY)) + ";", tags.at("[FlashPix] LastModifiedBy"));
    // exiftool's "2022:06:18 04:26:40" is our date and time.
    for (const auto& [date, time, tag] : {std::tuple{PRINT_DATE, PRINT_TIME, "[FlashPix] LastPrinted"},
                                          std::tuple{DOC_CREATE_DATE, DOC_CREATE_TIME, "[FlashPix] CreateDate"},
                                          std::tuple{LAST_SAVED_DATE, LAST_SAVED_TIME, "[FlashPix] ModifyDate"}}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(file.GetValue(date) && file.GetValue(time));
        std::string exif = tags.at(tag);
        std::replace(exif.begin(), exif.begin() + 10, ':', '/');
        EXPECT_EQ(file.GetValue(date)->GetText() + " " + file.GetValue(time)->GetText() + ";", exif);
    }
    EXPECT_TRUE(file.GetValue(SECURITY));
}

// The user-defined properties behind an empty first document-summary section are what exiftool
// reads of the standard form, also where a writer left the empty section with a size of nought
// or with no bytes at all.
TEST_F(CompoundWorld, AnEmptyFirstSectionKeepsTheUserDefinedProperties)
{
    const auto tags = AllTags(PathOf("empty-first-section.xls"));
    ASSERT_EQ(tags.at("[FlashPix] Kind"), "Gutless;");
    for (const char* name :
         {"empty-first-section.xls", "empty-first-section-size0.xls", "empty-first-section-at-end.xls"}) {
        SCOPED_TRACE(name);
        auto catalogue = NewTemplate();
        FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, PathOf(name));
        EXPECT_EQ(std::string(file.GetTextValue(IdOf(*catalogue, "Kind"))) + ";", tags.at("[FlashPix] Kind"));
        const int32_t records = IdOf(*catalogue, "Records");
        ASSERT_TRUE(file.GetValue(records));
        EXPECT_EQ(file.GetValue(records)->GetText() + ";", tags.at("[FlashPix] Records"));
    }
}

// A user-defined name that an attribute of another type has keeps its value under the name with
// its type, as exiftool shows the value.
TEST_F(CompoundWorld, ANameOfAnotherTypeKeepsItsValue)
{
    const auto tags = AllTags(PathOf("colliding-names.doc"));
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, PathOf("colliding-names.doc"));
    const int32_t number = IdOf(*catalogue, "Document number (Number)");
    ASSERT_GE(number, 0);
    EXPECT_EQ(std::to_string(RawOf<TaggedNumber>(file, number).value.int32) + ";",
              tags.at("[FlashPix] DocumentNumber"));
    EXPECT_EQ(std::string(file.GetTextValue(IdOf(*catalogue, "Duration (Text)"))) + ";",
              tags.at("[FlashPix] Duration"));
    EXPECT_EQ(RawOf<uint8_t>(file, IdOf(*catalogue, "Title (Yes or No)")), 1);
    EXPECT_FALSE(file.GetValue(TITLE));
    EXPECT_FALSE(catalogue->FindDefinition(number)->IsImposeable());
}

// Office files without a code page: a non-ASCII title and a new custom text are what exiftool
// reads afterwards, every other tag and every stream but the property sets stay as they were,
// and no set the edit does not need is added.
TEST_F(CompoundWorld, ImposeRoundTripsChangeOnlyWhatIsWritten)
{
    for (const char* name : {"no-code-page.doc", "no-code-page.xls", "no-code-page.ppt", "summary-only.doc"}) {
        SCOPED_TRACE(name);
        const std::string path = PathOf(name);
        auto tagsBefore = AllTags(path);
        auto streamsBefore = StreamDigests(path);
        auto catalogue = NewTemplate();
        FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
        ASSERT_TRUE(file.SetPropertyFromText(TITLE, "Größenbericht"));
        catalogue->FindDefinition(TITLE)->SetChosenForImpose(true);
        catalogue->FindDefinition(IdOf(*catalogue, "Project"))->SetChosenForImpose(true); // no value: not written
        EXPECT_TRUE(file.Impose({}));
        auto tagsAfter = AllTags(path);
        EXPECT_EQ(tagsAfter["[FlashPix] Title"], "Größenbericht;");
        for (auto* tags : {&tagsBefore, &tagsAfter})
            for (const char* edited : {"[FlashPix] Title", "[FlashPix] CodePage", "[File] FileModifyDate",
                                       "[File] FileAccessDate", "[File] FileInodeChangeDate"})
                tags->erase(edited);
        EXPECT_EQ(tagsAfter, tagsBefore);
        auto streamsAfter = StreamDigests(path);
        EXPECT_EQ(streamsAfter.count("\\x05DocumentSummaryInformation"),
                  streamsBefore.count("\\x05DocumentSummaryInformation"));
        streamsBefore.erase("\\x05SummaryInformation");
        streamsAfter.erase("\\x05SummaryInformation");
        EXPECT_EQ(streamsAfter, streamsBefore);
    }
    EXPECT_EQ(Log(), "");
}

// A summary set whose values overlap cannot be laid out again: the impose fails for the file,
// says why in the log, and leaves it byte for byte.
TEST_F(CompoundWorld, ADamagedDocumentIsRefusedAndLeftAsItWas)
{
    const std::string path = PathOf("damaged-summary.doc");
    const auto before = Bytes(path);
    auto catalogue = NewTemplate();
    FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
    ASSERT_TRUE(file.SetPropertyFromText(TITLE, "Replaced"));
    catalogue->FindDefinition(TITLE)->SetChosenForImpose(true);
    EXPECT_FALSE(file.Impose({}));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_NE(Log().find("MESSAGE: Impose Failed. Write Failed: the property set is damaged"), std::string::npos)
        << Log();
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".qdx-"), std::string::npos);
}

// A file that lacks one of the two summary sets gets it made for the edit: every edit is written,
// the new set states its code page (the other set's, else UTF-16), and every other tag exiftool
// reads, and every stream but the property sets, stays as it was.
TEST_F(CompoundWorld, AnImposeMakesTheSummarySetTheFileLacks)
{
    struct Case {
        const char* name;
        const char* newCodePage; // exiftool's name of the new set's code page
    };
    for (const Case& c : {Case{"summary-only.doc", "Windows Latin 1 (Western European)"},
                          Case{"docsummary-only.doc", "Windows Cyrillic"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        auto tagsBefore = AllTags(path);
        auto streamsBefore = StreamDigests(path);
        {
            auto catalogue = NewTemplate();
            FATCompoundFile file(catalogue.Get(), KindSettings{}, nullptr, path);
            ASSERT_TRUE(file.SetPropertyFromText(TITLE, "Отчёт"));
            ASSERT_TRUE(file.SetPropertyFromText(COMPANY, "Nordwind"));
            catalogue->FindDefinition(TITLE)->SetChosenForImpose(true);
            catalogue->FindDefinition(COMPANY)->SetChosenForImpose(true);
            EXPECT_TRUE(file.Impose({}));
        }
        auto tagsAfter = AllTags(path);
        EXPECT_EQ(tagsAfter["[FlashPix] Title"], "Отчёт;");
        EXPECT_EQ(tagsAfter["[FlashPix] Company"], "Nordwind;");
        EXPECT_EQ(tagsAfter["[FlashPix] CodePage"], tagsBefore["[FlashPix] CodePage"] + c.newCodePage + ";");
        for (auto* tags : {&tagsBefore, &tagsAfter})
            for (const char* edited : {"[FlashPix] Title", "[FlashPix] Company", "[FlashPix] CodePage",
                                       "[File] FileModifyDate", "[File] FileAccessDate", "[File] FileInodeChangeDate"})
                tags->erase(edited);
        EXPECT_EQ(tagsAfter, tagsBefore);
        auto streamsAfter = StreamDigests(path);
        for (auto* streams : {&streamsBefore, &streamsAfter})
            for (const char* set : {"\\x05SummaryInformation", "\\x05DocumentSummaryInformation"})
                streams->erase(set);
        EXPECT_EQ(streamsAfter, streamsBefore);
        auto catalogue = NewTemplate();
        FATCompoundFile again(catalogue.Get(), KindSettings{}, nullptr, path);
        EXPECT_EQ(std::string(again.GetTextValue(TITLE)), "Отчёт");
        EXPECT_EQ(std::string(again.GetTextValue(COMPANY)), "Nordwind");
    }
    EXPECT_EQ(Log(), "");
}

// Public files of other projects (tests/fixtures/storage): the user-defined values exiftool reads
// are shown, a number under a name the catalogue has as a text with its type.
TEST_F(CompoundWorld, PublicFilesShowTheirUserDefinedValues)
{
    const std::string crystal = std::string(QDX_FIXTURES_DIR) + "/storage/NoGutsRecords.xls";
    const auto crystalTags = AllTags(crystal);
    auto catalogue = NewTemplate();
    FATCompoundFile workbook(catalogue.Get(), KindSettings{}, nullptr, crystal);
    const std::string base = "Business Objects Context Information";
    for (const std::string suffix : {"", "1", "2", "3", "4", "5", "6", "7"}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(std::string(workbook.GetTextValue(IdOf(*catalogue, (base + suffix).c_str()))) + ";",
                  crystalTags.at("[FlashPix] BusinessObjectsContextInformation" + suffix));
    }
    EXPECT_EQ(std::string(workbook.GetTextValue(AUTHOR)) + ";", crystalTags.at("[FlashPix] Author"));

    const std::string flaherty = std::string(QDX_FIXTURES_DIR) + "/storage/TestRobert_Flaherty.doc";
    const auto tags = AllTags(flaherty);
    FATCompoundFile document(catalogue.Get(), KindSettings{}, nullptr, flaherty);
    const int32_t number = IdOf(*catalogue, "Document number (Number)");
    ASSERT_GE(number, 0);
    EXPECT_EQ(std::to_string(RawOf<TaggedNumber>(document, number).value.int32) + ";",
              tags.at("[FlashPix] DocumentNumber"));
    EXPECT_EQ(std::string(document.GetTextValue(IdOf(*catalogue, "Status"))) + ";", tags.at("[FlashPix] Status"));
    EXPECT_EQ(RawOf<uint8_t>(document, IdOf(*catalogue, "Open")), 1);
    EXPECT_EQ(std::string(document.GetTextValue(COMPANY)) + ";", tags.at("[FlashPix] Company"));
}

} // namespace
