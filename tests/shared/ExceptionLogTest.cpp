#include "platform/error/LastError.h"
#include "shared/Exception.h"
#include "shared/ExceptionLog.h"
#include "support/TestEnvironment.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// 5 March 2024, 13:05:09 UTC: 14:05:09 in Berlin, a single-digit day to show the zero padding.
platform::time::SystemTime MarchFifth()
{
    platform::time::SystemTime t;
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 13, t.minute = 5, t.second = 9;
    return t;
}

class ExceptionLogTest : public ::testing::Test
{
protected:
    ScopedTimeZone zone{"Europe/Berlin"};
    FixedClock clock{MarchFifth()};
    ScopedExceptionLog log;
};

} // namespace

TEST_F(ExceptionLogTest, EntryWithoutLastErrorHasNoSdkLine)
{
    platform::error::ClearLastError();
    const Exception e("Unhandled Property Type", ExceptionSeverity::Fatal, "PropertyValue", 67);
    EXPECT_EQ(log.Contents(), "Date:     Tue Mar 05, 2024\n"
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
    platform::error::SetLastError(ENOENT);
    Exception("Could not open file", ExceptionSeverity::Warn, "FileAttributes", 1234);
    EXPECT_EQ(platform::error::LastError(), 0);
    Exception("Second", ExceptionSeverity::Cancel, "Anchor", 9);
    EXPECT_EQ(log.Contents(), "Date:     Tue Mar 05, 2024\n"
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
    const std::string block = "=================================\n"
                              "Date:     Tue Mar 05, 2024\n"
                              "Time:     14:05:09\n";
    EXPECT_EQ(log.Contents(), block + "ERROR: first\n\n=================================\n\n" + block +
                                  "ERROR: second\n\n=================================\n\n");
}

TEST(ExceptionLogWithoutPath, NothingIsLoggedAndTheExceptionStillCarriesItsFacts)
{
    ClearExceptionLogPath();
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
    t.year = 1999, t.month = 12, t.day = 31, t.hour = 23, t.minute = 59, t.second = 59;
    FixedClock clock(t);
    EXPECT_EQ(LogDateTimeLines(), "Date:     Fri Dec 31, 1999\nTime:     23:59:59\n");
}
