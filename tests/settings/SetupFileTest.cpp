/*
 * Checks how setup text is stored, from the byte form in memory up to real files in a temporary
 * folder. ScrambleSetupText writes a text to a path and two readers bring it back:
 * ReadScrambledSetupFile gives an optional text or throws, while ReadStoredSetupFile reports an
 * outcome and a reason. The opener used for reading and the current directory belong to the whole
 * process, so a test that changes one keeps the earlier value and puts it back at its end.
 */
#include "settings/SetupFile.h"

#include "shared/log/Exception.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

TEST(SetupFile, StoredFormReversesTheTextAndSplitsEachByte)
{
    // Last character first, each as its low four bits and then its high four bits left in place:
    // NUL gives 00 00, b (0x62) gives 02 60, a (0x61) gives 01 60. The s suffix keeps the NULs, at
    // which a plain literal would end.
    EXPECT_EQ(ScrambleBytes("ab\0"s), "\x00\x00\x02\x60\x01\x60"s);
    EXPECT_EQ(UnscrambleBytes("\x00\x00\x02\x60\x01\x60"s), "ab\0"s);

    const std::string text = "$ROOT_FOLDER=/home/user;\n\xE9\xFF\0"s;
    const std::string stored = ScrambleBytes(text);
    ASSERT_EQ(stored.size(), 2 * text.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Where char is signed, a byte such as 0xF0 would be negative and pass the "below 0x10"
        // check wrongly.
        const auto byte = static_cast<unsigned char>(stored[i]);
        if (i % 2 == 0)
            EXPECT_LT(byte, 0x10);
        else
            EXPECT_EQ(byte & 0x0F, 0);
    }
    EXPECT_EQ(UnscrambleBytes(stored), text);
    // A trailing odd byte is ignored.
    EXPECT_EQ(UnscrambleBytes(stored + "\x07"s), text);
}

TEST(SetupFile, WrittenFileReadsBackByteForByte)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    const std::string path = folder.File("Setup.isf");
    const std::string text = "$DEBUG=OFF;\n$INSPECTION_ID=4;\n\0"s;
    EXPECT_EQ(ScrambleSetupText(text, path, false), 0);
    // The closing NUL is stored too: 31 characters make 62 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 2 * text.size());
    EXPECT_EQ(testsupport::ReadFile(path), ScrambleBytes(text));
    // An empty optional equals no string, so this also shows that the file was found.
    EXPECT_EQ(ReadScrambledSetupFile(path, false), text);
    // The temporary file is gone once it has replaced the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // Writing again replaces the file.
    EXPECT_EQ(ScrambleSetupText("x\0"s, path, false), 0);
    // Two characters replace 31, so a tail left over from the longer file would show here.
    EXPECT_EQ(ReadScrambledSetupFile(path, false), "x\0"s);
}

TEST(SetupFile, MissingFileGivesNothingAndAFolderThatCannotHoldItFails)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    EXPECT_EQ(ReadScrambledSetupFile(folder.File("none.isf"), false), std::nullopt);
    // The folder "missing" was never made, and writing does not create it.
    EXPECT_THROW(ScrambleSetupText("x\0"s, folder.File("missing/Setup.isf"), false), Exception);
    EXPECT_NE(log.Contents().find("Setup File Open Failed"), std::string::npos);
}

namespace {

// Plays a file that may be read but not written: every open but plain reading is refused.
int ReadOnlyFileOpener(const char* path, int flags)
{
    // O_RDONLY is zero on Linux and cannot be tested as a bit, so the access mode is masked out
    // and compared; other flags do not matter.
    if ((flags & O_ACCMODE) != O_RDONLY) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags);
}

// Plays a file the user has no right to read (the tests run as root, who has every right).
int RefusingOpener(const char*, int)
{
    // The reason checked below, "Permission denied", is the system's text for this errno.
    errno = EACCES;
    return -1;
}

} // namespace

TEST(SetupFile, ReadOnlySetupFileIsRead)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    const std::string path = folder.File("Setup.isf");
    // Stored before the swap, so the read-only opener meets a file that already exists.
    ScrambleSetupText("$DEBUG=ON;\n\0"s, path, false);

    const auto previous = SetSetupFileOpener(&ReadOnlyFileOpener);
    EXPECT_EQ(ReadScrambledSetupFile(path, false), "$DEBUG=ON;\n\0"s);
    // The returned opener is dropped on purpose: it is ReadOnlyFileOpener, while previous still
    // holds the one to restore.
    SetSetupFileOpener(&RefusingOpener);
    EXPECT_THROW(ReadScrambledSetupFile(path, false), Exception);
    EXPECT_NE(log.Contents().find("Could not open Setup.isf"), std::string::npos);
    // The same refusal that threw above comes back here as a value.
    const StoredSetupText refused = ReadStoredSetupFile(path, false);
    EXPECT_EQ(refused.Result, StoredSetupText::Outcome::Refused);
    EXPECT_EQ(refused.Reason, "Permission denied");
    SetSetupFileOpener(previous);
}

// Only a regular file of a setup file's size is read: a pipe would hold the start for good, a
// device would be read without end. Each is refused at once, without being read, and named.
TEST(SetupFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    testsupport::TempFolder folder;
    const std::string pipe = folder.File("pipe.isf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = folder.File("zero.isf");
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string huge = folder.File("huge.isf");
    const std::string largest = folder.File("largest.isf");
    // One byte past the limit and exactly at it, to pin the limit as inclusive.
    for (const auto& [path, size] :
         {std::pair{huge, MaxStoredSetupBytes + 1}, std::pair{largest, MaxStoredSetupBytes}}) {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // Sets the length without writing data; the content reads as zeros.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
    }
    std::filesystem::create_directory(folder.File("folder.isf"));
    // The link exists but its target does not, which counts as Missing, not Refused.
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("dangling.isf"));

    struct Case {
        std::string path;
        StoredSetupText::Outcome result;
        std::string reason;
    };
    using Outcome = StoredSetupText::Outcome;
    const Case cases[] = {
        {pipe, Outcome::Refused, "it is not a regular file"},
        {zero, Outcome::Refused, "it is not a regular file"},
        {folder.File("folder.isf"), Outcome::Refused, "it is not a regular file"},
        {huge, Outcome::Refused, "it holds 1048577 bytes, more than the 1048576 bytes a setup file may hold"},
        {largest, Outcome::Read, ""},
        {folder.File("dangling.isf"), Outcome::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const StoredSetupText stored = ReadStoredSetupFile(c.path, false);
        EXPECT_EQ(stored.Result, c.result);
        EXPECT_EQ(stored.Reason, c.reason);
        // Two stored bytes make one character, so the largest file of 1048576 bytes gives 524288;
        // the other outcomes carry no text.
        EXPECT_EQ(stored.Text.size(), c.result == Outcome::Read ? MaxStoredSetupBytes / 2 : 0);
    }
}

TEST(SetupFile, DumpsGoToTheCurrentDirectory)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    ScrambleSetupText("a=b;\n\0"s, folder.File("Setup.isf"), true);
    ReadScrambledSetupFile(folder.File("Setup.isf"), true);
    std::filesystem::current_path(previous);
    // Both dumps hold the six plain characters, closing NUL included, not the twelve stored bytes.
    EXPECT_EQ(testsupport::ReadFile(folder.File("EncryptDump.txt")), "a=b;\n\0"s);
    EXPECT_EQ(testsupport::ReadFile(folder.File("DecryptDump.txt")), "a=b;\n\0"s);
}
