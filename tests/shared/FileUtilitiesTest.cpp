/*
 * Tests the path helpers on plain strings and the file operations on a real folder tree made anew
 * for each test that needs one. Such a test builds its files, calls the helper and then looks at
 * the disk through std::filesystem, so the helpers do not vouch for themselves. The opener and two
 * environment variables belong to the whole process; the tests that change them put the earlier
 * ones back.
 */
#include "shared/base/FileUtilities.h"

#include "platform/shell/Opener.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array is needed, since mkdtemp replaces the X characters in place with the
        // name it has created.
        char pattern[] = "/tmp/qdx-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Gives the owner back full access to the root, without which its entries could not be
        // removed. Errors are ignored, so a failed clean-up does not fail the test.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    // The argument must not start with a slash: joining an absolute path would drop the root and
    // point outside the tree.
    std::string Path(const std::string& relative) const { return (root / relative).string(); }
    // Creates missing parent folders and overwrites an existing file. The stream is a temporary,
    // so the text is on disk when the call returns.
    void MakeFile(const std::string& relative, const std::string& text = "x") const
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    fs::path root;
};

using FileUtilitiesTree = TempTree;

} // namespace

TEST(FileUtilities, ExtensionIsTheTextBehindTheLastDot)
{
    struct Case {
        const char* path;
        const char* extension;
    };
    // Only the last dot counts, even one in a folder name, hence "b/readme". A trailing dot gives
    // an empty extension, which differs from none at all; a lone "." gives none.
    const Case cases[] = {
        {"/a/report.txt", "txt"},
        {"/a/archive.tar.gz", "gz"},
        {"/a/name.", ""},
        {"/a.b/readme", "b/readme"},
        {".x", "x"},
    };
    for (const Case& c : cases) {
        const auto extension = GetFileExtension(c.path);
        ASSERT_TRUE(extension.has_value()) << c.path;
        EXPECT_EQ(*extension, c.extension) << c.path;
    }
    EXPECT_FALSE(GetFileExtension("/a/readme").has_value());
    EXPECT_FALSE(GetFileExtension(".").has_value());
    EXPECT_FALSE(GetFileExtension("").has_value());
}

TEST(FileUtilities, ParentFolderEndsBeforeTheLastSeparator)
{
    EXPECT_EQ(GetParentFolder("/home/user/file.txt"), "/home/user");
    EXPECT_EQ(GetParentFolder("/home/user/"), "/home/user");
    // A file directly under the root gives an empty text and not "/", while a name without a
    // separator gives no value.
    EXPECT_EQ(GetParentFolder("/file"), "");
    EXPECT_FALSE(GetParentFolder("file.txt").has_value());
}

TEST(FileUtilities, InvalidFileNameCharactersBecomeTheReplacement)
{
    std::string subject = "Re: a/b? \"x\" <y> *z* | c\\d";
    // The string is changed in place and handed back by reference. Each bad character becomes one
    // replacement, so the length stays the same: "a/b?" turns into "a_b_".
    EXPECT_EQ(&ReplaceInvalidFileNameChars(subject, '_'), &subject);
    EXPECT_EQ(subject, "Re_ a_b_ _x_ _y_ _z_ _ c_d");
}

TEST(FileUtilities, FolderTestsRefuseDotsAndEmptyPaths)
{
    // A dot at the start or the end is enough for a refusal, so "/tmp." and "./tmp" fail whether
    // or not they exist.
    for (const char* path : {"", ".", "./tmp", "/tmp/.", "/tmp."}) {
        EXPECT_FALSE(FolderExists(path)) << path;
        EXPECT_FALSE(IsVolumeRoot(path)) << path;
    }
    EXPECT_TRUE(FolderExists("/"));
    EXPECT_TRUE(IsVolumeRoot("/"));
    // On Linux /proc is a mount of its own and so counts as a volume root; /proc/self lies within
    // that mount and does not.
    EXPECT_TRUE(IsVolumeRoot("/proc"));
    EXPECT_FALSE(IsVolumeRoot("/proc/self"));
    EXPECT_FALSE(IsVolumeRoot("/no/such/folder"));
}

