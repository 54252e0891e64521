/*
 * Checks the records made for single paths and for whole folders against real files, links and
 * permissions on disk. Single lookups go through FindEntry and listings through ListFolder, while
 * FolderReading exposes the steps of a listing: read the names, reorder them, look at each entry,
 * take the records. The last test needs a child process, because permissions do not hold back
 * root.
 */
#include "platform/fs/FindRecord.h"
#include "platform/error/LastError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stdfs = std::filesystem;
using namespace platform::fs;

namespace {

// Gives each test a folder of five entries: a subfolder, a file of 1234 bytes, a dot file, a link
// to that file and a link whose target does not exist.
class FindRecordFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // The random part keeps the name unique even when a process id is used again after a run
        // that did not clean up.
        root_ = stdfs::temp_directory_path()
            / ("qdx-find-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        stdfs::create_directories(root_ / "sub");
        std::ofstream(root_ / "data.bin", std::ios::binary) << std::string(1234, 'x');
        std::ofstream(root_ / ".hidden") << "h";
        stdfs::create_symlink(root_ / "data.bin", root_ / "link");
        stdfs::create_symlink(root_ / "gone", root_ / "dangling");
    }
    void TearDown() override { stdfs::remove_all(root_); }

    std::string Path(const char* name) const { return (root_ / name).string(); }

    stdfs::path root_;
};

// File times count ticks from an earlier epoch than Unix. Subtracting the distance and dividing
// drops the fraction of a second, so results compare with tv_sec.
std::uint64_t UnixSecondsOf(platform::time::FileTime time)
{
    return (time.ticks - platform::time::UnixEpochTicks) / platform::time::TicksPerSecond;
}

} // namespace

