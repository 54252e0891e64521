/*
 * Checks how a timing summary file and the figures of an inspection become an InspectionParameters
 * object, and how that becomes one quoted line of export text. The first tests cover the clock
 * text and the reading of the summary, the next format a line from plain fields, and the last run
 * the whole path through a settings anchor into ExportParameters.txt. The clock has to be fixed
 * before an object is built, because the date and time are taken during construction. Chosen
 * extensions are read through a cursor kept in the settings list, not in the parameters.
 */
#include "model/results/InspectionParameters.h"
#include "settings/ModelSettingsOf.h"
#include "support/ScratchFolder.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "shared/log/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One summary line in the layout the reader takes, with 36 blanks before the step name.
const std::string AllSummary =
    std::string(36, ' ') + "ALL: Avg =   1500.750  Cnt =      1  Min =   1500.750  Max =   1500.750\n";

// Local time is UTC for these tests.
class ParametersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        // Changing TZ does not by itself reach a zone that was read earlier, so the reload has to
        // follow setenv.
        platform::time::ReloadTimeZone();
    }

    // Writes the summary to a scratch file and builds from its path. The getters below give back 7
    // as the inspection id, 2 as the traversal mode and 1 as the all-files flag.
    InspectionParameters Build(const std::string& summary) const
    {
        return InspectionParameters(folder_.Write("TimeStat.txt", summary), 7, 3, 12, 3, 12, "/data/docs", 2, 1);
    }

    ScratchFolder folder_;
};

// The third member is the weekday and stays 0; the date still comes out as 12/15/2026. The result
// is dereferenced directly, so the arguments must form a valid time.
platform::time::FileTime At(std::uint16_t hour, std::uint16_t minute, std::uint16_t second)
{
    return *platform::time::SystemTimeToFileTime({2026, 12, 0, 15, hour, minute, second, 0});
}

} // namespace

