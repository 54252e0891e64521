/*
 * Lists one folder holding a subfolder and a link to it in both link modes, and compares the
 * records of the link with each other and with the subfolder's.
 */
#include "platform/fs/FindRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace stdfs = std::filesystem;
using namespace platform::fs;

// A walk that never follows links lists a link to a folder as the link it is, not as a folder.
TEST(FindRecordLinks, OwnEntryDescribesTheLinkItself)
{
    const stdfs::path root = stdfs::temp_directory_path()
        / ("qdx-links-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root / "sub");
    std::ofstream(root / "sub" / "a.txt") << std::string(5000, 'a');
    stdfs::create_directory_symlink(root / "sub", root / "loop");

    const auto own = ListFolder(root.string(), LinkRecords::OwnEntry);
    const auto followed = ListFolder(root.string(), LinkRecords::Target);
    // The records are already in memory, so the tree can go before the checks and a failed ASSERT
    // leaves nothing behind.
    stdfs::remove_all(root);
    ASSERT_TRUE(own && followed);

    const auto find = [](const std::vector<FindRecord>& records, const char* name) {
        return *std::find_if(records.begin(), records.end(), [&](const FindRecord& r) { return r.name == name; });
    };
    EXPECT_EQ(find(*own, "loop").attributes, AttributeSymbolicLink);
    // A link's own size is the length of the target path stored in it, not anything about the
    // folder behind it.
    EXPECT_EQ(find(*own, "loop").size, (root / "sub").string().size());
    EXPECT_EQ(find(*followed, "loop").attributes, AttributeSymbolicLink | AttributeDirectory);
    EXPECT_EQ(find(*own, "sub").attributes, AttributeDirectory);
}