TEST_F(FileUtilitiesTree, PathTestsCreateAndMove)
{
    MakeFile("file.txt");
    EXPECT_TRUE(PathExists(Path("file.txt")));
    EXPECT_TRUE(PathExists(root.string() + "/"));
    EXPECT_FALSE(PathExists(Path("missing")));
    // A plain file passes as well, so a caller who needs a directory cannot rely on this test
    // alone.
    EXPECT_TRUE(FolderExists(Path("file.txt")));
    EXPECT_FALSE(IsVolumeRoot(root.string()));

    // A trailing slash is accepted, but only one level is created: "no/parent" fails because "no"
    // is missing.
    EXPECT_TRUE(CreateFolder(Path("new") + "/"));
    EXPECT_TRUE(fs::is_directory(Path("new")));
    EXPECT_FALSE(CreateFolder(Path("no/parent")));
    EXPECT_FALSE(CreateFolder(""));

    EXPECT_TRUE(MoveFolder(Path("new") + "/", Path("moved")));
    EXPECT_TRUE(fs::is_directory(Path("moved")));
    // An existing target is never replaced.
    EXPECT_FALSE(MoveFolder(Path("moved"), Path("file.txt")));
    EXPECT_TRUE(fs::is_regular_file(Path("file.txt")));
}

TEST_F(FileUtilitiesTree, DeleteEverythingRemovesTheTreeButNotWhatLinksPointTo)
{
    MakeFile("outside/keep.txt");
    MakeFile("tree/a/one.txt");
    MakeFile("tree/a/b/two.txt");
    fs::create_directories(Path("tree/empty"));
    fs::create_directory_symlink(Path("outside"), Path("tree/a/linked-folder"));
    fs::create_symlink(Path("outside/keep.txt"), Path("tree/linked-file"));

    // The two links are removed as entries of the tree and not followed, so the file outside
    // survives.
    EXPECT_EQ(DeleteFolderTree(Path("tree"), DeleteEverything), 0);
    EXPECT_FALSE(fs::exists(Path("tree")));
    EXPECT_TRUE(fs::is_regular_file(Path("outside/keep.txt")));
}

TEST_F(FileUtilitiesTree, DeleteBlankFoldersRemovesAFolderOfEmptyFolders)
{
    fs::create_directories(Path("tree/a/b"));
    fs::create_directories(Path("tree/c"));
    // A folder can go only after its subfolders: b before a, and tree itself last.
    EXPECT_EQ(DeleteFolderTree(Path("tree"), DeleteBlankFoldersOnly), 0);
    EXPECT_FALSE(fs::exists(Path("tree")));
}

TEST_F(FileUtilitiesTree, DeleteBlankFoldersKeepsFilesAndLinks)
{
    MakeFile("outside/keep.txt");
    MakeFile("tree/file.txt");
    fs::create_directories(Path("tree/blank"));
    fs::create_directories(Path("tree/links"));
    fs::create_directory_symlink(Path("outside"), Path("tree/links/to-outside"));

    // The folders that hold something stay; the blank one goes.
    EXPECT_EQ(DeleteFolderTree(Path("tree"), DeleteBlankFoldersOnly), 0);
    // The result is 0 although tree itself stays, because it holds a file of its own. A link
    // counts as content too and keeps its folder.
    EXPECT_TRUE(fs::exists(Path("tree/file.txt")));
    EXPECT_FALSE(fs::exists(Path("tree/blank")));
    EXPECT_TRUE(fs::is_symlink(Path("tree/links/to-outside")));
    EXPECT_TRUE(fs::is_regular_file(Path("outside/keep.txt")));
}

TEST_F(FileUtilitiesTree, DeleteBlankFoldersStopsAtAParentOfAFilledFolder)
{
    MakeFile("tree/full/file.txt");
    // Here tree has no file of its own, just a folder that has to stay, and the result is
    // ENOTEMPTY instead of 0.
    EXPECT_EQ(DeleteFolderTree(Path("tree"), DeleteBlankFoldersOnly), ENOTEMPTY);
    EXPECT_TRUE(fs::exists(Path("tree/full/file.txt")));
}

TEST_F(FileUtilitiesTree, DeleteFolderTreeGivesTheErrorOfAMissingFolderOrALink)
{
    EXPECT_EQ(DeleteFolderTree(Path("missing"), DeleteEverything), ENOENT);
    MakeFile("outside/keep.txt");
    fs::create_directory_symlink(Path("outside"), Path("link"));
    // A link given as the tree itself is refused, even in the mode that deletes everything.
    EXPECT_NE(DeleteFolderTree(Path("link"), DeleteEverything), 0);
    EXPECT_TRUE(fs::is_regular_file(Path("outside/keep.txt")));
}

