#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <system_error>

#include "platform/fs/ReplacementFile.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

namespace {

// Writes `size` bytes through a replacement of `target`, as a writer does.
void ReplaceWith(const std::string& target, std::size_t size)
{
    platform::fs::ReplacementFile out(target);
    {
        std::ofstream data(out.TempPath(), std::ios::binary);
        const std::string block(size, 'n');
        data.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    out.Commit(size);
}

} // namespace

// The stream loses the failed writes without a word, as qpdf's own writer did: the size check
// refuses the short file.
TEST(FullDisk, AShortReplacementOntoAFullDiskKeepsTheOriginal)
{
    QDX_SMALL_FILE_SYSTEM(disk, 256 * 1024);
    const std::string target = disk.File("report.bin");
    const std::string original(20000, 'o');
    std::ofstream(target, std::ios::binary) << original;
    for (const std::size_t room : {0u, 4096u, 8192u}) {
        disk.LeaveRoom(room);
        EXPECT_THROW(ReplaceWith(target, 64 * 1024), std::system_error) << room;
        EXPECT_EQ(testsupport::ReadFile(target), original) << room;
        std::remove(disk.File(".filler").c_str());
    }
}
