// The run of the Word export against a counting Word: member look-ups, refused calls, failures
// inside the run and the progress bar.
#include "CountingWord.h"
#include "export/frame/ExportCommandFrame.h"
#include "WordExportSupport.h"
#include "export/frame/ExportResultTexts.h"
#include "export/word/WordMemberTable.h"

namespace {

// A window the progress strip can stand on; the scripted interface only checks it is there.
int ownerWindow = 0;

} // namespace

class WordRunTest : public WordExportTest {
protected:
    void SetUp() override
    {
        WordExportTest::SetUp();
        CountingLog() = {};
        MakeResult();
    }

    int ExportWithOwner()
    {
        WordExporter exporter(&document, TheExportSettings(), &ownerWindow);
        testing::internal::CaptureStdout();
        const int done = exporter.Run();
        invokeErrors = testing::internal::GetCapturedStdout();
        return done;
    }

    platform::com::BuiltInClassRegistration counting = RegisterCountingWord();
};

TEST_F(WordRunTest, CacheableMembersAreLookedUpOncePerExporter)
{
    ASSERT_EQ(Export(), 1) << invokeErrors;
    const CountingWordLog first = CountingLog();
    int cacheable = 0;
    int notCacheable = 0;
    for (int i = 0; i < WordMemberCount; ++i) {
        const std::string_view member = WordMemberTable[static_cast<std::size_t>(i)];
        const std::u16string name(member.begin(), member.end());
        const auto calls = first.calls.find(name);
        if (calls == first.calls.end())
            continue;
        if (IsCacheableWordMember(i)) {
            ++cacheable;
            EXPECT_EQ(first.lookups.at(name), 1) << member;
        } else {
            ++notCacheable;
            EXPECT_EQ(first.lookups.at(name), calls->second) << member;
        }
    }
    EXPECT_GT(cacheable, 20);
    EXPECT_GE(notCacheable, 6);
    EXPECT_GT(first.calls.at(u"TypeText"), 20);

    ASSERT_EQ(Export(), 1) << invokeErrors;
    EXPECT_EQ(CountingLog().lookups.at(u"TypeText"), 2); // a new exporter looks up again
    EXPECT_EQ(CountingLog().lookups.at(u"SaveAs"), 2);
}

TEST_F(WordRunTest, AWordThatRefusesAlertsLeavesNoFile)
{
    CountingLog().refused = {u"DisplayAlerts"};
    EXPECT_EQ(Export(), 0);
    EXPECT_EQ(invokeErrors, "Error in Invoke - \nThe member was refused.\n");
    EXPECT_FALSE(std::filesystem::exists(*anchor->WordExport.WordFile));
    EXPECT_EQ(CountingLog().calls.count(u"Quit"), 0u);
    EXPECT_EQ(CountingLog().calls.count(u"Documents"), 0u);
}

TEST_F(WordRunTest, AnExceptionInsideTheRunIsAFailure)
{
    anchor->Folders.ExportDataPath = temp.File("no/such/folder/Export.txt");
    EXPECT_EQ(ExportWithOwner(), 0);
    EXPECT_FALSE(std::filesystem::exists(*anchor->WordExport.WordFile));
    EXPECT_EQ(CountingLog().calls.count(u"Quit"), 0u);
    EXPECT_EQ(CountingLog().calls.count(u"SaveAs"), 0u);
    EXPECT_NE(LogContents().find("Cannot create Export File"), std::string::npos) << LogContents();
    EXPECT_NE(ExportFailureText("Word").find("Export to Word has experienced some problem.\r\n"), std::string::npos);
}

TEST_F(WordRunTest, TheProgressRangeIsTheNodeCountAndOneHundred)
{
    ui.Clear();
    ASSERT_EQ(ExportWithOwner(), 1) << invokeErrors;
    EXPECT_EQ(ui.TextsOf("strip"), std::vector<std::string>{"Exporting Data To Word"});
    EXPECT_EQ(ui.TextsOf("strip-range"), std::vector<std::string>{"0-107"}); // seven nodes
    EXPECT_EQ(ui.TextsOf("strip-step"), (std::vector<std::string>{"1", "3"}));
    // One at the start, two for each of the six nodes with a block, four on the way to the end.
    EXPECT_EQ(ui.TextsOf("strip-stepped").size(), 1u + 2 * 6 + 4);
}
