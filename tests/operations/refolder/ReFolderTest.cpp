// Re-Folder on real files: every file is judged by its md5 digest before and after, so a run
// that loses, truncates or replaces one is caught whatever it reports.
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/Grouping.h"
#include "operations/refolder/ReFolder.h"
#include "operations/refolder/ReFolderNames.h"
#include "platform/fs/NameRules.h"
#include "platform/fs/NoReplaceTransfer.h"
#include "platform/shell/Opener.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string Shell(const std::string& command, const std::string& scratch)
{
    EXPECT_EQ(std::system((command + " > " + Quoted(scratch)).c_str()), 0) << command;
    return testsupport::ReadFile(scratch);
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets an environment variable for the test's lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            saved_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

ReFolderChoices Choices(int32_t mode, int32_t writeMode)
{
    ReFolderChoices choices;
    choices.Mode = mode;
    choices.WriteMode = writeMode;
    choices.DesktopShortcut = false;
    choices.ViewAfter = false;
    return choices;
}

class ReFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        fs::create_directories(temp.File("Out"));
        fs::create_directories(temp.File("config"));
        fs::create_directories(temp.File("Desktop"));
        std::ofstream(temp.File("config/user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"" << temp.File("Desktop") << "\"\n";
        anchor =
            testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "ReFolderLog-" + std::to_string(::getpid()) + ".txt");
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
        ReFolderPrompts prompts;
        prompts.ConfirmOverwrite = [this](std::string_view text, WindowHandle) {
            warnings.emplace_back(text);
            if (overwriteAnswers.empty())
                return false;
            const bool answer = overwriteAnswers.front();
            overwriteAnswers.pop_front();
            return answer;
        };
        prompts.Pause = [] {};
        SetReFolderPrompts(&prompts);
    }

    void TearDown() override
    {
        SetReFolderPrompts(nullptr);
        platform::fs::ReplaceTransferCalls(nullptr);
        platform::shell::InstallOpener(std::move(previousOpener));
        result.Reset();
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        fs::remove(log);
    }

    // Files with their own content each, in folders that share names.
    void MakeTree(const std::string& name, int folders, int filesPerFolder)
    {
        tree = temp.File(name);
        for (int folder = 0; folder < folders; ++folder) {
            const std::string path = tree + "/d" + std::to_string(folder);
            fs::create_directories(path);
            static constexpr const char* Types[] = {"txt", "log", "bin"};
            for (int file = 0; file < filesPerFolder; ++file)
                std::ofstream(path + "/n" + std::to_string(file) + "." + Types[file % 3], std::ios::binary)
                    << "content " << folder << "/" << file << std::string(static_cast<std::size_t>(file * 7), 'x');
        }
    }

    void Inspect()
    {
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        ASSERT_TRUE(anchor->PendingResult);
        result.Reset(anchor->PendingResult.Release());
        root = result->GetRoot();
        catalogue = root->GetAttributes()->GetTemplate();
    }

    OwnedTree GroupByType()
    {
        GroupBoxes boxes;
        boxes[0] = {FILE_TYPE, false, std::nullopt};
        auto grouping = BuildGroupLevels(catalogue, boxes, "ByType");
        return GroupLeaves(root, catalogue, KindSettings{}, *grouping, GroupTrims{});
    }

    int Run(TreeNode* node, const ReFolderChoices& choices, const std::string& target, const std::string& rootName = "")
    {
        return RunReFolder(node, 1, nullptr, anchor->Folders, [&](ReFolderChoices& kept, WindowHandle) {
            kept = choices;
            anchor->Folders.ReFolderTarget = target;
            anchor->Folders.ReFolderRootName = rootName.empty() ? std::nullopt : std::optional<std::string>(rootName);
            return true;
        });
    }

    // The md5 digests of every regular file below the folder (links followed), sorted.
    std::vector<std::string> Digests(const std::string& folder, const char* type = "f")
    {
        const std::string out =
            Shell("find " + Quoted(folder) + " -type " + type + " -exec md5sum -b {} + | cut -d' ' -f1 | sort",
                  temp.File("digests"));
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The reported failures: "Re-Folder" boxes of single files and folders.
    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const std::string& text : ui.TextsOf("box"))
            if (text.rfind("Re-Folder::", 0) == 0)
                reports.push_back(text);
        return reports;
    }

    testsupport::TempFolder temp;
    ScopedVariable dataHome{"XDG_DATA_HOME", temp.File("data")};
    ScopedVariable configHome{"XDG_CONFIG_HOME", temp.File("config")};
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    std::unique_ptr<platform::shell::Opener> previousOpener;
    OwnedPtr<InspectionResult> result;
    std::string tree;
    TreeNode* root = nullptr;
    AttributeTemplate* catalogue = nullptr;
    std::deque<bool> overwriteAnswers;
    std::vector<std::string> warnings;
};

