/*
 * Pins down the exact text of the exception log and the moment at which it reaches the file.
 * Constructing an Exception is enough to write its entry, thrown or not; the entry takes in the
 * last system error and then clears it. LogError writes a framed block instead, and batches put
 * off the writing until a box is shown or the batch ends. Log path, last error, clock and time
 * zone are shared state, so the tests set what they depend on.
 */
#include "platform/error/LastError.h"
#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/boxes/MessageBoxes.h"
#include "support/TestEnvironment.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// 5 March 2024, 13:05:09 UTC: 14:05:09 in Berlin, a single-digit day to show the zero padding.
platform::time::SystemTime MarchFifth()
{
    platform::time::SystemTime t;
    // No weekday is given, so the "Tue" in the entries is worked out from the date.
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 13, t.minute = 5, t.second = 9;
    return t;
}

// Zone and clock are held fixed for the whole test, which lets entries be compared as complete
// strings, and each test has a log of its own.
class ExceptionLogTest : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Berlin"};
    FixedClock clock{MarchFifth()};
    ScopedExceptionLog log;
};

} // namespace

TEST_F(ExceptionLogTest, EntryWithoutLastErrorHasNoSdkLine)
{
    // An error left over from earlier calls would add an "SDK Msg" line.
    platform::error::ClearLastError();
    const Exception e("Unhandled Property Type", ExceptionSeverity::Fatal, "PropertyValue", 67);
    EXPECT_EQ(log.Contents(),
              "Date:     Tue Mar 05, 2024\n"
              "Time:     14:05:09\n"
              "Severity: FATAL\n"
              "USR Msg:  Unhandled Property Type\n"
              "File:     PropertyValue\n"
              "Line:     67\n");
    EXPECT_EQ(e.Severity(), ExceptionSeverity::Fatal);
    EXPECT_STREQ(e.SourceFile(), "PropertyValue");
    EXPECT_EQ(e.Line(), 67);
}

TEST_F(ExceptionLogTest, EntryAfterAFailedCallCarriesTheSystemTextAndClearsTheError)
{
    // The temporary is never thrown: its constructor does the logging. The first entry uses up
    // ENOENT, so the second has no system text.
    platform::error::SetLastError(ENOENT);
    Exception("Could not open file", ExceptionSeverity::Warn, "FileAttributes", 1234);
    EXPECT_EQ(platform::error::LastError(), 0);
    Exception("Second", ExceptionSeverity::Cancel, "Anchor", 9);
    EXPECT_EQ(log.Contents(),
              "Date:     Tue Mar 05, 2024\n"
              "Time:     14:05:09\n"
              "Severity: WARN\n"
              "USR Msg:  Could not open file\n"
              "SDK Msg:  No such file or directory\n"
              "File:     FileAttributes\n"
              "Line:     1234\n"
              "Date:     Tue Mar 05, 2024\n"
              "Time:     14:05:09\n"
              "Severity: CANCEL\n"
              "USR Msg:  Second\n"
              "File:     Anchor\n"
              "Line:     9\n");
}

TEST_F(ExceptionLogTest, UnknownErrorCodeLeavesTheSdkLineOut)
{
    platform::error::SetLastError(987654);
    Exception("x", ExceptionSeverity::Note, "Utility", 1);
    EXPECT_EQ(log.Contents().find("SDK Msg:"), std::string::npos);
    EXPECT_NE(log.Contents().find("Severity: NOTE\n"), std::string::npos);
}

TEST_F(ExceptionLogTest, TwoErrorEntriesAreEachFramedByRules)
{
    LogError("first");
    LogError("second");
    // The closing rule of one entry and the opening rule of the next both stay, so two rules stand
    // between the messages.
    const std::string block = "=================================\n"
                              "Date:     Tue Mar 05, 2024\n"
                              "Time:     14:05:09\n";
    EXPECT_EQ(log.Contents(),
              block + "ERROR: first\n\n=================================\n\n" + block
                  + "ERROR: second\n\n=================================\n\n");
}

// A batch's entries wait to be written out together, yet each is in the file whenever someone can
// look: at every message box, when the batch ends inside a longer hold (a walk inside its run),
// and when an exception leaves it (a stopped walk).
TEST_F(ExceptionLogTest, ABatchWritesEveryEntryOutBeforeABoxAndWhenItEnds)
{
    // Reads the log file at the very moment a box is shown; entries still waiting in memory would
    // be missing from what it has seen.
    struct LogReadingInterface : ConsoleUserInterface {
        const ScopedExceptionLog* log = nullptr;
        std::vector<std::string> seen;
        BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
        {
            seen.push_back(log->Contents());
            return BoxAnswer::Ok;
        }
    } ui;
    ui.log = &log;
    UserInterface* previous = SetUserInterface(&ui);
    // This hold outlives both batches, so the entries checked below were written out by the end of
    // a batch and not by the end of the hold.
    const ExceptionLogHold run;
    {
        const ExceptionLogBatch walk;
        AppendToExceptionLog("one\n");
        ShowMessageBox("Inspection Error", "one");
        AppendToExceptionLog("two\n");
    }
    EXPECT_EQ(log.Contents(), "one\ntwo\n");
    try {
        const ExceptionLogBatch walk;
        AppendToExceptionLog("three\n");
        throw Exception("stopped", ExceptionSeverity::Note, "Inspect", 7);
    } catch (const Exception&) {
        // The 14 characters are the three lines, 4 + 4 + 6. The batch is destroyed while the
        // exception unwinds, so they are in the file before this handler runs.
        EXPECT_EQ(log.Contents().substr(0, 14), "one\ntwo\nthree\n");
        EXPECT_NE(log.Contents().find("USR Msg:  stopped\nFile:     Inspect\nLine:     7\n"), std::string::npos);
    }
    SetUserInterface(previous);
    // A single box was shown, before "two" was appended.
    EXPECT_EQ(ui.seen, std::vector<std::string>{"one\n"});
}

TEST(ExceptionLogWithoutPath, NothingIsLoggedAndTheExceptionStillCarriesItsFacts)
{
    ClearExceptionLogPath();
    // The last error is cleared even though there is no file to write its text to.
    platform::error::SetLastError(EACCES);
    const Exception e("nowhere", ExceptionSeverity::Note, "TreeIterator", 42);
    EXPECT_EQ(e.Severity(), ExceptionSeverity::Note);
    EXPECT_EQ(e.Line(), 42);
    EXPECT_EQ(platform::error::LastError(), 0);
    EXPECT_FALSE(AppendToExceptionLog("x"));
}

TEST(ExceptionLogUnwritable, AFolderAsLogPathLogsNothing)
{
    TempFolder folder;
    // A folder cannot be opened for writing as a file. The failure stays silent and leaves no last
    // error behind.
    SetExceptionLogPath(folder.Path());
    platform::error::SetLastError(EACCES);
    Exception("x", ExceptionSeverity::Fatal, "Anchor", 1);
    EXPECT_EQ(platform::error::LastError(), 0);
    LogError("y");
    ClearExceptionLogPath();
}

TEST(ExceptionLogDate, UsesUtcFieldsUnderUtcAndFourDigitYear)
{
    ScopedTimeZone zone("UTC");
    platform::time::SystemTime t;
    // The last second of the year shows a wrong zone at once: Berlin would already print Sat Jan
    // 01, 2000.
    t.year = 1999, t.month = 12, t.day = 31, t.hour = 23, t.minute = 59, t.second = 59;
    FixedClock clock(t);
    EXPECT_EQ(LogDateTimeLines(), "Date:     Fri Dec 31, 1999\nTime:     23:59:59\n");
}
