#include "platform/fs/SequentialRead.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace stdfs = std::filesystem;
using namespace platform::fs;

namespace {

std::string ReadAll(const std::string& path)
{
    const std::unique_ptr<ByteSource> source = OpenSequentialRead(path);
    if (!source)
        return "<no file>";
    std::string text;
    std::array<std::byte, 64> block{};
    while (const std::optional<std::size_t> got = source->Read(block)) {
        if (*got == 0)
            break;
        text.append(reinterpret_cast<const char*>(block.data()), *got);
    }
    return text;
}

} // namespace

TEST(NearFolder, OpensOnlyEntriesDirectlyInItsFolderThroughIt)
{
    const stdfs::path root = stdfs::temp_directory_path() /
                             ("qdx-near-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root / "a" / "sub");
    stdfs::create_directories(root / "ab");
    std::ofstream(root / "a" / "one") << "first";
    std::ofstream(root / "a" / "sub" / "two") << "second";
    std::ofstream(root / "ab" / "three") << "third";
    const std::string folder = (root / "a").string();
    {
        const NearFolder near(folder);
        EXPECT_EQ(near.EntryName(folder + "/one"), "one");
        EXPECT_EQ(near.EntryName(folder + "/sub/two"), std::nullopt);
        EXPECT_EQ(near.EntryName((root / "ab" / "three").string()), std::nullopt);
        EXPECT_EQ(near.EntryName(folder), std::nullopt);
        EXPECT_EQ(near.EntryName(folder + "/"), std::nullopt);
        EXPECT_EQ(near.EntryName(folder + "/.."), std::nullopt);
        // Every path still opens the file it names.
        EXPECT_EQ(ReadAll(folder + "/one"), "first");
        EXPECT_EQ(ReadAll(folder + "/sub/two"), "second");
        EXPECT_EQ(ReadAll((root / "ab" / "three").string()), "third");
        EXPECT_EQ(ReadAll(folder + "/missing"), "<no file>");
        {
            const NearFolder inner(folder + "/sub/");
            EXPECT_EQ(inner.EntryName(folder + "/sub/two"), "two");
            EXPECT_EQ(ReadAll(folder + "/sub/two"), "second");
            EXPECT_EQ(ReadAll(folder + "/one"), "first");
        }
        EXPECT_EQ(ReadAll(folder + "/one"), "first");
    }
    stdfs::remove_all(root);
}