// The root's name ends with a blank, which is its own.
TEST_F(ReFolderTest, CopyRebuildsTheTreeUnderTheRootAndPutsTheRootNameBack)
{
    MakeTree("Docs ", 2, 3);
    Inspect();
    ASSERT_EQ(Run(root, Choices(ReFolderMode::Copy, ReFolderWriteMode::Overwrite), temp.File("Out")), 0);
    EXPECT_EQ(Read(temp.File("Out/Docs /d1/n2.bin")), Read(tree + "/d1/n2.bin"));
    EXPECT_EQ(Digests(temp.File("Out/Docs ")), Digests(tree));

    ASSERT_EQ(Run(root, Choices(ReFolderMode::Copy, ReFolderWriteMode::Overwrite), temp.File("Out"), "New"), 0);
    EXPECT_TRUE(fs::is_regular_file(temp.File("Out/New/d0/n0.txt")));
    EXPECT_EQ(root->GetName(), "Docs ");
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ui.TextsOf("box").back(),
              "Re-Folder to \r\n\r\n\"" + temp.File("Out") + "\"\r\n\r\nhas been successfully completed.");
}

// Many equal names in one grouped folder: every file arrives whole under a free name, in every
// mode, also when the move crosses devices; files already in the target stay as they were.
TEST_F(ReFolderTest, GroupedEqualNamesLoseNoFileInAnyMode)
{
    MakeTree("Tree", 30, 40);
    Inspect();
    const std::vector<std::string> before = Digests(tree);
    ASSERT_EQ(before.size(), 1200U);
    OwnedTree grouped = GroupByType();
    fs::create_directories(temp.File("Out/ByType/txt"));
    std::ofstream(temp.File("Out/ByType/txt/n0.txt")) << "already there";
    const ReFolderChoices append = Choices(ReFolderMode::Copy, ReFolderWriteMode::Append);

    ASSERT_EQ(Run(grouped.Get(), append, temp.File("Out")), 0);
    EXPECT_EQ(Read(temp.File("Out/ByType/txt/n0.txt")), "already there");
    std::vector<std::string> copied = Digests(temp.File("Out/ByType"));
    // The 30 files named n0.txt find their name held from before the run: each is reported and
    // stays at its old place only.
    EXPECT_EQ(copied.size(), 1200U - 30U + 1U);
    ASSERT_EQ(Reports().size(), 30U);
    EXPECT_NE(Reports()[0].find("Failed to Copy file \"n0.txt\""), std::string::npos);
    EXPECT_EQ(Digests(tree), before);
    EXPECT_FALSE(fs::exists(temp.File("Out/ByType/txt/n0 (2).txt")));
    EXPECT_TRUE(fs::is_regular_file(temp.File("Out/ByType/txt/n3 (2).txt")));
    EXPECT_TRUE(fs::is_regular_file(temp.File("Out/ByType/txt/n3 (30).txt")));

    ASSERT_EQ(Run(grouped.Get(), Choices(ReFolderMode::Link, ReFolderWriteMode::Append), temp.File("Links")), 1);
    fs::create_directories(temp.File("Links"));
    ASSERT_EQ(Run(grouped.Get(), Choices(ReFolderMode::Link, ReFolderWriteMode::Append), temp.File("Links")), 0);
    EXPECT_EQ(Digests(temp.File("Links/ByType")), std::vector<std::string>{});
    const std::string resolved = Shell("find " + Quoted(temp.File("Links/ByType"))
                                           + " -type l -exec readlink -f {} + | xargs md5sum -b | cut -d' ' -f1 | sort",
                                       temp.File("links"));
    std::vector<std::string> linked;
    std::istringstream lines(resolved);
    for (std::string line; std::getline(lines, line);)
        linked.push_back(line);
    EXPECT_EQ(linked, before);
    EXPECT_TRUE(fs::is_symlink(temp.File("Links/ByType/txt/Shortcut to n0.txt")));
    EXPECT_TRUE(fs::is_symlink(temp.File("Links/ByType/txt/Shortcut to n0 (2).txt")));

    // Every other move crosses devices: the copy is named, flushed, and only then the source goes.
    static int crossings = 0;
    platform::fs::TransferCalls forced = platform::fs::CurrentTransferCalls();
    forced.RenameNoReplace = [](const char* from, const char* to) -> int {
        if (std::string(from).find("/Tree/") != std::string::npos && ++crossings % 2 == 0) {
            errno = EXDEV;
            return -1;
        }
        return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    };
    platform::fs::ReplaceTransferCalls(&forced);
    fs::create_directories(temp.File("Moved"));
    ui.Clear();
    ASSERT_EQ(Run(grouped.Get(), Choices(ReFolderMode::Move, ReFolderWriteMode::Overwrite), temp.File("Moved")), 0);
    platform::fs::ReplaceTransferCalls(nullptr);
    EXPECT_GT(crossings, 100);
    EXPECT_TRUE(Reports().empty());
    // Each of the 40 names stands 30 times in its group: 29 of them take a new name, and the final
    // box says so rather than only "successfully completed".
    bool counted = false;
    for (const std::string& text : ui.TextsOf("box"))
        counted = counted
            || (text.find("successfully completed") != std::string::npos
                && text.find("1160 files were given a new name") != std::string::npos);
    EXPECT_TRUE(counted);
    EXPECT_EQ(Digests(temp.File("Moved/ByType")), before);
    EXPECT_EQ(Digests(tree), std::vector<std::string>{});
    // Nothing was made outside the new root.
    EXPECT_EQ(Shell("find " + Quoted(temp.File("Moved")) + " -mindepth 1 -maxdepth 1", temp.File("top")),
              temp.File("Moved/ByType") + "\n");
}