TEST(ParametersTimeText, TwelveHourClockOfTheOriginal)
{
    struct Case {
        std::uint16_t hour, minute, second;
        const char* text;
    };
    // Hours above 12 lose 12 and get PM, so 14 gives 02 and 23 gives 11. Hours up to 12 keep their
    // number and get AM, so 12 stays 12 and 0 is written 00.
    const Case cases[] = {
        {14, 5, 9, "02:05:09 PM"},   {12, 30, 0, "12:30:00 AM"}, {0, 15, 0, "00:15:00 AM"},
        {23, 59, 59, "11:59:59 PM"}, {13, 0, 0, "01:00:00 PM"},  {9, 7, 3, "09:07:03 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParametersTimeText(c.hour, c.minute, c.second), c.text);
    EXPECT_EQ(ParametersDateText(2005, 10, 21), "10/21/2005");
}

TEST_F(ParametersTest, TakesDateAndTimeFromTheLocalClock)
{
    platform::time::ScopedClock clock([] { return At(14, 5, 9); });
    const InspectionParameters parameters = Build(AllSummary);
    EXPECT_EQ(parameters.GetDate(), "12/15/2026");
    EXPECT_EQ(parameters.GetTime(), "02:05:09 PM");
    EXPECT_EQ(parameters.GetInspectionId(), 7);
    EXPECT_EQ(parameters.GetFolderCount(), 3);
    EXPECT_EQ(parameters.GetFileTotal(), 12);
    EXPECT_EQ(parameters.GetLocation(), "/data/docs");
    EXPECT_EQ(parameters.GetTraversalMode(), 2);
    EXPECT_EQ(parameters.GetAllFilesFlag(), 1);
    EXPECT_EQ(parameters.GetMailFolderCount(), 0);
    EXPECT_EQ(parameters.GetInspectionKind(), 0);
}

TEST_F(ParametersTest, ReadsOneEntryPerSummaryLine)
{
    InspectionParameters parameters = Build(AllSummary);
    ASSERT_EQ(parameters.GetEntryCount(), 1);
    const TimingEntry* entry = parameters.GetFirstTimingEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stepName, "ALL");
    // The average 1500.750 is cut to a whole number, not rounded to 1501. The line's Cnt of 1 does
    // not reach itemCount, which stays 0 until SetEntryItemCount is called.
    EXPECT_EQ(entry->averageTime, 1500);
    EXPECT_EQ(entry->itemCount, 0);
    // Steps are found without regard to case: "all" and "All" both reach the entry "ALL". The
    // size, 5 times 2 to the power of 30, does not fit in 32 bits.
    parameters.SetEntryItemCount("all", 15);
    parameters.SetEntrySize("All", 5'368'709'120);
    EXPECT_EQ(parameters.GetFirstTimingEntry()->itemCount, 15);
    EXPECT_EQ(parameters.GetFirstTimingEntry()->size, 5'368'709'120);
    // A name with no entry is ignored: nothing is added and the existing entry keeps its 15.
    parameters.SetEntryItemCount("OTHER", 99);
    EXPECT_EQ(parameters.GetFirstTimingEntry()->itemCount, 15);
}

TEST_F(ParametersTest, EmptySummaryGivesNoEntryAndShortLinesAreSkipped)
{
    InspectionParameters empty = Build("");
    EXPECT_EQ(empty.GetFirstTimingEntry(), nullptr);
    // The blank line and the bare "ALL:" give no entry. Of the twelve full lines that follow, ten
    // are kept, which is the limit on entries.
    std::string many = "\nALL:\n";
    for (int i = 0; i < 12; ++i)
        many += AllSummary;
    EXPECT_EQ(Build(many).GetEntryCount(), 10);
}

TEST_F(ParametersTest, MissingSummaryThrows)
{
    // A summary that cannot be opened is an error, unlike an empty one, which gives an object
    // without entries.
    EXPECT_THROW(InspectionParameters(folder_ / "missing.txt", 1, 0, 0, 0, 0, "x", 2, 1), Exception);
}

TEST(ExportParametersLine, FileSystemWithCommaAndNoExtension)
{
    // The id 7 is padded to ten digits, 10/21/2005 becomes 21-OCT-2005 and mode 2 becomes
    // Recursive. An empty extension list still fills its place with a quoted blank.
    ExportParametersFields fields{7, "10/21/2005", "02:05:09 PM", "/data/docs", 2, 3, 12, "1", {}};
    EXPECT_EQ(FormatExportParametersLine(fields, ","),
              "\"0000000007\",\"21-OCT-2005\",\"02:05:09 PM\",\"/data/docs\",\"Recursive\",\"3\",\"12\",\"1\",\" \"\n");
}

TEST(ExportParametersLine, TabWithTwoExtensionsLastChosenFirst)
{
    // The extensions are written in the order given, one field apiece, so the caller has to put
    // the last chosen one first.
    ExportParametersFields fields{42, "01/02/2026", "12:30:00 AM", "/srv", 1, 0, 5, "0", {"pdf", "doc"}};
    EXPECT_EQ(FormatExportParametersLine(fields, "\t"),
              "\"0000000042\"\t\"02-JAN-2026\"\t\"12:30:00 "
              "AM\"\t\"/srv\"\t\"Simple\"\t\"0\"\t\"5\"\t\"0\"\t\"pdf\"\t\"doc\"\n");
}

TEST(ExportParametersLine, OutsideTextCannotBreakTheLine)
{
    // Double quotes inside a field are doubled and the line break becomes a blank, which keeps the
    // record on one line. The comma and the tab can stay, because the field is quoted.
    ExportParametersFields fields{1, "10/21/2005", "02:05:09 PM", "/data/a,b \"quoted\"\tend\nnext", 2, 1,
                                  1, "1",          {"t\"x"}};
    EXPECT_EQ(FormatExportParametersLine(fields, ","),
              "\"0000000001\",\"21-OCT-2005\",\"02:05:09 PM\",\"/data/a,b \"\"quoted\"\"\tend next\",\"Recursive\","
              "\"1\",\"1\",\"1\",\"t\"\"x\"\n");
}

#include "inspection/InspectionAnchor.h"

namespace {

// Runs the export against the anchor's folders: Build puts the summary in Home/Export/, and
// Written reads back the file that WriteExportParameters leaves there.
class ExportParametersFile : public InspectionAnchorTest {
protected:
    InspectionParameters Build(std::int32_t id)
    {
        // This clock ends when Build returns, yet the exported lines still show 02:05:09 PM, so
        // the object keeps the time of its construction.
        testsupport::FixedClock clock({2026, 12, 0, 15, 14, 5, 9, 0});
        const std::string summary = ExportFile("TimeStat.txt");
        // The temporary stream closes at the end of this statement, so the summary is complete on
        // disk before the constructor reads it.
        std::ofstream(summary) << AllSummary;
        return InspectionParameters(summary, id, 3, 12, 3, 12, "/data/docs", 2, 1);
    }
    std::string Written() const { return testsupport::ReadFile(ExportFile("ExportParameters.txt")); }
};

} // namespace

TEST_F(ExportParametersFile, FileSystemResultWithoutExtensions)
{
    anchor->Inspection.CurrentFolder = "/data/docs";
    anchor->Inspection.TraversalMode = 2;
    anchor->Inspection.AllFilesChecked = true;
    const InspectionParameters parameters = Build(7);
    ASSERT_TRUE(parameters.WriteExportParameters(
        ",", 1, ExportParametersSettingsOf(anchor->Folders, anchor->Inspection, anchor->Mail)));
    EXPECT_EQ(Written(),
              "\"0000000007\",\"15-DEC-2026\",\"02:05:09 PM\",\"/data/docs\",\"Recursive\",\"3\",\"12\",\"1\",\" \"\n");
}

TEST_F(ExportParametersFile, FileSystemResultWithExtensionsAndTabs)
{
    anchor->Inspection.CurrentFolder = "/data/docs";
    anchor->Inspection.TraversalMode = 1;
    anchor->Inspection.AllFilesChecked = false;
    // The list is read from its end, so doc, pdf is exported as pdf, doc.
    anchor->Inspection.ChosenExtensions.Extensions = {"doc", "pdf"};
    const InspectionParameters parameters = Build(12);
    ASSERT_TRUE(parameters.WriteExportParameters(
        "\t", 0, ExportParametersSettingsOf(anchor->Folders, anchor->Inspection, anchor->Mail)));
    EXPECT_EQ(Written(),
              "\"0000000012\"\t\"15-DEC-2026\"\t\"02:05:09 PM\"\t\"/data/docs\"\t\"Simple\"\t\"3\"\t\"12\"\t\"0\""
              "\t\"pdf\"\t\"doc\"\n");
    // The export leaves the shared list's cursor at 0, not partway through the list.
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.ReadCursor, 0);
}

TEST_F(ExportParametersFile, OutlookResultTakesTheMailCounts)
{
    // With 2 as the second argument of the export, the folder and mode come from the mail
    // settings, and the counts are the 4 and 25 set below, not the 3 and 12 given to Build. The
    // flag is written as 1 although AllFilesChecked is false.
    anchor->Mail.OutlookFolderPath = "Mailbox/Inbox";
    anchor->Mail.OutlookTraversalMode = 1;
    anchor->Inspection.AllFilesChecked = false;
    InspectionParameters parameters = Build(3);
    parameters.SetMailFolderCount(4);
    parameters.SetMailCount(25);
    ASSERT_TRUE(parameters.WriteExportParameters(
        ",", 2, ExportParametersSettingsOf(anchor->Folders, anchor->Inspection, anchor->Mail)));
    EXPECT_EQ(Written(),
              "\"0000000003\",\"15-DEC-2026\",\"02:05:09 PM\",\"Mailbox/Inbox\",\"Simple\",\"4\",\"25\",\"1\",\" \"\n");
}

TEST_F(ExportParametersFile, FolderNameWithCommaAndDoubleQuote)
{
    anchor->Inspection.CurrentFolder = "/data/Smith, \"J\"";
    const InspectionParameters parameters = Build(7);
    ASSERT_TRUE(parameters.WriteExportParameters(
        ",", 1, ExportParametersSettingsOf(anchor->Folders, anchor->Inspection, anchor->Mail)));
    const std::string line = Written();
    EXPECT_EQ(line,
              "\"0000000007\",\"15-DEC-2026\",\"02:05:09 PM\",\"/data/Smith, "
              "\"\"J\"\"\",\"Recursive\",\"3\",\"12\",\"1\",\" \"\n");
    // A CSV reader gets the nine fields back, the folder whole.
    const std::string fields = CommandOutput("/usr/bin/python3 -c \"import csv, sys; "
                                             "print('|'.join(next(csv.reader(open(sys.argv[1])))))\" "
                                             + ShellQuoted(ExportFile("ExportParameters.txt")));
    // The last field is the single blank written when there are no extensions; the line break at
    // the end comes from print.
    EXPECT_EQ(fields, "0000000007|15-DEC-2026|02:05:09 PM|/data/Smith, \"J\"|Recursive|3|12|1| \n");
}

TEST_F(ExportParametersFile, ExtensionCursorRunsLastToFirst)
{
    anchor->Inspection.ChosenExtensions.Extensions = {"a", "b", "c"};
    InspectionParameters parameters = Build(1);
    std::vector<std::string> seen;
    ChosenExtensionList& chosen = anchor->Inspection.ChosenExtensions;
    // GetFirstExtension starts at the end of the list and GetNextExtension steps towards its
    // start. Null ends the walk, and a further call gives null again.
    for (const std::string* e = parameters.GetFirstExtension(chosen); e; e = parameters.GetNextExtension(chosen))
        seen.push_back(*e);
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(parameters.GetNextExtension(chosen), nullptr);
    chosen.Extensions.clear();
    EXPECT_EQ(parameters.GetFirstExtension(chosen), nullptr);
}
