/*
 * Checks the mount table, drive type, network name and volume queries against a machine faked
 * inside a temporary folder. The fixture writes a mountinfo text, a small sysfs tree and disk
 * links that agree with one another on device numbers and node paths, then swaps the paths the
 * queries read through ReplaceSystemFiles. Each fixture test asks about folders below mnt and
 * compares the answers with those tables, so a change to one table usually needs a matching change
 * in the others. The earlier paths must be put back before the folder goes. The last three tests
 * need no fixture: one measures the real temporary folder and two pass plain strings.
 */
#include "platform/volume/DriveType.h"
#include "platform/volume/MountTable.h"
#include "platform/volume/NetworkName.h"
#include "platform/volume/SystemFiles.h"
#include "platform/volume/VolumeQuery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace stdfs = std::filesystem;
using namespace platform::volume;

namespace {

void WriteFile(const stdfs::path& path, const std::string& text)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void Link(const stdfs::path& link, const stdfs::path& target)
{
    stdfs::create_directories(link.parent_path());
    stdfs::create_directory_symlink(target, link);
}

// A machine in a folder: mount points, a mountinfo file, a sysfs and a /dev/disk of its own.
class FakeMachine : public testing::Test {
protected:
    void SetUp() override
    {
        // The canonical form keeps symbolic links out of the mount points written below, so they
        // still match a path that has been resolved. The process id and a random number keep runs
        // at the same time apart.
        root_ = stdfs::canonical(stdfs::temp_directory_path())
            / ("qdx-volume-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        // "with space/sub" also creates its parent, which is the mount point; sub is an ordinary
        // folder below it.
        for (const char* name : {"usb", "disk", "cd", "net", "ram", "with space/sub", "long"})
            stdfs::create_directories(root_ / "mnt" / name);
        BuildSysfs();
        BuildDiskLinks();
        const std::string m = (root_ / "mnt").string();
        const std::string dev = (root_ / "dev").string();
        // The tags before the lone hyphen, such as shared:1, are optional and stand on only two
        // lines, so the type and source must be found from the hyphen and not by counting fields.
        // Spaces in a mount point are written as \040. Eight lines are mounts and the ninth is
        // not.
        WriteFile(root_ / "mountinfo",
                  "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                  "30 22 8:17 / "
                      + m + "/usb rw,nosuid master:2 - vfat " + dev
                      + "/sdb1 rw,fmask=0022\n"
                        "31 22 8:2 / "
                      + m + "/disk ro,relatime - ext4 " + dev
                      + "/sda2 ro\n"
                        "32 22 11:0 / "
                      + m + "/cd ro - iso9660 " + dev
                      + "/sr0 ro\n"
                        "33 22 0:50 / "
                      + m
                      + "/net rw - cifs //server/share rw,vers=3.0\n"
                        "34 22 0:51 / "
                      + m
                      + "/ram rw - tmpfs tmpfs rw\n"
                        "35 22 8:3 / "
                      + m + "/with\\040space rw - ext4 " + dev
                      + "/sda3 rw\n"
                        "36 22 8:4 / "
                      + m
                      + "/long rw - fuse.sshfs me@host:/home rw\n"
                        "this line is not a mount\n");
        // The call returns the paths in use until now, which TearDown needs.
        previous_ =
            ReplaceSystemFiles({(root_ / "mountinfo").string(), (root_ / "sys").string(), (root_ / "disk").string()});
    }
    void TearDown() override
    {
        // Restored before the folder is deleted, so no later test is left with paths into a
        // removed tree.
        ReplaceSystemFiles(previous_);
        stdfs::remove_all(root_);
    }

    // Mirrors how sysfs joins a device number to its disk: dev/block/8:17 links to sdb/sdb1, which
    // holds a "partition" file, while "removable" exists only one level up, in sdb. A lookup
    // starting from a partition has to climb to its parent.
    void BuildSysfs()
    {
        const stdfs::path devices = root_ / "sys/devices";
        // sr0 is flagged removable just as sdb is, yet its mount is expected to be a CdRom, so the
        // flag alone can't settle the type.
        for (const auto& [disk, removable] : {std::pair{"sda", "0\n"}, {"sdb", "1\n"}, {"sr0", "1\n"}}) {
            WriteFile(devices / disk / "removable", removable);
            Link(root_ / "sys/block" / disk, devices / disk);
        }
        for (const auto& [part, disk, number] : {std::tuple{"sda1", "sda", "8:1"},
                                                 {"sda2", "sda", "8:2"},
                                                 {"sda3", "sda", "8:3"},
                                                 {"sdb1", "sdb", "8:17"}}) {
            WriteFile(devices / disk / part / "partition", "1\n");
            Link(root_ / "sys/dev/block" / number, devices / disk / part);
        }
        // The optical drive has no partition, so its number links straight to the disk folder.
        Link(root_ / "sys/dev/block/11:0", devices / "sr0");
        for (const char* node : {"sda1", "sda2", "sda3", "sdb1", "sr0"})
            WriteFile(root_ / "dev" / node, "");
    }

    void BuildDiskLinks()
    {
        // Labels in link names are escaped, with \x20 for a space. The targets are relative: from
        // disk/by-label, two levels up is the root of the fake machine, and then dev.
        for (const auto& [folder, name, node] : {std::tuple{"by-label", "MY\\x20STICK", "sdb1"},
                                                 {"by-uuid", "1234-ABCD", "sdb1"},
                                                 {"by-label", "Backup", "sda2"},
                                                 {"by-uuid", "0f3e9a2c-77aa-4b1e-9c1d-5e6f7a8b9c0d", "sda2"},
                                                 {"by-label", "A_LABEL_OF_21_CHARS_", "sda3"}}) {
            stdfs::create_directories(root_ / "disk" / folder);
            stdfs::create_symlink(stdfs::path("../../dev") / node, root_ / "disk" / folder / name);
        }
    }

    std::string Mount(const std::string& name) const { return (root_ / "mnt" / name).string(); }

    stdfs::path root_;
    SystemFiles previous_;
};

} // namespace

TEST_F(FakeMachine, MountTableParsesEscapesAndSkipsBadLines)
{
    const std::optional<std::vector<MountEntry>> table = ReadMountTable();
    ASSERT_TRUE(table);
    // Nine lines were written, and the malformed last one is dropped without failing the whole
    // read.
    ASSERT_EQ(table->size(), 8u);
    EXPECT_EQ((*table)[6].mountPoint, Mount("with space"));
    EXPECT_EQ((*table)[3].major, 11u);
    EXPECT_EQ((*table)[4].source, "//server/share");
    // sub is no mount itself, so the entry of the nearest mount point above it is given.
    EXPECT_EQ(FindMount(Mount("with space/sub"))->fileSystem, "ext4");
    EXPECT_EQ(FindMount(Mount("with space/sub"))->source, (root_ / "dev/sda3").string());
    EXPECT_EQ(FindMount(root_.string())->mountPoint, "/");
    // A path that doesn't exist gets no entry, although "/" would contain it by name.
    EXPECT_FALSE(FindMount(Mount("nothing here")));
}

TEST_F(FakeMachine, DriveTypeFollowsTheMount)
{
    struct Case {
        std::string path;
        DriveType type;
    };
    // The read-only ext4 mount is still Fixed, and fuse.sshfs counts as Remote just as cifs does.
    // A missing folder and an empty path both give NoRootDir.
    const Case cases[] = {
        {Mount("usb"), DriveType::Removable},
        {Mount("disk"), DriveType::Fixed},
        {Mount("cd"), DriveType::CdRom},
        {Mount("net"), DriveType::Remote},
        {Mount("ram"), DriveType::RamDisk},
        {Mount("long"), DriveType::Remote},
        {Mount("with space/sub"), DriveType::Fixed},
        {Mount("missing"), DriveType::NoRootDir},
        {"", DriveType::NoRootDir},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDriveType(c.path), c.type) << c.path;
}

TEST_F(FakeMachine, UnreadableMountTableGivesUnknownType)
{
    // Only the mount table is missing; sysfs and the disk links stay readable. The returned paths
    // are dropped on purpose, since previous_ must keep the ones from before SetUp.
    ReplaceSystemFiles({(root_ / "no-such-file").string(), (root_ / "sys").string(), (root_ / "disk").string()});
    EXPECT_EQ(GetDriveType(Mount("usb")), DriveType::Unknown);
    EXPECT_EQ(GetUniversalName(Mount("usb")).code, NameNoNetOrBadPath);
    EXPECT_FALSE(QueryVolumeInformation(Mount("usb")));
}

TEST_F(FakeMachine, NetworkNamesComeFromTheMountSource)
{
    stdfs::create_directories(Mount("net/docs"));
    // The mount point at the front of the path is replaced by the mount source and the rest is
    // kept, a trailing slash included: <mnt>/net/docs becomes //server/share/docs. GetRemoteName
    // gives the source alone.
    EXPECT_EQ(GetUniversalName(Mount("net") + "/").name, "//server/share/");
    EXPECT_EQ(GetUniversalName(Mount("net/docs")).name, "//server/share/docs");
    EXPECT_EQ(GetUniversalName(Mount("net/docs")).code, NameFound);
    EXPECT_EQ(GetRemoteName(Mount("net/docs")).name, "//server/share");
    EXPECT_EQ(GetUniversalName(Mount("usb")).code, NameNotRedirected);
    EXPECT_EQ(GetRemoteName(Mount("usb")).name, "");
    EXPECT_EQ(GetRemoteName(Mount("missing")).code, NameBadDevice);
}

TEST_F(FakeMachine, LabelAndSerialComeFromDiskLinks)
{
    const std::optional<VolumeInformation> usb = QueryVolumeInformation(Mount("usb"));
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->label, "MY STICK");
    EXPECT_EQ(usb->uuid, "1234-ABCD");
    // The serial number is the first eight hex digits of the UUID with hyphens passed over, so
    // 1234-ABCD gives 0x1234ABCD.
    EXPECT_EQ(usb->serialNumber, 0x1234ABCDu);
    EXPECT_EQ(usb->fileSystem, "vfat");
    EXPECT_EQ(usb->flags, CasePreservedNames);
    EXPECT_GT(usb->maxComponentLength, 0u);