TEST_F(ReFolderTest, OverwriteAsksMovesTheOldContentToTheTrashAndCancelLeavesTheTargetUntouched)
{
    MakeTree("Docs", 2, 2);
    Inspect();
    fs::create_directories(temp.File("Out/Docs/d0"));
    std::ofstream(temp.File("Out/Docs/old.txt")) << "old";
    const ReFolderChoices overwrite = Choices(ReFolderMode::Copy, ReFolderWriteMode::Overwrite);

    overwriteAnswers = {false};
    EXPECT_EQ(Run(root, overwrite, temp.File("Out")), 1);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find(temp.File("Out/Docs") + "/\n\nAll current contents of this folder will be lost."),
              std::string::npos);
    EXPECT_EQ(Read(temp.File("Out/Docs/old.txt")), "old");
    EXPECT_EQ(Digests(temp.File("Out/Docs")).size(), 1U);
    EXPECT_EQ(ui.TextsOf("progress").back(),
              "Stopping Re-Folder Operation. This may leave some files in the target folder.");

    overwriteAnswers = {true};
    EXPECT_EQ(Run(root, overwrite, temp.File("Out")), 0);
    EXPECT_EQ(warnings.size(), 2U); // the subfolders went with the old root: asked once
    EXPECT_FALSE(fs::exists(temp.File("Out/Docs/old.txt")));
    EXPECT_EQ(Digests(temp.File("Out/Docs")), Digests(tree));
    EXPECT_EQ(Read(temp.File("data/Trash/files/Docs/old.txt")), "old");
}

TEST_F(ReFolderTest, ASecondMoveRunKeepsTheFirstRunsFilesInTheTrash)
{
    MakeTree("Docs", 2, 3);
    Inspect();
    const std::vector<std::string> before = Digests(tree);
    ReFolderChoices move = Choices(ReFolderMode::Move, ReFolderWriteMode::Overwrite);
    ASSERT_EQ(Run(root, move, temp.File("Out")), 0);
    EXPECT_EQ(Digests(temp.File("Out/Docs")), before);
    overwriteAnswers = {true};
    ui.Clear();
    EXPECT_EQ(Run(root, move, temp.File("Out")), 0);
    // The sources are gone, so every file is a reported failure, and the first run's files are in
    // the trash, whole.
    EXPECT_EQ(Reports().size(), before.size());
    EXPECT_EQ(Digests(temp.File("data/Trash/files")), before);
}