TEST_F(FileUtilitiesTree, CheckFolderAccessByMode)
{
    MakeFile("file.txt");
    fs::create_directories(Path("writable"));
    fs::create_directories(Path("read-only"));
    // Write permission is taken from owner, group and others alike, and the remaining bits are
    // left as they are.
    fs::permissions(Path("read-only"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory_symlink(Path("writable"), Path("link"));

    struct Case {
        const char* folder;
        bool exists, notWritable, writable;
    };
    // An existing folder is either writable or not writable, and a link is judged by its target. A
    // file or a missing path fails both, so a false "not writable" does not mean that writing is
    // possible.
    const Case cases[] = {
        {"writable", true, false, true},   {"read-only", true, true, false}, {"link", true, false, true},
        {"file.txt", false, false, false}, {"missing", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckFolderAccess(Path(c.folder), FolderAccessExists), c.exists) << c.folder;
        EXPECT_EQ(CheckFolderAccess(Path(c.folder), FolderAccessNotWritable), c.notWritable) << c.folder;
        EXPECT_EQ(CheckFolderAccess(Path(c.folder), FolderAccessWritable), c.writable) << c.folder;
        EXPECT_FALSE(CheckFolderAccess(Path(c.folder), FolderAccessNever)) << c.folder;
    }
    EXPECT_TRUE(CheckFolderAccess("/", FolderAccessExists));
    EXPECT_FALSE(CheckFolderAccess("/", FolderAccessNever));
}

TEST_F(FileUtilitiesTree, FileInUseWhileAnotherHolderHasIt)
{
    MakeFile("file.txt");
    EXPECT_FALSE(IsFileInUse(Path("file.txt")));
    EXPECT_FALSE(IsFileInUse(Path("missing.txt")));
    {
        // A descriptor opened for reading, with no lock and in this same process, already makes
        // the file count as in use. It ends with the close.
        const int fd = ::open(Path("file.txt").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(IsFileInUse(Path("file.txt")));
        ::close(fd);
    }
    EXPECT_FALSE(IsFileInUse(Path("file.txt")));
}

TEST_F(FileUtilitiesTree, ShortcutIsASymbolicLinkWithoutLnk)
{
    MakeFile("target.txt");
    // The link is created under this name without its ".lnk" ending.
    const std::string shortcut = Path("[Qdx] Shortcut to target.txt.lnk");
    EXPECT_EQ(CreateShortcut(Path("target.txt"), shortcut, "desc"), 0);
    const fs::path link = Path("[Qdx] Shortcut to target.txt");
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), Path("target.txt"));
    // Saving again replaces the old shortcut.
    EXPECT_EQ(CreateShortcut(Path("other"), shortcut, "desc"), 0);
    // The new target was never created, so a shortcut may point to something that does not exist.
    EXPECT_EQ(fs::read_symlink(link), Path("other"));

    testsupport::ScriptedUserInterface ui;
    // A file of the link's name is the user's: never replaced.
    MakeFile("Shortcut to a.txt");
    EXPECT_LT(CreateShortcut(Path("target.txt"), Path("Shortcut to a.txt.lnk"), "desc"), 0);
    EXPECT_TRUE(fs::is_regular_file(Path("Shortcut to a.txt")));
    // Drops any box from the refusal above, so the single box expected below belongs to the
    // missing folder.
    ui.Clear();
    EXPECT_LT(CreateShortcut(Path("target.txt"), Path("missing/link.lnk"), "desc"), 0);
    ASSERT_EQ(ui.TextsOf("box").size(), 1u);
    EXPECT_EQ(ui.TextsOf("box")[0], "File System or Win32 Error. Check Documentation.");
}

TEST(FileUtilities, OpenWithShellGoesThroughTheOpener)
{
    auto recorder = std::make_unique<platform::shell::RecordingOpener>();
    // Ownership moves to InstallOpener in the next line, so this pointer is good only until the
    // earlier opener is installed again.
    auto* seen = recorder.get();
    auto previous = platform::shell::InstallOpener(std::move(recorder));
    EXPECT_EQ(OpenWithShell("/tmp/export.xlsx"), 0);
    EXPECT_EQ(OpenWithShell(""), 0);
    // One entry for two calls: the empty path also returns 0 but never reaches the opener.
    EXPECT_EQ(seen->Opened(), std::vector<std::string>{"/tmp/export.xlsx"});
    platform::shell::InstallOpener(std::move(previous));
}

TEST_F(FileUtilitiesTree, DesktopFolderIsTheUsersXdgDesktop)
{
    // The file holds $HOME literally; it is filled in on reading, which gives
    // "/home/tester/Schreibtisch".
    MakeFile("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied at once, because setenv may invalidate the pointers getenv returned. After that they
    // only tell whether the variable was set.
    const std::string savedConfig = config ? config : "";
    const std::string savedHome = home ? home : "";
    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    ::setenv("HOME", "/home/tester", 1);
    const auto desktop = GetDesktopFolder();
    // Restored before the result is checked. A variable that was not set before is removed again,
    // as an empty one would not be the same.
    config ? ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
    EXPECT_EQ(desktop, "/home/tester/Schreibtisch");
}
