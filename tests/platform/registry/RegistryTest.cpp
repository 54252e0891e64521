/*
 * Tests a registry kept as a text file, together with readers of the desktop's own settings: file
 * name globs and user folders. Most tests write small input files into a folder of their own and
 * compare what the readers return. The store is parsed or filled in memory, serialized and saved,
 * then loaded again to prove that nothing was lost. Two tests change state of the whole process,
 * the registry path and the XDG variables, and put it back at the end.
 */
#include "platform/registry/MimeGlobs.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/UserDirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

using namespace platform::registry;
namespace stdfs = std::filesystem;

namespace {

// Owns a new folder with a unique name for the life of the object and removes it with its
// contents, so tests cannot see each other's files.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (stdfs::temp_directory_path() / "qdx-registry-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { stdfs::remove_all(path_); }
    std::string File(const std::string& name) const { return (stdfs::path(path_) / name).string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }

private:
    std::string path_;
};

} // namespace

TEST(RegistryStore, LooksUpKeysAndNamesWithoutCase)
{
    // The text mixes both line endings, and its last two lines lack an equals sign or a name;
    // parsing must pass over them without giving up the rest.
    const RegistryStore store = RegistryStore::Parse("; comment\r\n"
                                                     "[CLSID\\{ABC}\\InprocServer32]\r\n"
                                                     "@=/opt/lib/libx.so\r\n"
                                                     "[Software\\Microsoft\\Internet Explorer]\n"
                                                     "Version=5.50.4807.2300\n"
                                                     "not a value line\n"
                                                     "=no name\n");
    struct Case {
        const char* key;
        const char* name;
        std::optional<std::string> value;
    };
    // Slashes count as backslashes, a trailing separator is ignored, and "@" asks for the key's
    // default value.
    const Case cases[] = {
        {"CLSID\\{ABC}\\InprocServer32", "", "/opt/lib/libx.so"},
        {"clsid\\{abc}\\inprocserver32", "@", "/opt/lib/libx.so"},
        {"CLSID/{ABC}/InprocServer32/", "", "/opt/lib/libx.so"},
        {"SOFTWARE\\MICROSOFT\\INTERNET EXPLORER", "version", "5.50.4807.2300"},
        {"Software\\Microsoft\\Internet Explorer", "", std::nullopt},
        {"CLSID\\{ABD}\\InprocServer32", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.GetValue(c.key, c.name), c.value) << c.key << " / " << c.name;
    // A parent exists although no section names it, but "{AB" does not: keys match by whole parts,
    // not by leading text.
    EXPECT_TRUE(store.HasKey("clsid"));
    EXPECT_TRUE(store.HasKey("CLSID\\{abc}"));
    EXPECT_FALSE(store.HasKey("CLSID\\{AB"));
}

TEST(RegistryStore, ValuesSurviveARoundTripWithLineBreaksAndBackslashes)
{
    RegistryStore store;
    // The value holds the characters the file format itself uses, so it comes back intact only if
    // Serialize and Parse agree on escaping.
    store.SetValue("K", "", "a\\b\nc\rd=e");
    store.SetValue("K\\Sub", "Name", " spaced ");
    const RegistryStore again = RegistryStore::Parse(store.Serialize());
    EXPECT_EQ(again.GetValue("K"), "a\\b\nc\rd=e");
    EXPECT_EQ(again.GetValue("k\\sub", "NAME"), " spaced ");
}

TEST(RegistryStore, SubKeysAndDeletion)
{
    RegistryStore store;
    store.SetValue("CLSID\\{B}\\InprocServer32", "", "b");
    store.SetValue("CLSID\\{A}\\ProgID", "", "a");
    store.SetValue("CLSID\\{A}\\InprocServer32", "", "a");
    // Shares its first letters with CLSID, to catch a listing or deletion that compares plain
    // prefixes.
    store.SetValue("CLSIDX", "", "x");
    // Names come sorted, not in the order they were set, and {A} appears once though two keys lie
    // below it.
    EXPECT_EQ(store.SubKeyNames("CLSID"), (std::vector<std::string>{"{A}", "{B}"}));
    EXPECT_EQ(store.SubKeyNames(""), (std::vector<std::string>{"CLSID", "CLSIDX"}));
    // Deletion ignores case and takes the keys below with it.
    store.DeleteKey("clsid\\{a}");
    EXPECT_EQ(store.SubKeyNames("CLSID"), (std::vector<std::string>{"{B}"}));
    EXPECT_FALSE(store.GetValue("CLSID\\{A}\\ProgID"));
    EXPECT_EQ(store.GetValue("CLSIDX"), "x");
}

TEST(RegistryStore, SaveReplacesTheFileWholeAndFailsCleanly)
{
    TempFolder folder;
    const std::string path = folder.File("Registry.txt");
    folder.Write("Registry.txt", "[Old]\n@=1\n");
    RegistryStore store;
    store.SetValue("New", "", "2");
    store.Save(path);
    EXPECT_EQ(RegistryStore::Load(path).GetValue("New"), "2");
    EXPECT_FALSE(RegistryStore::Load(path).HasKey("Old"));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(folder.File("")), stdfs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // Saving into a missing folder throws, whereas loading a missing file gives an empty store.
    EXPECT_THROW(store.Save(folder.File("missing/Registry.txt")), std::system_error);
    EXPECT_TRUE(RegistryStore::Load(folder.File("missing/Registry.txt")).SubKeyNames("").empty());
}

TEST(RegistryFile, BrowserVersionDefaultsToSixWhenTheFileHasNone)
{
    TempFolder folder;
    SetRegistryFilePath(folder.File("Registry.txt"));
    EXPECT_EQ(BrowserVersion(), "6.0");
    // Written after the first query, so the second shows that the default was not kept from then
    // on.
    folder.Write("Registry.txt", "[Software\\Microsoft\\Internet Explorer]\nVersion=5.50.4807.2300\n");
    EXPECT_EQ(BrowserVersion(), "5.50.4807.2300");
    // The path is shared by the process and would otherwise still name a file in the removed
    // folder.
    SetRegistryFilePath("");
    EXPECT_EQ(RegistryFilePath(), (stdfs::path(ExecutableFolder()) / "Registry.txt").string());
}

TEST(MimeGlobs, PlainExtensionGlobsBecomeKeys)
{
    TempFolder folder;
    // README* and *.[ch] are no plain extensions and drop out. The second *.pdf, with its "cs"
    // flag, adds no second key, and *.TXT keeps its case.
    folder.Write("globs2",
                 "# generated\n"
                 "80:application/pdf:*.pdf\n"
                 "50:application/x-compressed-tar:*.tar.gz\n"
                 "50:text/x-readme:README*\n"
                 "50:text/x-c:*.[ch]\n"
                 "60:application/pdf:*.pdf:cs\n"
                 "50:text/plain:*.TXT\n");
    // The older form of the file has no weight in front of the type.
    folder.Write("globs-old", "image/png:*.png\n");
    const auto keys = ExtensionKeys({folder.File("absent"), folder.File("globs2"), folder.File("globs-old")});
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::vector<std::string>{".TXT", ".pdf", ".png", ".tar.gz"}));
    // A missing file is skipped among others, but when none can be read the result is empty.
    EXPECT_FALSE(ExtensionKeys({folder.File("absent")}));
}