TEST_F(ReFolderTest, FailuresOfSingleFilesAreReportedAndLoseNothing)
{
    MakeTree("Docs", 1, 4);
    Inspect();
    fs::remove(tree + "/d0/n1.log");
    // Replaced since the inspection: another file under the old name.
    fs::remove(tree + "/d0/n2.bin");
    std::ofstream(tree + "/d0/n2.bin") << "someone else's";
    const std::vector<std::string> before = Digests(tree);

    // A failing device in the middle of every copy (a full disk ends the run: see below).
    platform::fs::TransferCalls forced = platform::fs::CurrentTransferCalls();
    forced.RenameNoReplace = [](const char*, const char*) -> int {
        errno = EXDEV;
        return -1;
    };
    forced.Write = [](int, const void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    platform::fs::ReplaceTransferCalls(&forced);
    EXPECT_EQ(Run(root, Choices(ReFolderMode::Move, ReFolderWriteMode::Overwrite), temp.File("Out")), 0);
    platform::fs::ReplaceTransferCalls(nullptr);
    EXPECT_EQ(Digests(tree), before);
    EXPECT_EQ(Digests(temp.File("Out")), std::vector<std::string>{});
    EXPECT_EQ(Shell("find " + Quoted(temp.File("Out")) + " -type f", temp.File("files")), "");
    ASSERT_EQ(Reports().size(), 4U);
    EXPECT_NE(Reports()[1].find("Failed to Move file \"n1.log\""), std::string::npos);
}

TEST_F(ReFolderTest, TargetChecksRefuseBeforeAnythingIsDone)
{
    MakeTree("Docs", 1, 2);
    Inspect();
    const ReFolderChoices copy = Choices(ReFolderMode::Copy, ReFolderWriteMode::Overwrite);
    // The new root would be the inspected folder itself.
    EXPECT_EQ(Run(root, copy, temp.Path()), 1);
    EXPECT_NE(ui.TextsOf("box").back().find("is or holds a file or folder of this result"), std::string::npos);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Digests(tree).size(), 2U);

    EXPECT_EQ(Run(root, copy, temp.File("missing")), 1);
    ::chmod(temp.File("Out").c_str(), 0555);
    EXPECT_EQ(Run(root, copy, temp.File("Out")), 1);
    ::chmod(temp.File("Out").c_str(), 0755);
    EXPECT_EQ(ui.TextsOf("box").back(),
              "Path:\n\n\t\t" + temp.File("Out")
                  + "\n\ngiven for Target Root Folder is invalid (non-existent or readonly).\n\n"
                    "No Re-Folder will be done.");
    EXPECT_TRUE(fs::is_empty(temp.File("Out")));

    EXPECT_EQ(RunReFolder(root, 2, nullptr, anchor->Folders, {}), 1);
    EXPECT_EQ(ui.TextsOf("box").back(), "Refoldering is not supported with Outlook Inspection.");
    EXPECT_EQ(RunReFolder(nullptr, 1, nullptr, anchor->Folders, {}), 1);

    // A target inside the inspected folder is allowed.
    fs::create_directories(tree + "/out");
    EXPECT_EQ(Run(root, copy, tree + "/out"), 0);
    EXPECT_EQ(Digests(tree + "/out/Docs").size(), 2U);
}

TEST_F(ReFolderTest, GroupedNamesLinksReverseLinksCleaningAndTheDesktopLink)
{
    MakeTree("Docs", 2, 2);
    Inspect();
    BucketSpec months;
    months.Type = PropertyType::Date;
    months.PropertyId = FILE_MODIFY_DATE;
    months.DateLevels = {BucketSubType::Month};
    ASSERT_EQ(std::system(("touch -d '2020-01-15 12:00' " + Quoted(tree) + "/d*/*").c_str()), 0);
    Inspect();
    GroupBoxes boxes;
    boxes[0] = {FILE_MODIFY_DATE, false, months};
    auto grouping = BuildGroupLevels(catalogue, boxes, "");
    OwnedTree grouped = GroupLeaves(root, catalogue, KindSettings{}, *grouping, GroupTrims{});

    ReFolderChoices move = Choices(ReFolderMode::Move, ReFolderWriteMode::Overwrite);
    move.ReverseLink = true;
    move.CleanBlankFolders = true;
    move.DesktopShortcut = true;
    move.ViewAfter = true;
    ASSERT_EQ(Run(grouped.Get(), move, temp.File("Out"), "Months"), 0);
    // A Linux target keeps the ":" of the month buckets' names; only FAT, exFAT, NTFS or SMB refuse it.
    const std::string moved = temp.File("Out/Months/01::Jan/n0.txt");
    EXPECT_TRUE(fs::is_regular_file(moved));
    // The reverse link keeps its folder from being cleaned; the link resolves to the moved file.
    EXPECT_EQ(fs::read_symlink(tree + "/d0/Shortcut to n0.txt"), fs::path(moved));
    EXPECT_EQ(fs::read_symlink(temp.File("Desktop/[Qdx] Shortcut to Months")), fs::path(temp.File("Out/Months")));
    EXPECT_EQ(grouped->GetName(), "Last Modified[M](+)");
    const auto& opened = dynamic_cast<platform::shell::RecordingOpener&>(platform::shell::CurrentOpener()).Opened();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], temp.File("Out/Months"));

    // Without reverse links the emptied source folders go, the inspected folder with them.
    MakeTree("Plain", 2, 1);
    Inspect();
    move.ReverseLink = false;
    move.DesktopShortcut = false;
    fs::create_directories(tree + "/kept");
    std::ofstream(tree + "/kept/new.txt") << "made after the inspection";
    ASSERT_EQ(Run(root, move, temp.File("Out")), 0);
    EXPECT_FALSE(fs::exists(tree + "/d0"));
    EXPECT_TRUE(fs::exists(tree + "/kept/new.txt"));
    EXPECT_TRUE(fs::is_regular_file(temp.File("Out/Plain/d1/n0.txt")));
}

