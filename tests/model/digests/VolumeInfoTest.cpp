/*
 * Checks what VolumeInfo finds and prints about a mount, using system files laid out in a scratch
 * folder. SetUp writes a mount table, a device tree and a folder of label links, then points the
 * platform layer at them. The fixture's tests pass a root to Inspect, which gives back the label
 * and the captured text for comparison. The replaced paths outlive a single test object, so
 * TearDown has to put the earlier ones back. The last test uses no fixture and asks about the real
 * root.
 */
#include "support/ScratchFolder.h"
#include "model/digests/VolumeInfo.h"
#include "platform/volume/SystemFiles.h"

#include <gtest/gtest.h>

namespace stdfs = std::filesystem;

namespace {

// Three mounts of a fake machine: a stick with a label, a network share, a disk whose label is too long.
class FakeMounts : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"mnt/stick", "mnt/share", "mnt/disk", "sys/devices/sdb/sdb1", "sys/dev/block",
                                 "sys/block", "disk/by-label", "dev"})
            stdfs::create_directories(folder_.Path() / name);
        // The removable flag belongs to the whole disk sdb, while the stick is mounted from its
        // partition sdb1, so the answer lies one folder above the partition.
        folder_.Write("sys/devices/sdb/removable", "1\n");
        folder_.Write("sys/devices/sdb/sdb1/partition", "1\n");
        // 8:17 is the device number in the stick's mount line; this link leads from that number to
        // the folder of sdb1.
        stdfs::create_directory_symlink(folder_.Path() / "sys/devices/sdb/sdb1", folder_.Path() / "sys/dev/block/8:17");
        stdfs::create_directory_symlink(folder_.Path() / "sys/devices/sdb", folder_.Path() / "sys/block/sdb");
        folder_.Write("dev/sdb1", "");
        folder_.Write("dev/sda2", "");
        // A label is the name of a link, and its target is relative to the link's own folder: from
        // disk/by-label, ../../dev/sdb1 is the same dev/sdb1 that the mount line names as its
        // source.
        stdfs::create_symlink("../../dev/sdb1", folder_.Path() / "disk/by-label/HOLIDAY");
        stdfs::create_symlink("../../dev/sda2", folder_.Path() / "disk/by-label/TWENTY_CHARACTERS_XX");
        const std::string mnt = folder_ / "mnt";
        folder_.Write("mountinfo",
                      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                      "30 22 8:17 / "
                          + mnt + "/stick rw - vfat " + (folder_ / "dev/sdb1")
                          + " rw\n"
                            "31 22 0:50 / "
                          + mnt
                          + "/share rw - nfs4 nas:/export rw\n"
                            "32 22 8:2 / "
                          + mnt + "/disk rw - ext4 " + (folder_ / "dev/sda2") + " rw\n");
        // This comes last, when all the files exist, and keeps the paths that were in force for
        // TearDown.
        previous_ = platform::volume::ReplaceSystemFiles({folder_ / "mountinfo", folder_ / "sys", folder_ / "disk"});
    }
    void TearDown() override { platform::volume::ReplaceSystemFiles(previous_); }

    std::string Mount(const char* name) const { return (folder_.Path() / "mnt" / name).string(); }

    // The label of a root and what its query reported.
    std::pair<std::string, std::string> Inspect(std::optional<std::string_view> root) const
    {
        // The constructor itself prints, so the capture has to start before the object is made.
        testing::internal::CaptureStdout();
        const VolumeInfo info(root);
        std::string out = testing::internal::GetCapturedStdout();
        return {info.GetLabel(), out};
    }

    ScratchFolder folder_;
    platform::volume::SystemFiles previous_;
};

} // namespace

TEST_F(FakeMounts, RemovableStickWithLabel)
{
    const auto [label, out] = Inspect(Mount("stick"));
    EXPECT_EQ(label, "HOLIDAY");
    EXPECT_EQ(out,
              "Drive = " + Mount("stick")
                  + ". The disk can be removed from the drive.\n"
                    "The device specified by the lpLocalPath parameter is not redirected.\n"
                    "The device specified by the lpLocalPath parameter is not redirected.\n");
}

TEST_F(FakeMounts, NetworkShare)
{
    const auto [label, out] = Inspect(Mount("share"));
    EXPECT_EQ(label, "");
    EXPECT_EQ(out,
              "Drive = " + Mount("share")
                  + ". The drive is a remote (network) drive.\n"
                    "Passed correctly.\nPassed correctly.\n");
}

TEST_F(FakeMounts, LabelOfTwentyCharactersFailsTheQuery)
{
    // The link name has 20 characters and yields no label, while the 7 of HOLIDAY come through.
    EXPECT_EQ(Inspect(Mount("disk")).first, "");
}

TEST_F(FakeMounts, MissingAndNullRoots)
{
    // The mount line for / lies above this path too, yet a folder that does not exist must count
    // as an invalid root.
    const auto [label, out] = Inspect(Mount("gone"));
    EXPECT_EQ(label, "");
    EXPECT_EQ(out,
              "Drive = " + Mount("gone")
                  + ". The root path is invalid.\n"
                    "The string pointed to by the lpLocalPath parameter is invalid.\n"
                    "The string pointed to by the lpLocalPath parameter is invalid.\n");
    const auto [noLabel, noPathOut] = Inspect(std::nullopt);
    EXPECT_EQ(noLabel, "");
    EXPECT_EQ(noPathOut, "There is no Root Path to Volume\n");
}

TEST(VolumeInfo, RealRootReportsItsDriveType)
{
    testing::internal::CaptureStdout();
    const VolumeInfo info(std::string_view("/"));
    const std::string out = testing::internal::GetCapturedStdout();
    // The drive type depends on the machine running the test, so only the beginning of the
    // sentence is fixed.
    EXPECT_TRUE(out.starts_with("Drive = /. The ")) << out;
}
