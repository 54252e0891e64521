#include "settings/SetupFile.h"

#include "shared/log/Exception.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace std::string_literals;

TEST(SetupFile, StoredFormReversesTheTextAndSplitsEachByte)
{
    EXPECT_EQ(ScrambleBytes("ab\0"s), "\x00\x00\x02\x60\x01\x60"s);
    EXPECT_EQ(UnscrambleBytes("\x00\x00\x02\x60\x01\x60"s), "ab\0"s);

    const std::string text = "$ROOT_FOLDER=/home/user;\n\xE9\xFF\0"s;
    const std::string stored = ScrambleBytes(text);
    ASSERT_EQ(stored.size(), 2 * text.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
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
    EXPECT_EQ(std::filesystem::file_size(path), 2 * text.size());
    EXPECT_EQ(testsupport::ReadFile(path), ScrambleBytes(text));
    EXPECT_EQ(ReadScrambledSetupFile(path, false), text);
    // The temporary file is gone once it has replaced the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // Writing again replaces the file.
    EXPECT_EQ(ScrambleSetupText("x\0"s, path, false), 0);
    EXPECT_EQ(ReadScrambledSetupFile(path, false), "x\0"s);
}

TEST(SetupFile, MissingFileGivesNothingAndAFolderThatCannotHoldItFails)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    EXPECT_EQ(ReadScrambledSetupFile(folder.File("none.isf"), false), std::nullopt);
    EXPECT_THROW(ScrambleSetupText("x\0"s, folder.File("missing/Setup.isf"), false), Exception);
    EXPECT_NE(log.Contents().find("Setup File Open Failed"), std::string::npos);
}

namespace {

// Plays a file that may be read but not written: every mode but plain reading is refused.
std::FILE* ReadOnlyFileOpener(const char* path, const char* mode)
{
    if (std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "r") != 0) {
        errno = EACCES;
        return nullptr;
    }
    return std::fopen(path, mode);
}

std::FILE* RefusingOpener(const char*, const char*)
{
    errno = EACCES;
    return nullptr;
}

} // namespace

TEST(SetupFile, ReadOnlySetupFileIsRead)
{
    testsupport::ScopedExceptionLog log;
    testsupport::TempFolder folder;
    const std::string path = folder.File("Setup.isf");
    ScrambleSetupText("$DEBUG=ON;\n\0"s, path, false);

    const auto previous = SetSetupFileOpener(&ReadOnlyFileOpener);
    EXPECT_EQ(ReadScrambledSetupFile(path, false), "$DEBUG=ON;\n\0"s);
    SetSetupFileOpener(&RefusingOpener);
    EXPECT_THROW(ReadScrambledSetupFile(path, false), Exception);
    EXPECT_NE(log.Contents().find("Could not open Setup.isf"), std::string::npos);
    SetSetupFileOpener(previous);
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
    EXPECT_EQ(testsupport::ReadFile(folder.File("EncryptDump.txt")), "a=b;\n\0"s);
    EXPECT_EQ(testsupport::ReadFile(folder.File("DecryptDump.txt")), "a=b;\n\0"s);
}