TEST(MimeGlobs, TheSystemGlobsNameCommonExtensions)
{
    const auto keys = ExtensionKeys({"/usr/share/mime/globs2"});
    ASSERT_TRUE(keys) << "shared-mime-info is installed by the deps script";
    EXPECT_NE(std::find(keys->begin(), keys->end(), ".pdf"), keys->end());
}

TEST(UserDirs, DesktopFolderFromTheUserDirsFile)
{
    TempFolder folder;
    struct Case {
        const char* text;
        const char* desktop;
    };
    // $HOME stands for the folder passed in, a backslash escapes the next character and a final
    // slash is dropped. A value that is unquoted or not absolute falls back to Desktop in the home
    // folder.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/u/Schreibtisch"},
        {"# c\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"/data/desk/\"\n", "/data/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/My\\ Desk\"\n", "/home/u/My Desk"},
        {"XDG_DESKTOP_DIR=relative\n", "/home/u/Desktop"},
        {"XDG_DESKTOP_DIR=\"relative\"\n", "/home/u/Desktop"},
        {"", "/home/u/Desktop"},
    };
    for (const Case& c : cases) {
        folder.Write("user-dirs.dirs", c.text);
        EXPECT_EQ(DesktopFolder(folder.File("user-dirs.dirs"), "/home/u"), c.desktop) << c.text;
    }
    EXPECT_EQ(DesktopFolder(folder.File("absent"), "/home/u"), "/home/u/Desktop");
}

TEST(MimeGlobs, DefaultFilesFollowTheXdgDataFolders)
{
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // Copied because setenv may invalidate the pointers getenv returned.
    const std::string savedHome = home ? home : "", savedDirs = dirs ? dirs : "";
    ::setenv("XDG_DATA_HOME", "/h", 1);
    ::setenv("XDG_DATA_DIRS", "/a::/b/", 1);
    // The user's folder comes first, the empty part between the two colons is skipped, and "/b/"
    // gives no double slash.
    EXPECT_EQ(DefaultGlobsFiles(), (std::vector<std::string>{"/h/mime/globs2", "/a/mime/globs2", "/b/mime/globs2"}));
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(DefaultGlobsFiles().back(), "/usr/share/mime/globs2");
    home ? ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    // The variable was unset above, so there is nothing to undo if it had no value before.
    if (dirs)
        ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
}
