/*
 * Checks that the stored error changes only through explicit calls, belongs to one thread, and has
 * a text only for codes the system knows.
 */
#include "platform/error/LastError.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::error;

TEST(LastError, IsSetOnlyWhenAskedAndIsPerThread)
{
    ClearLastError();
    errno = ENOENT; // a failing call of someone else does not count
    EXPECT_EQ(LastError(), 0);
    SetLastErrorFromErrno();
    EXPECT_EQ(LastError(), ENOENT);
    // Starts at -1 so that the 0 below must come from the other thread, while this one still holds
    // ENOENT.
    int seenByOtherThread = -1;
    std::thread([&] { seenByOtherThread = LastError(); }).join();
    EXPECT_EQ(seenByOtherThread, 0);
    ClearLastError();
    EXPECT_EQ(LastError(), 0);
}

TEST(LastError, TextIsTheSystemsAndAbsentForUnknownCodes)
{
    EXPECT_EQ(ErrorText(ENOENT), std::optional<std::string>("No such file or directory"));
    EXPECT_EQ(ErrorText(EACCES), std::optional<std::string>("Permission denied"));
    EXPECT_EQ(ErrorText(0), std::nullopt);
    EXPECT_EQ(ErrorText(987654), std::nullopt);
    EXPECT_EQ(ErrorText(-3), std::nullopt);
}