    const std::optional<VolumeInformation> disk = QueryVolumeInformation(Mount("disk"));
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->label, "Backup");
    EXPECT_EQ(disk->serialNumber, 0x0f3e9a2cu);
    // Compared as a whole, so an extra flag fails too. ReadOnlyVolume corresponds to the "ro" in
    // this mount's options.
    EXPECT_EQ(disk->flags, CaseSensitiveSearch | CasePreservedNames | ReadOnlyVolume);

    // No disk link leads to a tmpfs source, and the query still succeeds, with an empty label and
    // a zero serial.
    const std::optional<VolumeInformation> ram = QueryVolumeInformation(Mount("ram"));
    ASSERT_TRUE(ram);
    EXPECT_EQ(ram->label, "");
    EXPECT_EQ(ram->serialNumber, 0u);
}

TEST(Volume, FreeSpaceOfARealFolder)
{
    const std::optional<FreeSpace> space = QueryFreeSpace(stdfs::temp_directory_path().string());
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0u);
    // Only the order of the sizes is checked, since the real numbers change from run to run. The
    // caller may have less than the total free space because file systems can hold blocks in
    // reserve.
    EXPECT_LE(space->availableToCaller, space->totalFree);
    EXPECT_LE(space->totalFree, space->total);
    EXPECT_FALSE(QueryFreeSpace("/no/such/folder/anywhere"));
}

TEST(Volume, SerialFromUuid)
{
    EXPECT_EQ(SerialFromUuid("1234-ABCD"), 0x1234ABCDu);
    EXPECT_EQ(SerialFromUuid("0f3e9a2c-77aa"), 0x0f3e9a2cu);
    // Four hex digits are too few for a serial number, so the result is zero and not a padded
    // value.
    EXPECT_EQ(SerialFromUuid("12-34"), 0u);
    EXPECT_EQ(SerialFromUuid(""), 0u);
}

TEST(Volume, HasOptionMatchesWholeWords)
{
    EXPECT_TRUE(HasOption("rw,ro", "ro"));
    EXPECT_TRUE(HasOption("ro", "ro"));
    // "errors=remount-ro" ends in "ro" but is a different option, so a plain substring search
    // would be wrong here.
    EXPECT_FALSE(HasOption("rw,nosuid,errors=remount-ro", "ro"));
}