TEST_F(ReFolderTest, AMoveOntoAFullFileSystemStopsAtTheFirstFullDiskWithOneBoxAndLosesNothing)
{
    QDX_SMALL_FILE_SYSTEM(disk, 64 * 1024);
    MakeTree("Docs", 4, 30);
    // Files of a page each, so that the target fills part way through.
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file())
            std::ofstream(entry.path(), std::ios::app) << std::string(3000, 'p');
    Inspect();
    ui.Clear();
    const std::vector<std::string> before = Digests(tree);
    EXPECT_EQ(Run(root, Choices(ReFolderMode::Move, ReFolderWriteMode::Overwrite), disk.File("")), 1)
        << "a stopped run";
    // Every file is whole at one of its places.
    std::vector<std::string> after = Digests(tree);
    const std::vector<std::string> moved = Digests(disk.File(""));
    EXPECT_FALSE(moved.empty());
    after.insert(after.end(), moved.begin(), moved.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    const std::vector<std::string> boxes = ui.TextsOf("box");
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("Re-Folder stopped: the disk is full"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(std::to_string(moved.size()) + " files were moved"), std::string::npos) << boxes[0];
}

// The desktop link goes into the folder the user's dirs file names, made when it is missing; with
// no Desktop folder at all the user is told, rather than finding nothing.
TEST_F(ReFolderTest, TheDesktopLinkMakesTheNamedDesktopFolderAndSaysWhenThereIsNone)
{
    MakeTree("Docs", 1, 1);
    Inspect();
    const std::string desktop = temp.File("named/Schreibtisch");
    std::ofstream(temp.File("config/user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"" << desktop << "\"\n";
    ReFolderChoices copy = Choices(ReFolderMode::Copy, ReFolderWriteMode::Append);
    copy.DesktopShortcut = true;
    ASSERT_EQ(Run(root, copy, temp.File("Out"), "First"), 0);
    EXPECT_EQ(fs::read_symlink(desktop + "/[Qdx] Shortcut to First"), fs::path(temp.File("Out/First")));

    // No dirs file and no ~/Desktop: nothing is made, and the box says why.
    fs::remove(temp.File("config/user-dirs.dirs"));
    ScopedVariable home{"HOME", temp.File("nohome")};
    ASSERT_EQ(Run(root, copy, temp.File("Out"), "Second"), 0);
    EXPECT_FALSE(fs::exists(temp.File("nohome")));
    bool told = false;
    for (const std::string& text : ui.TextsOf("box"))
        told = told || text.find("there is no Desktop folder") != std::string::npos;
    EXPECT_TRUE(told);
}

// A new name loses only what the target file system refuses: Linux names keep quotes and angle
// brackets; FAT, exFAT, NTFS and SMB targets refuse the Windows set.
TEST(ReFolderNameTest, OnlyWhatTheTargetRefusesIsReplaced)
{
    struct Case {
        const char* name;
        bool windowsRules;
        const char* expected;
    };
    for (const Case& c :
         {Case{"say \"hi\" <now>.txt", false, "say \"hi\" <now>.txt"},
          Case{"say \"hi\" <now>.txt", true, "say _hi_ _now_.txt"}, Case{"a:b*c?d|e\\f", true, "a_b_c_d_e_f"},
          Case{"a:b*c?d|e\\f", false, "a:b*c?d|e\\f"}, Case{"2024/01", false, "2024_01"}, Case{"..", false, "__"}})
        EXPECT_EQ(ReFolderName(c.name, c.windowsRules), c.expected) << c.name;
    EXPECT_FALSE(platform::fs::RefusesWindowsNameCharacters(fs::temp_directory_path().string()));
}

} // namespace