TEST_F(FindRecordFolder, FileFolderAndLinkRecords)
{
    // Read before the lookup, as an independent source for the expected times.
    struct stat st {};
    ASSERT_EQ(::stat(Path("data.bin").c_str(), &st), 0);
    const std::optional<FindRecord> file = FindEntry(Path("data.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, "data.bin");
    EXPECT_EQ(file->size, 1234u);
    EXPECT_EQ(file->attributes, 0u);
    EXPECT_EQ(UnixSecondsOf(file->lastWriteTime), static_cast<std::uint64_t>(st.st_mtim.tv_sec));
    EXPECT_EQ(UnixSecondsOf(file->lastAccessTime), static_cast<std::uint64_t>(st.st_atim.tv_sec));

    // The trailing slash must not end up in the name or leave it empty.
    const std::optional<FindRecord> folder = FindEntry(Path("sub") + "/");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->name, "sub");
    EXPECT_EQ(folder->attributes, AttributeDirectory);
    // Folders report 0 and not the size that stat gives for the directory itself.
    EXPECT_EQ(folder->size, 0u);

    const std::optional<FindRecord> link = FindEntry(Path("link"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->name, "link");
    // By default the size comes from the file behind the link, while the name and the link
    // attribute stay the link's own.
    EXPECT_EQ(link->size, 1234u);
    EXPECT_EQ(link->attributes, AttributeSymbolicLink);

    // A link without a target still counts as an existing entry; only a path with nothing at it
    // gives no record.
    const std::optional<FindRecord> dangling = FindEntry(Path("dangling"));
    ASSERT_TRUE(dangling);
    EXPECT_EQ(dangling->attributes, AttributeSymbolicLink);

    EXPECT_EQ(FindEntry(Path(".hidden"))->attributes, AttributeHidden);
    EXPECT_FALSE(FindEntry(Path("missing")));
    EXPECT_FALSE(FindEntry(""));
}

// The walk keeps the listing's fingerprint instead of looking at each file again.
TEST_F(FindRecordFolder, ListedFingerprintIsTheFilesOwn)
{
    const std::optional<std::vector<FindRecord>> listing = ListFolder(root_.string(), LinkRecords::OwnEntry);
    ASSERT_TRUE(listing);
    const auto data =
        std::find_if(listing->begin(), listing->end(), [](const FindRecord& r) { return r.name == "data.bin"; });
    ASSERT_NE(data, listing->end());
    FileFingerprint own;
    ASSERT_EQ(ReadFingerprint(Path("data.bin"), own), FileIoStatus::Ok);
    EXPECT_EQ(data->fingerprint, own);
    EXPECT_TRUE(data->fingerprint.Regular);
}

TEST_F(FindRecordFolder, ReadOnlyIsTheOwnersWriteBit)
{
    ::chmod(Path("data.bin").c_str(), 0444);
    // Mode 0444 lacks the owner's write bit, and that alone sets the flag.
    EXPECT_EQ(FindEntry(Path("data.bin"))->attributes, AttributeReadOnly);
}

TEST_F(FindRecordFolder, ListingHasEveryEntryOnce)
{
    const std::optional<std::vector<FindRecord>> records = ListFolder(root_.string());
    ASSERT_TRUE(records);
    std::vector<std::string> names;
    for (const FindRecord& record : *records)
        names.push_back(record.name);
    // A folder is listed in no particular order, so the names are sorted before the comparison.
    // The expected list also shows that "." and ".." are left out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "dangling", "data.bin", "link", "sub"}));
    const auto link =
        std::find_if(records->begin(), records->end(), [](const FindRecord& r) { return r.name == "link"; });
    EXPECT_EQ(link->size, 1234u);
    EXPECT_EQ(link->attributes, AttributeSymbolicLink);
    EXPECT_FALSE(ListFolder(Path("missing")));
}

// Entries put in another order before they are looked at come out in it, a vanished one left
// out, and go back to the listing's order on request.
TEST_F(FindRecordFolder, AReadingPutInAnotherOrderGivesItsRecordsInIt)
{
    // The first pass takes the records in the new order, the second asks for the listing's order
    // again.
    for (const bool backToListing : {false, true}) {
        FolderReading reading(root_.string(), LinkRecords::OwnEntry);
        ASSERT_TRUE(reading.Opened());
        std::vector<std::string> listed;
        std::vector<std::uint32_t> reversed;
        for (std::size_t at = 0; at < reading.Count(); ++at) {
            listed.emplace_back(reading.Name(at));
            // Inserting at the front turns the positions 0 to 4 into 4, 3, 2, 1, 0.
            reversed.insert(reversed.begin(), static_cast<std::uint32_t>(at));
            // ext4 and tmpfs say every entry's kind.
            ASSERT_EQ(reading.ListedAsFolder(at), std::optional<bool>(listed.back() == "sub")) << listed.back();
        }
        // From here on position at holds what the listing had at reversed[at], so position 0 shows
        // the last name read.
        reading.Reorder(reversed);
        EXPECT_EQ(reading.Name(0), listed.back());
        // Both changes fall between reading the names and looking at the entries: the new file
        // must not appear, and the removed one must be left without a record.
        std::ofstream(root_ / "new.txt") << "listed too late";
        stdfs::remove(root_ / "data.bin");
        reading.Look(0, reading.Count());
        for (std::size_t at = 0; at < reading.Count(); ++at)
            EXPECT_EQ(reading.Record(at) == nullptr, listed[reversed[at]] == "data.bin") << at;
        // The expected names are still in listing order here, so only the pass that stays
        // reordered has to reverse them.
        if (backToListing)
            reading.InListingOrder();
        else
            std::reverse(listed.begin(), listed.end());
        std::erase(listed, "data.bin");
        std::vector<std::string> names;
        // Taking the records uses up the reading, so this comes after every other call on it.
        for (const FindRecord& record : std::move(reading).Records())
            names.push_back(record.name);
        EXPECT_EQ(names, listed);
        // Restores the folder, because the second pass expects the same five entries.
        std::ofstream(root_ / "data.bin", std::ios::binary) << std::string(1234, 'x');
        stdfs::remove(root_ / "new.txt");
    }
}

TEST(FindEntry, CreationTimeWhereTheFileSystemKeepsIt)
{
    // tmpfs and ext4 keep a birth time on current kernels; where one is given it is not after the write time.
    const std::optional<FindRecord> record = FindEntry(stdfs::temp_directory_path().string());
    ASSERT_TRUE(record);
    // The creation time is optional, so without one there is nothing to compare.
    if (record->creationTime) {
        EXPECT_LE(record->creationTime->ticks, record->lastWriteTime.ticks);
    }
}

// drw-r--r--: the names can be listed, but none of the entries can be looked at.
TEST(FindRecordListing, AFolderThatCanBeListedButNotEnteredIsUnreadable)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qdx-noenter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "kept.txt") << "x";
    // Without the execute bit the names can still be read, but looking at an entry fails with
    // EACCES.
    ASSERT_EQ(::chmod(folder.c_str(), 0644), 0);
    // Root enters any folder: the check runs as another user there.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // do so. Exit code 2 means that the change of user failed, 1 that the listing gave the
        // wrong outcome. The child leaves through _exit, so it never runs the parent's remaining
        // tests or exit handlers.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const auto listing = platform::fs::ListFolder(folder.string(), platform::fs::LinkRecords::OwnEntry);
        ::_exit(!listing && platform::error::LastError() == EACCES ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so WIFEXITED is asked first and a crash counts
    // as a failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the folder was listed as empty";
    ::chmod(folder.c_str(), 0755);
    // Relies on the mode restored just above: without the execute bit an ordinary user could not
    // delete the file inside.
    std::filesystem::remove_all(folder);
}
