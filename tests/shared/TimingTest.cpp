/*
 * Drives the timing log with a counter that moves only when a test changes it, so that durations
 * come out exact to the last printed digit. A run goes from StartTiming through timers that write
 * one line each as they end, to StopTiming, which closes the run and leaves a summary. The later
 * tests feed the summary step with raw files written by hand.
 */
#include "support/ScratchFolder.h"
#include "shared/base/Timing.h"
#include "platform/time/PerformanceCounter.h"

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened also reads as empty text, so tests that care whether a file exists
// ask the file system.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A counter of one million counts per second that moves only when told to.
class ManualCounter : public testing::Test {
protected:
    void SetUp() override
    {
        // The callback reads now_ through this, so it may stay installed only as long as the
        // fixture lives. At a million counts per second, 1'000 counts are one millisecond.
        previous_ = platform::time::SetPerformanceCounter({[this] { return now_; }, 1'000'000});
    }
    void TearDown() override
    {
        // A run that a test left open ends here, while its counter is still installed and the
        // scratch folder still exists.
        StopTiming(folder_ / "TearDownStat.txt");
        platform::time::SetPerformanceCounter(previous_);
    }

    std::int64_t now_ = 5'000'000;
    platform::time::PerformanceCounter previous_;
    ScratchFolder folder_;
};

// Names are right-aligned to 40 columns in the raw file, 37 blanks and three letters; the summary
// uses 39.
const std::string AllName = std::string(37, ' ') + "ALL";

} // namespace

TEST_F(ManualCounter, RunOfOneAndAHalfSeconds)
{
    StartTiming(folder_ / "Timing.txt");
    {
        FuncTimer timer("ALL");
        // 1'500'000 counts are 1.5 seconds, printed as 1500.000 milliseconds.
        now_ += 1'500'000;
    }
    StopTiming(folder_ / "TimeStat.txt");
    EXPECT_FALSE(IsTimingOpen());
    EXPECT_EQ(ReadAll(folder_ / "Timing.txt"), "Func " + AllName + ":   1500.000\n");
    EXPECT_EQ(ReadAll(folder_ / "TimeStat.txt"),
              std::string(36, ' ') + "ALL: Avg =   1500.000  Cnt =      1  Min =   1500.000  Max =   1500.000\n");
}

TEST_F(ManualCounter, TimerBegunBeforeTheFileOpenedWritesNothing)
{
    {
        // This timer ends while the file is open but began before that, so it must leave no line.
        FuncTimer early("ALL");
        StartTiming(folder_ / "Timing.txt");
        now_ += 10;
    }
    StopTiming(folder_ / "TimeStat.txt");
    EXPECT_EQ(ReadAll(folder_ / "Timing.txt"), "");
    EXPECT_EQ(ReadAll(folder_ / "TimeStat.txt"), "");
}

TEST_F(ManualCounter, SecondStartKeepsTheFirstFile)
{
    StartTiming(folder_ / "First.txt");
    // The second call neither switches files nor creates its own.
    StartTiming(folder_ / "Second.txt");
    {
        FuncTimer timer("ALL");
        now_ += 2'000;
    }
    StopTiming(folder_ / "TimeStat.txt");
    EXPECT_EQ(ReadAll(folder_ / "First.txt"), "Func " + AllName + ":      2.000\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "Second.txt"));
}

TEST_F(ManualCounter, UnopenableFileDisablesTheRun)
{
    // The parent folder does not exist, so opening fails and the later calls have to pass without
    // effect.
    StartTiming(folder_ / "no-such-folder/Timing.txt");
    EXPECT_FALSE(IsTimingOpen());
    {
        FuncTimer timer("ALL");
        now_ += 2'000;
    }
    StopTiming(folder_ / "TimeStat.txt");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "TimeStat.txt"));
}

TEST(TimingSummary, CondensesLinesPerName)
{
    ScratchFolder folder;
    // Three lines count for "ALL": 10, 30 and 20 give 60 / 3 = 20 on average. "all" is a name of
    // its own, the line ending in a carriage return is still read, and lines without a usable
    // number are skipped.
    const std::string raw = folder.Write("Timing.txt",
                                         "Func ALL:     10.000\n"
                                         "Func all:      5.500\n"
                                         "Func ALL:     30.000\n"
                                         "garbage line without a number\n"
                                         "Func ALL: not-a-number\n"
                                         "\n"
                                         "Func ALL:     20.000\r\n");
    SummarizeTimingFile(raw, folder / "TimeStat.txt");
    EXPECT_EQ(ReadAll(folder / "TimeStat.txt"),
              std::string(36, ' ') + "ALL: Avg =     20.000  Cnt =      3  Min =     10.000  Max =     30.000\n"
                  + std::string(36, ' ') + "all: Avg =      5.500  Cnt =      1  Min =      5.500  Max =      5.500\n");
}

TEST(TimingSummary, KeepsTwentyNamesAtMost)
{
    ScratchFolder folder;
    std::string raw;
    // With 21 distinct names the last one is dropped, and the twentieth keeps its place.
    for (int i = 1; i <= 21; ++i)
        raw += "Func S" + std::to_string(i) + ": 1.0\n";
    SummarizeTimingFile(folder.Write("Timing.txt", raw), folder / "TimeStat.txt");
    const std::string summary = ReadAll(folder / "TimeStat.txt");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 20);
    EXPECT_NE(summary.find(" S20: "), std::string::npos);
    EXPECT_EQ(summary.find(" S21: "), std::string::npos);
}

TEST(TimingSummary, MissingRawFileWritesNothing)
{
    ScratchFolder folder;
    SummarizeTimingFile(folder / "missing.txt", folder / "TimeStat.txt");
    EXPECT_FALSE(std::filesystem::exists(folder / "TimeStat.txt"));
}

TEST(TimingSummary, FilesLiveInTheExportFolderOfHome)
{
    EXPECT_EQ(TimingFilePath("/opt/qdx/Home/"), "/opt/qdx/Home/Export/Timing.txt");
    EXPECT_EQ(TimingSummaryPath("/opt/qdx/Home/"), "/opt/qdx/Home/Export/TimeStat.txt");
}
