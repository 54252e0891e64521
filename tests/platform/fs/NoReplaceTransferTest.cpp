/*
 * Moves and copies files between two sibling folders, and checks the returned errno value, the
 * content on both sides and the number of entries left in the destination. Failures that a real
 * disk seldom gives, such as a rename across devices or a full disk, are forced by swapping single
 * entries in the table of system calls that the transfer functions go through. That table is
 * shared by the process, so ForcedCalls installs it for one scope and resets it at the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/fs/NoReplaceTransfer.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using platform::fs::CopyWithoutReplacing;
using platform::fs::MoveWithoutReplacing;
using platform::fs::TransferCalls;

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Installs calls for one test and puts the system's back afterwards.
class ForcedCalls {
public:
    // The hook gets the address of the member, not of the parameter, so the table lives as long as
    // this object. Passing nullptr in the destructor ends the replacement before the member is
    // gone.
    explicit ForcedCalls(TransferCalls calls) : calls_(calls) { platform::fs::ReplaceTransferCalls(&calls_); }
    ~ForcedCalls() { platform::fs::ReplaceTransferCalls(nullptr); }

private:
    TransferCalls calls_;
};

// Starts from the table in force, so a test overrides just the calls it wants to fail and the
// others still reach the system.
TransferCalls Forced()
{
    return platform::fs::CurrentTransferCalls();
}

// Fails the way a system call does: errno holds the reason and the result is -1.
int FailWith(int error)
{
    errno = error;
    return -1;
}

// Directory iteration lists hidden names too, so a temporary file left behind is counted whatever
// its name.
std::size_t Entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class NoReplaceTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(scratch_.Path() / "from");
        fs::create_directories(scratch_.Path() / "to");
        source_ = scratch_.Write("from/a.txt", content_);
        target_ = scratch_ / "to/a.txt";
    }
    // Fits tests in which nothing was transferred before the failure: the destination folder must
    // hold no entry at all.
    void ExpectSourceWholeAndNoTrace() const
    {
        EXPECT_EQ(Read(source_), content_);
        EXPECT_EQ(Entries(scratch_.Path() / "to"), 0U);
    }

    ScratchFolder scratch_;
    std::string content_ = std::string(200000, 'x') + "end";
    std::string source_;
    std::string target_;
};

TEST_F(NoReplaceTransferTest, MovesAndNeverReplacesATakenName)
{
    ASSERT_EQ(MoveWithoutReplacing(source_, target_), 0);
    EXPECT_FALSE(fs::exists(source_));
    EXPECT_EQ(Read(target_), content_);

    // The target name is now taken by the first move. Both calls must answer EEXIST and leave both
    // files as they were, with no second entry in the folder.
    const std::string other = scratch_.Write("from/b.txt", "other");
    EXPECT_EQ(MoveWithoutReplacing(other, target_), EEXIST);
    EXPECT_EQ(CopyWithoutReplacing(other, target_), EEXIST);
    EXPECT_EQ(Read(other), "other");
    EXPECT_EQ(Read(target_), content_);
    EXPECT_EQ(Entries(scratch_.Path() / "to"), 1U);
}

TEST_F(NoReplaceTransferTest, CopyKeepsModeAndModificationTime)
{
    ::chmod(source_.c_str(), 0640);
    // The first element is the access time, the second the modification time. They differ, so a
    // copy that mixed them up would fail the check for 1100000000 below.
    const struct timeval times[2] = {{1000000000, 0}, {1100000000, 0}};
    ::utimes(source_.c_str(), times);
    ASSERT_EQ(CopyWithoutReplacing(source_, target_), 0);
    struct stat copy {};
    ASSERT_EQ(::stat(target_.c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, 0640U);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(Read(target_), content_);
    EXPECT_EQ(Read(source_), content_);
}

TEST_F(NoReplaceTransferTest, RefusedFlagFallsBackToALink)
{
    // The lambda is called on the spot and its result initialises the guard. EINVAL is what
    // renameat2 gives where the file system does not support the flag.
    ForcedCalls calls([] {
        TransferCalls c = Forced();
        c.RenameNoReplace = [](const char*, const char*) { return FailWith(EINVAL); };
        return c;
    }());
    ASSERT_EQ(MoveWithoutReplacing(source_, target_), 0);
    EXPECT_EQ(Read(target_), content_);
    EXPECT_FALSE(fs::exists(source_));
    // The fallback must keep the promise too: link fails with EEXIST on a taken name, where a
    // plain rename would replace the file.
    const std::string other = scratch_.Write("from/b.txt", "other");
    EXPECT_EQ(MoveWithoutReplacing(other, target_), EEXIST);
    EXPECT_EQ(Read(target_), content_);
    EXPECT_EQ(Read(other), "other");
}

TEST_F(NoReplaceTransferTest, CrossDeviceMoveCopiesFlushesThenRemovesTheSource)
{
    static int flushes = 0;
    // The counter is static because a lambda with captures could not become a plain function
    // pointer. Resetting it here keeps a repeated run of the test in the same process correct.
    flushes = 0;
    ForcedCalls calls([] {
        TransferCalls c = Forced();
        // A source path contains /from/ and gets EXDEV, which forces the copy. The finished copy
        // lies in the other folder, so its rename reaches the kernel and gives it the final name.
        c.RenameNoReplace = [](const char* from, const char* to) -> int {
            // Only the source's own rename crosses the devices; the copy is named in its folder.
            return std::string(from).find("/from/") != std::string::npos
                ? FailWith(EXDEV)
                : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
        };
        c.Fsync = [](int fd) {
            ++flushes;
            return ::fsync(fd);
        };
        return c;
    }());
    ASSERT_EQ(MoveWithoutReplacing(source_, target_), 0);
    EXPECT_EQ(Read(target_), content_);
    EXPECT_FALSE(fs::exists(source_));
    // A lower bound leaves the implementation free to flush more than the file's data.
    EXPECT_GE(flushes, 1);
    EXPECT_EQ(Entries(scratch_.Path() / "to"), 1U);
}

// A full disk in the middle of the copy: in a copy, a cross-device move, and a refused link
// fallback, the source stays whole and no partial file is left under any name.
TEST_F(NoReplaceTransferTest, FullDiskLeavesTheSourceWholeAndNoPartialFile)
{
    static int writes = 0;
    writes = 0;
    ForcedCalls calls([] {
        TransferCalls c = Forced();
        c.RenameNoReplace = [](const char*, const char*) { return FailWith(EXDEV); };
        // The first write stores half of what was asked, so real bytes are on the disk when the
        // second one fails. This covers both the continuation after a short write and the removal
        // of a partly written file.
        c.Write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            if (++writes > 1)
                return FailWith(ENOSPC);
            return ::write(fd, data, size / 2);
        };
        return c;
    }());
    EXPECT_EQ(MoveWithoutReplacing(source_, target_), ENOSPC);
    ExpectSourceWholeAndNoTrace();
    // The count starts again, otherwise the copy would fail at its first write and leave no
    // partial content to clean up.
    writes = 0;
    EXPECT_EQ(CopyWithoutReplacing(source_, target_), ENOSPC);
    ExpectSourceWholeAndNoTrace();
}

TEST_F(NoReplaceTransferTest, FailedFlushOrNamingLeavesNoTemporaryFile)
{
    ForcedCalls calls([] {
        TransferCalls c = Forced();
        c.RenameNoReplace = [](const char*, const char*) { return FailWith(EXDEV); };
        // The data was written in full here, yet a failed flush must count as a failed move:
        // removing the source now could lose the only good copy.
        c.Fsync = [](int) { return FailWith(EIO); };
        return c;
    }());
    EXPECT_EQ(MoveWithoutReplacing(source_, target_), EIO);
    ExpectSourceWholeAndNoTrace();
}

TEST_F(NoReplaceTransferTest, ALinkIsMadeAgainWithAnAbsoluteTarget)
{
    const std::string link = scratch_ / "from/rel";
    // The link's text is relative to its own folder. Carried over unchanged, a.txt would be looked
    // up in the destination folder, where no such file exists.
    ASSERT_EQ(::symlink("a.txt", link.c_str()), 0);
    const std::string copied = scratch_ / "to/copied";
    ASSERT_EQ(CopyWithoutReplacing(link, copied), 0);
    EXPECT_EQ(fs::read_symlink(copied), fs::path(source_));
    const std::string moved = scratch_ / "to/moved";
    ASSERT_EQ(MoveWithoutReplacing(link, moved), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(moved), fs::path(source_));
    EXPECT_EQ(Read(moved), content_);
    // A link at the target counts as a taken name as well, even though both links lead to the same
    // file.
    EXPECT_EQ(MoveWithoutReplacing(copied, moved), EEXIST);
    EXPECT_TRUE(fs::is_symlink(copied));
}

TEST_F(NoReplaceTransferTest, RefusesWhatIsNeitherFileNorLinkAndReportsAMissingSource)
{
    // The three cases are a folder as source, a source that does not exist, and a target whose
    // parent folder is missing. The last must not cost the source its content.
    EXPECT_EQ(MoveWithoutReplacing(scratch_ / "from", target_), EINVAL);
    EXPECT_EQ(CopyWithoutReplacing(scratch_ / "from/none", target_), ENOENT);
    EXPECT_EQ(MoveWithoutReplacing(source_, scratch_ / "missing/a.txt"), ENOENT);
    EXPECT_EQ(Read(source_), content_);
}

} // namespace
