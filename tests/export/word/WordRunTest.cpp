// The run of the Word export against a counting Word: member look-ups, refused calls, failures
// inside the run and the progress bar.
#include "CountingWord.h"
#include "export/frame/ExportCommandFrame.h"
#include "WordExportSupport.h"
#include "export/frame/ExportResultTexts.h"
#include "export/word/WordMemberTable.h"
#include "export/word/WordProgress.h"
#include "platform/box/Heartbeat.h"
#include "shared/boxes/ProgressWindow.h"
#include "support/ScriptedUserInterface.h"

#include <algorithm>
#include <utility>

namespace {

// A window the progress strip can stand on; the scripted interface only checks it is there.
int ownerWindow = 0;

// Every beat of the work, in line with the strip's records: the Word layer's, and while the rows are
// written the steps' own.
class BeatsRecorded {
public:
    explicit BeatsRecorded(testsupport::ScriptedUserInterface& ui)
        : previous_(platform::box::InstallBeatFunction(&Record))
    {
        recorder = &ui;
    }
    ~BeatsRecorded()
    {
        platform::box::InstallBeatFunction(previous_);
        recorder = nullptr;
    }
    BeatsRecorded(const BeatsRecorded&) = delete;
    BeatsRecorded& operator=(const BeatsRecorded&) = delete;

private:
    static void Record()
    {
        if (recorder)
            recorder->Record("beat", "", "");
    }
    static inline testsupport::ScriptedUserInterface* recorder = nullptr;
    platform::box::BeatFunction previous_;
};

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

TEST_F(WordRunTest, TheBarRisesEvenlyToItsTopThroughTheDocumentPhase)
{
    MakeResult(1, 400);
    ui.Clear();
    const BeatsRecorded beats(ui);
    ASSERT_EQ(ExportWithOwner(), 1) << invokeErrors;
    EXPECT_EQ(ui.TextsOf("strip"), std::vector<std::string>{"Exporting Data To Word"});
    ASSERT_EQ(ui.TextsOf("strip-range").size(), 1u);
    EXPECT_EQ(ui.TextsOf("strip-step"), std::vector<std::string>{"1"});
    const std::string range = ui.TextsOf("strip-range").front();
    ASSERT_EQ(range.rfind("0-", 0), 0u) << range;
    const int high = std::stoi(range.substr(2));
    // The bar replayed: a step past the top would start it again from the bottom.
    int position = 0;
    int beatsSinceStep = 0;
    int longestWait = 0;
    int stepsSinceBeat = 0;
    int longestJump = 0;
    int totalBeats = 0;
    int beatsNearTheTop = -1; // the beats before the bar first showed 95 %
    for (const auto& shown : ui.Shown()) {
        if (shown.kind == "beat") {
            ++totalBeats;
            ++beatsSinceStep;
            stepsSinceBeat = 0;
        } else if (shown.kind == "strip-stepped") {
            ++position;
            ASSERT_LE(position, high);
            longestWait = std::max(longestWait, beatsSinceStep);
            beatsSinceStep = 0;
            longestJump = std::max(longestJump, ++stepsSinceBeat);
            if (beatsNearTheTop < 0 && position * 20 >= high * 19)
                beatsNearTheTop = totalBeats;
        }
    }
    longestWait = std::max(longestWait, beatsSinceStep);
    EXPECT_EQ(position, high);
    // Evenly: no stretch of the work leaves the bar standing, none moves it by much at once, and
    // it is near its top only near the end (Word's reading in and writing out move it too).
    EXPECT_GT(totalBeats, 3000);
    EXPECT_LE(longestWait, totalBeats / 50) << totalBeats << " beats";
    EXPECT_LE(longestJump, std::max(3, high / 100)) << high;
    EXPECT_GE(beatsNearTheTop, totalBeats * 9 / 10) << totalBeats << " beats";
}

TEST(WordProgress, ARunOfMoreThanSixteenBitsIsScaledOntoTheBar)
{
    testsupport::ScriptedUserInterface ui;
    ProgressWindow window(&ownerWindow, "Exporting Data To Word");
    WordProgress bar(&window);
    bar.Plan(1'000'000);
    for (int i = 1; i < 1'000'000; ++i)
        bar.Advance();
    bar.Advance(5); // never past the planned end
    EXPECT_EQ(ui.TextsOf("strip-range"), std::vector<std::string>{"0-65535"});
    EXPECT_EQ(ui.TextsOf("strip-stepped").size(), 65535u);
    EXPECT_EQ(bar.Done(), 1'000'000u);
}
