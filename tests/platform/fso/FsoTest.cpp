/*
 * Exercises the text streams, existence tests and folder handles of platform::fso against real
 * files in a temporary folder. Stream constructors report failure by throwing an FsoError with a
 * number, whereas the existence tests and folder handles answer with a false or empty result.
 */
#include "platform/fso/FileTests.h"
#include "platform/fso/FolderHandle.h"
#include "platform/fso/FsoError.h"
#include "platform/fso/TextStream.h"

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform::fso;
using testsupport::TempFolder;

TEST(FsoTextStream, ReadsLfAndCrLfLinesAndWritesLf)
{
    TempFolder temp;
    // The input mixes both line ends, has an empty line and ends without one. The carriage return
    // must go, the empty line must stay, and three still counts as a line.
    std::ofstream(temp.File("in.txt"), std::ios::binary) << "one\r\ntwo\n\nthree";
    TextReader reader(temp.File("in.txt"));
    std::vector<std::string> lines;
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_TRUE(reader.AtEndOfStream());

    TextWriter writer(temp.File("out.txt"));
    writer.WriteLine("a\tb");
    writer.Close();
    // Binary mode shows the bytes as stored, so an added carriage return would be seen.
    std::ifstream in(temp.File("out.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a\tb\n");
}

TEST(FsoTextStream, FailuresCarryTheRunTimeNumbers)
{
    TempFolder temp;
    try {
        TextReader reader(temp.File("missing.txt"));
        FAIL();
    } catch (const FsoError& e) {
        EXPECT_EQ(e.Number(), FileNotFound);
    }
    try {
        // The missing part is the folder, not the file, and that gives a different number than the
        // reader's case above.
        TextWriter writer(temp.File("no/such/out.txt"));
        FAIL();
    } catch (const FsoError& e) {
        EXPECT_EQ(e.Number(), PathNotFound);
    }
}

TEST(FsoFileTests, FilesFoldersAndDrives)
{
    TempFolder temp;
    std::ofstream(temp.File("f.txt")) << "x";
    EXPECT_TRUE(FileExists(temp.File("f.txt")));
    EXPECT_FALSE(FileExists(temp.Path()));
    EXPECT_TRUE(FolderExists(temp.Path()));
    EXPECT_FALSE(FolderExists(temp.File("f.txt")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DriveExists("/"));
    EXPECT_FALSE(DriveExists(""));
    // An existing folder is not enough to be a drive, while the root is one.
    EXPECT_FALSE(DriveExists(temp.Path()));
}

TEST(FsoFolderHandle, MakesOnlySingleComponentsAndNeverFollowsALink)
{
    TempFolder temp;
    std::filesystem::create_directory(temp.File("target"));
    std::filesystem::create_directory(temp.File("outside"));
    // The link sits inside the target but leads out of it, so following it would put new folders
    // in outside.
    std::filesystem::create_directory_symlink(temp.File("outside"), temp.File("target/link"));
    auto target = FolderHandle::Open(temp.File("target"));
    ASSERT_TRUE(target);

    // Names that are empty, step elsewhere or hold a separator are refused, since a child must be
    // one component directly below the handle.
    for (const char* bad : {"", ".", "..", "a/b", "/etc"})
        EXPECT_FALSE(target->MakeChild(bad)) << bad;
    // The link is seen as an entry, yet it can neither be opened as a folder nor be made again,
    // because its name is taken.
    EXPECT_TRUE(target->HasEntry("link"));
    EXPECT_FALSE(target->OpenChild("link"));
    EXPECT_FALSE(target->MakeChild("link"));

    ASSERT_TRUE(target->MakeChild("Docs"));
    auto docs = target->OpenChild("Docs");
    ASSERT_TRUE(docs);
    EXPECT_TRUE(docs->MakeChild("A"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("target/Docs/A")));
    EXPECT_TRUE(std::filesystem::is_empty(temp.File("outside")));
}
