/*
 * Replaces files through ReplacementFile and checks what is left in the folder after success,
 * failure and abandonment. The order of calls is the same throughout: construct it with the
 * target, write and close the file at TempPath, then call Commit, which can check the size and
 * content before the new file takes the target's name. Without a successful Commit the target
 * keeps its old content and the temporary goes away with the object. Later tests plant leftovers
 * of other runs and check which of them the next replacement in that folder removes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/fs/OwnTemporary.h"
#include "platform/fs/ReplacementFile.h"

namespace fs = std::filesystem;

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("qdx-replace-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        target_ = (folder_ / "doc.bin").string();
        std::ofstream(target_) << "old content";
    }
    void TearDown() override
    {
        // One test takes the write permission from the folder, and without it the entries could
        // not be deleted.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t Entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {})); }

    // The stream is a temporary object that is destroyed at the end of its statement. The content
    // is therefore flushed and closed before Commit looks at the file.
    void Replace(std::string_view content)
    {
        platform::fs::ReplacementFile out(target_);
        std::ofstream(out.TempPath()) << content;
        out.Commit();
    }

    fs::path folder_;
    std::string target_;
};

TEST_F(ReplacementFileTest, TheNewFileKeepsOwnerModeAndExtendedAttributes)
{
    // Giving a file to another owner needs privileges, so owner and group are compared only when
    // the test runs as root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target_.c_str(), 4321, 8765), 0);
    }
    ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
    // Not every file system takes user attributes. Where setting one fails, the check below is
    // left out instead of failing the test.
    const bool xattrs = ::setxattr(target_.c_str(), "user.qdx.note", "kept", 4, 0) == 0;

    Replace("new content");

    EXPECT_EQ(Read(target_), "new content");
    struct stat info {};
    ASSERT_EQ(::stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 8765u);
    }
    if (xattrs) {
        // The attribute is stored without a terminator, as 4 bytes. The zeroed buffer of 8
        // supplies the end that the string comparison needs.
        char value[8] = {};
        ASSERT_EQ(::getxattr(target_.c_str(), "user.qdx.note", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacementFileTest, ANewFileTakesTheUmaskAsOtherProgramsFilesDo)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        // The umask belongs to the whole process, so it is put back before the assertions, which
        // may leave the test early.
        const mode_t old = ::umask(mask);
        // With no old file there is no mode to take over. The expected mode then follows from the
        // mask: 0666 with 022 gives 0644, with 077 gives 0600, with 002 gives 0664.
        fs::remove(target_);
        Replace("fresh");
        ::umask(old);
        struct stat info {};
        ASSERT_EQ(::stat(target_.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << std::oct << mask;
    }
}

TEST_F(ReplacementFileTest, AnUncommittedOrFailedReplacementLeavesTheOldFileAndNoTemporary)
{
    {
        platform::fs::ReplacementFile out(target_);
        std::ofstream(out.TempPath()) << "abandoned";
    }
    EXPECT_EQ(Read(target_), "old content");
    EXPECT_EQ(Entries(), 1u);

    // A target that became a folder cannot be renamed over: the commit fails and cleans up.
    const std::string folderTarget = (folder_ / "sub").string();
    fs::create_directory(folderTarget);
    {
        platform::fs::ReplacementFile out(folderTarget);
        EXPECT_THROW(out.Commit(), std::system_error);
    }
    // The two entries are doc.bin and the folder sub, so the failed commit left no temporary
    // beside them.
    EXPECT_EQ(Entries(), 2u);
    EXPECT_EQ(Read(target_), "old content");
}

TEST_F(ReplacementFileTest, AFolderThatIsNotWritableRefusesTheReplacement)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    // Read and execute still allow listing and opening, but no new entry can be made. The
    // constructor itself must throw, before a caller has written anything.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(platform::fs::ReplacementFile{target_}, std::system_error);
    EXPECT_EQ(Read(target_), "old content");
}

} // namespace

namespace {

// Sets access and modification time back by the given number of seconds, so that a file looks like
// one from an earlier run.
void Age(const std::string& path, int seconds)
{
    const timespec then[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), then, 0), 0);
}

} // namespace

TEST_F(ReplacementFileTest, ACheckThatFailsKeepsTheOldFile)
{
    struct Case {
        const char* what;
        std::optional<std::uint64_t> size;
        bool readBackAccepts;
    };
    // The first case expects 100 bytes where 3 were written. The second gives no size, so the
    // refusal has to come from the read-back callback.
    const Case cases[] = {{"short write", 100, true}, {"does not read back", std::nullopt, false}};
    for (const Case& c : cases) {
        platform::fs::ReplacementFile out(target_);
        std::ofstream(out.TempPath()) << "new";
        // The callback gets the path of the temporary, and the content must be complete there
        // while the target still holds the old one.
        auto readBack = [&](const std::string& temporary) {
            EXPECT_EQ(Read(temporary), "new") << c.what;
            if (!c.readBackAccepts)
                throw std::runtime_error("broken");
        };
        EXPECT_ANY_THROW(out.Commit(c.size, readBack)) << c.what;
        EXPECT_EQ(Read(target_), "old content") << c.what;
    }
    // Each pass destroyed its replacement, so no temporary remains, and the plain replacement that
    // follows shows that the failures left nothing in the way.
    EXPECT_EQ(Entries(), 1u);
    Replace("new");
    EXPECT_EQ(Read(target_), "new");
}

TEST_F(ReplacementFileTest, AFileWithTwoNamesIsRefusedAndBothKeepTheirContent)
{
    // A rename changes one name only: the other would go on showing the old content, and the two
    // would silently part. The replacement is refused with EMLINK instead.
    const std::string other = (folder_ / "other-name.bin").string();
    ASSERT_EQ(::link(target_.c_str(), other.c_str()), 0);
    try {
        Replace("new");
        ADD_FAILURE() << "a hard-linked file was replaced";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EMLINK);
        EXPECT_NE(std::string(error.what()).find("hard links"), std::string::npos);
    }
    EXPECT_EQ(Read(target_), "old content");
    EXPECT_EQ(Read(other), "old content");
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(ReplacementFileTest, TemporariesLeftByAnEarlierRunAreRemovedWhenTheFolderIsWrittenAgain)
{
    // A folder this run has not written into yet.
    const fs::path folder = folder_ / "untouched";
    fs::create_directories(folder);
    const std::string target = (folder / "p38.pdf").string();
    std::ofstream(target) << "old";
    const std::string leftOld = (folder / ".qdx-tmp-Ab12Cd").string();
    const std::string leftByEarlierVersion = (folder / "p38.pdf.qdx-kR6CfL").string();
    const std::string leftByStorage = (folder / ".~stg-OJ7xMc").string();
    const std::string fresh = (folder / ".qdx-tmp-Zz99Yy").string();
    const std::string usersOwn = (folder / "notes.qdx-tmp").string();
    // The planted temporaries carry no process id in their names, so age has to decide. All but
    // the fresh one are set back an hour; notes.qdx-tmp is just as old but has the marker at its
    // end, and must stay.
    for (const std::string& file : {leftOld, leftByEarlierVersion, leftByStorage, fresh, usersOwn})
        std::ofstream(file) << "x";
    for (const std::string& file : {leftOld, leftByEarlierVersion, leftByStorage, usersOwn})
        Age(file, 3600);
    {
        platform::fs::ReplacementFile out(target);
        std::ofstream(out.TempPath()) << "new";
        out.Commit();
    }
    EXPECT_FALSE(fs::exists(leftOld));
    EXPECT_FALSE(fs::exists(leftByEarlierVersion));
    EXPECT_FALSE(fs::exists(leftByStorage));
    EXPECT_TRUE(fs::exists(fresh)) << "a temporary of this run may still be in use";
    EXPECT_TRUE(fs::exists(usersOwn));
    EXPECT_EQ(Read(target), "new");
}

namespace {

// The id of a process that has ended.
pid_t EndedProcess()
{
    // The child leaves through _exit, which skips the exit handlers and buffers it inherited from
    // the test program.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child remains as a zombie and its id still counts as
    // existing.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// Temporaries name their process: those of a process that has ended are removed, also the files
// libzip and SQLite made beside them and the database builds of earlier versions, whatever their
// age; those of a process that runs stay.
TEST_F(ReplacementFileTest, TemporariesOfAProcessThatEndedAreRemovedAndThoseOfARunningOneStay)
{
    const fs::path folder = folder_ / "left";
    fs::create_directories(folder);
    const std::string ended = std::to_string(EndedProcess());
    // The parent serves as a process that is running and is not this one.
    const std::string running = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    // These files are new and none is aged, so the id in the name decides. A leading zero before
    // the id makes it a name the program does not write, and a suffix such as -journal counts only
    // after a temporary's or a build's own name.
    const Case cases[] = {
        {".qdx-tmp-" + ended + "-Ab12Cd", true},
        {".qdx-tmp-" + ended + "-Ab12Cd.x7k2pq", true},  // libzip's archive in the making
        {".qdx-tmp-" + ended + "-Ab12Cd-journal", true}, // SQLite's journal of a build
        {"Qdx.db.building-" + ended + "-0", true},       // an earlier version's build
        {"Qdx.db.building-" + ended + "-0-journal", true},
        {".qdx-tmp-" + running + "-Ab12Cd", false},
        {".qdx-tmp-" + running + "-Ab12Cd.x7k2pq", false},
        {"Qdx.db.building-" + running + "-3", false},
        {"plan.building-" + ended + "-0", false}, // not a database build
        {".qdx-tmp-0" + ended + "-Ab12Cd", false},
        {"report.x7k2pq", false},
        {"report.doc-journal", false},
    };
    for (const Case& c : cases)
        std::ofstream((folder / c.name).string()) << "x";
    {
        platform::fs::ReplacementFile out((folder / "book.xlsx").string());
        // The temporary lies in the target's folder, as a rename needs one file system, and
        // carries the id by which a later run can judge it.
        EXPECT_NE(out.TempPath().find("/.qdx-tmp-" + std::to_string(::getpid()) + "-"), std::string::npos);
        EXPECT_TRUE(platform::fs::IsOwnTemporaryName(fs::path(out.TempPath()).filename().string()));
        std::ofstream(out.TempPath()) << "new";
        out.Commit();
    }
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
}

TEST_F(ReplacementFileTest, TheOldContentsCompanionsGoBeforeTheRename)
{
    // The suffixes are appended to the target's full name. A journal of the old content must not
    // stay beside the new, since SQLite could apply it to a database it does not belong to.
    const std::vector<std::string_view> suffixes{"-journal", "-wal"};
    std::ofstream(target_ + "-journal") << "stale";
    std::ofstream(target_ + "-shm") << "not named";
    {
        platform::fs::ReplacementFile out(target_);
        std::ofstream(out.TempPath()) << "new";
        // The size 3 matches the content and the empty braces pass no read-back check.
        out.Commit(3, {}, suffixes);
    }
    EXPECT_EQ(Read(target_), "new");
    EXPECT_FALSE(fs::exists(target_ + "-journal"));
    EXPECT_TRUE(fs::exists(target_ + "-shm"));
    // A check that refuses the new content leaves the old one's companions too.
    std::ofstream(target_ + "-journal") << "kept";
    {
        platform::fs::ReplacementFile out(target_);
        std::ofstream(out.TempPath()) << "newer";
        // Only 5 bytes were written, so the expected 99 makes the commit fail before it touches
        // the journal.
        EXPECT_ANY_THROW(out.Commit(99, {}, suffixes));
    }
    EXPECT_EQ(Read(target_ + "-journal"), "kept");
    EXPECT_EQ(Read(target_), "new");
}
