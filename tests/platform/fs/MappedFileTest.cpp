/*
 * Writes files of known content into a per-process temporary folder, maps them with
 * MappedFile::Open and compares the bytes. Open answers with an optional, which is empty for a
 * missing path or a folder but holds an empty mapping for an empty file.
 */
#include "platform/fs/MappedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace stdfs = std::filesystem;
using namespace platform::fs;

namespace {

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = stdfs::temp_directory_path() / ("qdx-mapped-" + std::to_string(::getpid()));
        stdfs::create_directories(folder_);
    }
    void TearDown() override { stdfs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    stdfs::path folder_;
};

} // namespace

TEST_F(MappedFileTest, BytesAsWrittenAndTheFilesItRefuses)
{
    // The explicit length 7 keeps the zero byte and the c after it, where a plain literal would
    // end at the zero. With the 70000 x's the file has 70007 bytes, so it spans several 4 KiB
    // pages.
    const std::string bytes = std::string("a\tb\r\n\0c", 7) + std::string(70000, 'x');
    std::optional<MappedFile> mapped = MappedFile::Open(Write("data.txt", bytes));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->Bytes(), bytes);
    // A moved mapping keeps the bytes; the one it leaves holds none.
    MappedFile moved = std::move(*mapped);
    EXPECT_EQ(moved.Bytes(), bytes);
    EXPECT_TRUE(mapped->Bytes().empty());

    const std::optional<MappedFile> empty = MappedFile::Open(Write("empty.txt", ""));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Bytes().empty());
    EXPECT_FALSE(MappedFile::Open((folder_ / "missing.txt").string()));
    EXPECT_FALSE(MappedFile::Open(folder_.string())) << "a folder is no file to map";
}
