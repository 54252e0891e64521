/*
 * Runs the attribute and time functions against real files in a temporary folder and checks the
 * effect through stat or by reading back. Each test starts with a fresh plain file, and the
 * outcome of a call is a FileIoStatus, which separates a missing file from a request that cannot
 * be met.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/fs/FileAttributesIo.h"

namespace fs = std::filesystem;
using platform::fs::FileIoStatus;

namespace {

class FileAttributesIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        folder_ = fs::temp_directory_path() / ("qdx-attrio-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        file_ = (folder_ / "plain.txt").string();
        std::ofstream(file_) << "text";
    }
    void TearDown() override { fs::remove_all(folder_); }

    mode_t Mode() const
    {
        struct stat info {};
        ::stat(file_.c_str(), &info);
        // Masks off the file type, leaving the permission bits with setuid, setgid and sticky.
        return info.st_mode & 07777;
    }

    fs::path folder_;
    std::string file_;
};

TEST_F(FileAttributesIoTest, ReadOnlyIsTheOwnersWriteBitAndLeavesOtherBits)
{
    ::chmod(file_.c_str(), 0664);
    // Starts as the opposite of the expected answer, so a call that writes nothing is noticed.
    bool readOnly = true;
    ASSERT_EQ(platform::fs::ReadReadOnlyFlag(file_, readOnly), FileIoStatus::Ok);
    EXPECT_FALSE(readOnly);

    ASSERT_EQ(platform::fs::SetReadOnlyFlag(file_, true), FileIoStatus::Ok);
    // Only the owner's write bit 0200 goes: 0664 becomes 0464, and the group may still write.
    EXPECT_EQ(Mode(), 0464u);
    ASSERT_EQ(platform::fs::ReadReadOnlyFlag(file_, readOnly), FileIoStatus::Ok);
    EXPECT_TRUE(readOnly);

    ::chmod(file_.c_str(), 0460); // another change meanwhile must survive
    ASSERT_EQ(platform::fs::SetReadOnlyFlag(file_, false), FileIoStatus::Ok);
    // 0460 plus 0200 gives 0660. Putting back a remembered mode would give 0664 and undo the
    // change made in between.
    EXPECT_EQ(Mode(), 0660u);
}

TEST_F(FileAttributesIoTest, MissingFileIsReportedAsMissing)
{
    const std::string missing = (folder_ / "gone.txt").string();
    bool readOnly = false;
    platform::fs::FileTimes times;
    EXPECT_EQ(platform::fs::ReadReadOnlyFlag(missing, readOnly), FileIoStatus::Missing);
    EXPECT_EQ(platform::fs::SetReadOnlyFlag(missing, true), FileIoStatus::Missing);
    EXPECT_EQ(platform::fs::ReadFileTimes(missing, times), FileIoStatus::Missing);
    EXPECT_EQ(platform::fs::SetModifyTime(missing, {1000, 0}), FileIoStatus::Missing);
}

TEST_F(FileAttributesIoTest, ModifyAndAccessTimesAreSetSeparately)
{
    // Keeps the original access time, since setting the modify time has to write it back
    // unchanged.
    platform::fs::FileTimes before;
    ASSERT_EQ(platform::fs::ReadFileTimes(file_, before), FileIoStatus::Ok);
    ASSERT_EQ(platform::fs::SetModifyTime(file_, {1'000'000'000, 500}), FileIoStatus::Ok);
    platform::fs::FileTimes after;
    ASSERT_EQ(platform::fs::ReadFileTimes(file_, after), FileIoStatus::Ok);
    EXPECT_EQ(after.Modify.tv_sec, 1'000'000'000);
    EXPECT_EQ(after.Modify.tv_nsec, 500);
    EXPECT_EQ(after.Access.tv_sec, before.Access.tv_sec);

    ASSERT_EQ(platform::fs::SetAccessTime(file_, {900'000'000, 0}), FileIoStatus::Ok);
    ASSERT_EQ(platform::fs::ReadFileTimes(file_, after), FileIoStatus::Ok);
    EXPECT_EQ(after.Access.tv_sec, 900'000'000);
    EXPECT_EQ(after.Modify.tv_sec, 1'000'000'000);
}

TEST_F(FileAttributesIoTest, CreationTimeAndHiddenCannotBeSet)
{
    EXPECT_EQ(platform::fs::SetCreationTime(file_, {1000, 0}), FileIoStatus::Unsupported);
    // Being hidden follows from a leading dot in the name. A request that agrees with the name
    // succeeds without doing anything; the opposite one would need a rename and is refused.
    EXPECT_EQ(platform::fs::SetHiddenFlag(file_, false), FileIoStatus::Ok);
    EXPECT_EQ(platform::fs::SetHiddenFlag(file_, true), FileIoStatus::Unsupported);
    const std::string dotted = (folder_ / ".dotted").string();
    std::ofstream(dotted) << "x";
    EXPECT_EQ(platform::fs::SetHiddenFlag(dotted, true), FileIoStatus::Ok);
    EXPECT_EQ(platform::fs::SetHiddenFlag(dotted, false), FileIoStatus::Unsupported);
}

} // namespace
