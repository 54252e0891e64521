// The impose run over an inspected folder: what it writes, which marks it keeps, what it asks
// and tells, and a write that the file-size limit stops midway.
#include "inspection/FolderInspection.h"
#include "model/kinds/FATFile.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/access/ImposeFileAccess.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "operations/impose/Impose.h"
#include "platform/fs/FileAttributesIo.h"
#include "platform/time/FileTime.h"
#include "platform/shell/Opener.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/RunTool.h"
#include "support/ScriptedUserInterface.h"
#include "support/SmallFileSystem.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stdfs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so two results can be compared byte for byte. A file that
// can't be opened gives an empty string, not an error.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The property comes back as an untyped pointer, read here as one byte. A null pointer counts as
// unmarked, just like a stored 0.
bool IsMarked(const TreeNode& node)
{
    const auto* raw = static_cast<const uint8_t*>(node.GetProperty(DO_IMPOSE));
    return raw != nullptr && *raw != 0;
}

// Sets the byte that IsMarked reads. Tests take the mark off again by passing a 0 byte to the same
// property.
void Mark(TreeNode& node)
{
    const uint8_t on = 1;
    node.SetProperty(DO_IMPOSE, &on);
}

// Each test starts from a fresh folder with report.doc and notes.txt, already inspected, and a
// document ready for RunImpose. The fixture owns the result; the document merely points into it
// and into the anchor's settings.
class ImposeRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        folder = temp.File("Docs");
        stdfs::create_directories(folder);
        // The tests rewrite this file, so they work on a copy and the fixture stays unchanged for
        // the next run.
        stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "storage" / "report.doc", folder + "/report.doc");
        std::ofstream(folder + "/notes.txt") << "plain words\n";
        // The process id keeps test processes running side by side out of each other's log. The
        // name is fixed before any fork, so a child process logs where its parent will look.
        logName = "ExceptionLog-impose-" + std::to_string(::getpid()) + ".txt";
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", logName);
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Impose.OpenLogAfterImpose = false;
        anchor->Inspection.CurrentFolder = folder;
        anchor->Inspection.TraversalMode = 2;
        {
            // The inspection has no separate start call: creating the object and leaving the block
            // is the whole run. Its outcome is then waiting in PendingResult.
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        // The lines below dereference the result. A fatal failure here also makes the test
        // framework skip the test body.
        ASSERT_NE(anchor->PendingResult.Get(), nullptr);
        // Ownership moves from the anchor to the fixture, which leaves PendingResult free for a
        // test that inspects again.
        result.reset(anchor->PendingResult.Release());
        document.Root = result->GetRoot();
        document.Template = Find("notes.txt")->GetAttributes()->GetTemplate();
        document.InspectionKind = 1;
        // This is a pointer, not a copy, so a test that changes anchor->Impose later still affects
        // its run.
        document.Settings = &anchor->Impose;
        // Drops whatever the set-up showed, so the texts a test reads come from its own run.
        ui.Clear();
    }

    void TearDown() override
    {
        // The path is copied out first because the anchor holding it is gone by the time the log
        // is removed.
        const std::string log = anchor->Folders.ExceptionLogPath;
        result.reset();
        anchor.reset();
        // With an error code passed in, a failing removal can't throw out of the teardown.
        std::error_code ignored;
        stdfs::remove(log, ignored);
    }

    // Looks at the root's direct children and returns the first match, or null when there is none.
    // It searches the fixture's own result, not document.Root, so a test that inspects into
    // another result has to search for itself.
    TreeNode* Find(const std::string& name) const
    {
        for (TreeNode* child = result->GetRoot()->GetFirstChild(); child != nullptr; child = child->GetNext())
            if (child->GetName() == name)
                return child;
        return nullptr;
    }

    // The settings dialog's stand-in: chooses the ids and answers as Impose or Cancel would.
    ImposeSettingsEditor Choose(std::vector<int32_t> ids, int answer = 1)
    {
        // The ids are captured by copy, so the editor stays usable after the caller's list is
        // gone.
        return [ids, answer](AttributeTemplate& catalogue, WindowHandle) {
            // Flags are switched on here and never off, so an earlier choice in the same catalogue
            // survives a later Choose({}). Each id must exist in the catalogue, as the lookup's
            // result is used at once.
            for (const int32_t id : ids)
                catalogue.FindDefinition(id)->SetChosenForImpose(true);
            return answer;
        };
    }

    // Gives an empty string when no box was shown, which lets a test expect "" to mean a silent
    // run.
    std::string LastBox() const
    {
        const auto boxes = ui.TextsOf("box");
        return boxes.empty() ? "" : boxes.back();
    }

    std::string Log() const { return Contents(anchor->Folders.ExceptionLogPath); }

    // Members are destroyed in reverse order, so the temporary folder, declared first, outlasts
    // everything that uses files in it.
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::string folder;
    std::string logName;
    std::unique_ptr<Anchor> anchor;
    std::unique_ptr<InspectionResult> result;
    // Root and Template are borrowed. After the result is replaced they must be set again before
    // the next run.
    ImposeDocument document;
};

TEST_F(ImposeRunTest, RefusalsAndCancelWriteNothing)
{
    TreeNode& report = *Find("report.doc");
    // A changed title and a mark give the run something to write; without them, unchanged bytes at
    // the end would prove nothing.
    ASSERT_TRUE(report.SetPropertyFromText(TITLE, "Changed"));
    Mark(report);
    const std::string before = Contents(folder + "/report.doc");
    // Each copy differs from the good document in a single field, so that field alone explains the
    // refusal.
    ImposeDocument outlook = document;
    outlook.InspectionKind = 2;
    ImposeDocument rootless = document;
    rootless.Root = nullptr;
    struct Case {
        ImposeDocument* target;
        int answer;
        const char* box;
    } cases[] = {
        {nullptr, 1, "No Inspection Result Is Found. Please Inspect Before Impose."},
        {&outlook, 1, "Impose Is Not Supported With Outlook Scan."},
        {&document, 2, ""},
        {&rootless, 1, "No Root Node Found"},
    };
    for (const Case& c : cases) {
        ui.Clear();
        // The editor would choose TITLE in every case. A refused or cancelled run returns 1, while
        // a run that goes through returns 0 even if single files fail.
        EXPECT_EQ(RunImpose(c.target, Choose({TITLE}, c.answer)), 1) << c.box;
        // The cancelled case expects "", meaning that no box appears at all.
        EXPECT_EQ(LastBox(), c.box);
    }
    EXPECT_EQ(Contents(folder + "/report.doc"), before);
    EXPECT_TRUE(IsMarked(report));
}

TEST_F(ImposeRunTest, WrittenFilesLoseTheirMarksAndAFileThatFailsKeepsItsMark)
{
    TreeNode& report = *Find("report.doc");
    TreeNode& notes = *Find("notes.txt");
    ASSERT_TRUE(report.SetPropertyFromText(TITLE, "Imposed Title"));
    Mark(report);
    Mark(notes);
    document.Modified = true;
    // The file disappears after the inspection, so its node is still in the tree and marked, and
    // the failure comes during the run.
    stdfs::remove(folder + "/notes.txt");
    EXPECT_EQ(RunImpose(&document, Choose({TITLE})), 0);
    // A separate tool reads the title back from the disk, so the check doesn't depend on the
    // program's own reader or on the value held in memory.
    EXPECT_EQ(testsupport::ToolLine("exiftool -s3 -FlashPix:Title " + testsupport::ShellQuote(folder + "/report.doc")),
              "Imposed Title");
    EXPECT_FALSE(IsMarked(report));
    EXPECT_TRUE(IsMarked(notes));
    // One marked file is still unwritten, so the document has to stay modified although the other
    // file succeeded.
    EXPECT_TRUE(document.Modified);
    EXPECT_EQ(LastBox(), "Impose completed. \r\n\t See Exception Log for problems encountered.");
    EXPECT_NE(Log().find("FILE: notes.txt\nMESSAGE: Impose Failed. File not found."), std::string::npos) << Log();

    // With the mark taken off, nothing is left to write and the document is no longer modified.
    ui.Clear();
    const uint8_t off = 0;
    notes.SetProperty(DO_IMPOSE, &off);
    EXPECT_EQ(RunImpose(&document, Choose({})), 0);
    EXPECT_FALSE(document.Modified);
    EXPECT_EQ(LastBox(), "Impose successfully completed.");
    const auto messages = ui.TextsOf("message");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Starting Impose"), messages.end());
}

// A file whose writer refuses it (an mp3 whose ID3v2.2 tag cannot be written in its own version) is
// left as it was, and the run's box names it with the reason, not only the exception log.
TEST_F(ImposeRunTest, TheBoxNamesTheFilesAWriterRefusedAndWhy)
{
    const std::string made = temp.File("made");
    stdfs::create_directories(made);
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/media/world_mp3.py";
    ASSERT_EQ(testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(script) + " "
                                   + testsupport::ShellQuote(made))
                  .exitCode,
              0);
    const std::string path = folder + "/v22.mp3";
    stdfs::copy_file(made + "/v22.mp3", path);
    {
        // The mp3 was added after SetUp's inspection, so the folder is inspected again to get a
        // node for it.
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
    }
    // This frees the first tree, and nodes found in it with it. Root and Template are therefore
    // taken from the new result before the run.
    result.reset(anchor->PendingResult.Release());
    ASSERT_NE(result, nullptr);
    document.Root = result->GetRoot();
    TreeNode& song = *Find("v22.mp3");
    document.Template = song.GetAttributes()->GetTemplate();
    constexpr int32_t MediaTitle = 69;
    ASSERT_TRUE(song.SetPropertyFromText(MediaTitle, "New Title"));
    Mark(song);
    const std::string before = Contents(path);
    // The log the command asks for is opened after a run with problems, and only then.
    auto recorder = std::make_unique<platform::shell::RecordingOpener>();
    // The reference is taken before the pointer is moved away. Moving the pointer leaves the
    // object where it is, so the test can still read what was recorded.
    const platform::shell::RecordingOpener& opened = *recorder;
    std::unique_ptr<platform::shell::Opener> previousOpener = platform::shell::InstallOpener(std::move(recorder));
    document.LogToOpen = anchor->Folders.ExceptionLogPath;
    EXPECT_EQ(RunImpose(&document, Choose({MediaTitle})), 0);
    // Comparing the whole list shows that the log was opened exactly once, and nothing else with
    // it.
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{anchor->Folders.ExceptionLogPath});
    EXPECT_EQ(Contents(path), before);
    EXPECT_TRUE(IsMarked(song));
    EXPECT_EQ(LastBox(),
              "Impose completed. \r\n\t See Exception Log for problems encountered.\r\n\r\n"
              "These files were left as they were:\r\nThe file "
                  + path + " was left as it was: its ID3v2.2 tag cannot be written in its own version\r\n");

    // The next run tells only of its own files.
    ui.Clear();
    const uint8_t off = 0;
    song.SetProperty(DO_IMPOSE, &off);
    EXPECT_EQ(RunImpose(&document, Choose({})), 0);
    // The same document is used again, so refusals carried over from the first run would show up
    // in this text.
    EXPECT_EQ(LastBox(), "Impose successfully completed.");
    // The recorder covers both runs: one opening came from the first, and the count must not grow.
    EXPECT_EQ(opened.Opened().size(), 1U) << "a run without problems opens no log";
    // Puts the earlier opener back for later tests. The recorder may be destroyed here, so it must
    // not be read after this line.
    platform::shell::InstallOpener(std::move(previousOpener));
}

// The write gave the file a new size and modify time: the result shows them as stat reads them.
TEST_F(ImposeRunTest, AnImposedFileShowsItsNewSizeAndModifyTime)
{
    anchor->Impose.KeepModifyTime = false;
    TreeNode& report = *Find("report.doc");
    const std::string path = folder + "/report.doc";
    const auto before = stdfs::file_size(path);
    // A title longer than the small-stream cutoff moves the summary into sectors of its own.
    ASSERT_TRUE(report.SetPropertyFromText(TITLE, std::string(6000, 't').c_str()));
    Mark(report);
    EXPECT_EQ(RunImpose(&document, Choose({TITLE})), 0);
    EXPECT_EQ(LastBox(), "Impose successfully completed.") << Log();
    struct stat disk {};
    ASSERT_EQ(::stat(path.c_str(), &disk), 0);
    // The size must really have changed, or a stale size in the result would pass the checks
    // below.
    ASSERT_NE(static_cast<uintmax_t>(disk.st_size), before);
    const FATFile& shown = *report.GetAttributes();
    EXPECT_EQ(*static_cast<const int64_t*>(shown.GetValue(FILE_SIZE)->GetRawValue()), disk.st_size);
    const auto ticks =
        platform::time::FileTimeFromUnix(disk.st_mtim.tv_sec, static_cast<uint32_t>(disk.st_mtim.tv_nsec));
    ASSERT_TRUE(ticks);
    // The date value keeps the day, the time value the time of day.
    const auto raw = [&shown](int32_t id) {
        // Both the date and the time property hold a full FileTime, so one helper reads either by
        // its id.
        return static_cast<const platform::time::FileTime*>(shown.GetValue(id)->GetRawValue())->ticks;
    };
    constexpr int64_t day = 86400 * platform::time::TicksPerSecond;
    // Whole-number division drops the time of day: a value of 2 days and 3 hours gives 2 on either
    // side.
    EXPECT_EQ(raw(FILE_MODIFY_DATE) / day, ticks->ticks / day);
    // The remainder drops the days and the division drops fractions of a second. For example, 26
    // hours and 1.5 seconds leaves 2 hours and 1.5 seconds, compared as 7201.
    EXPECT_EQ(raw(FILE_MODIFY_TIME) % day / platform::time::TicksPerSecond,
              ticks->ticks % day / platform::time::TicksPerSecond);
    EXPECT_EQ(shown.GetValue(FILE_SIZE)->GetText(false), std::to_string(disk.st_size));
}

TEST_F(ImposeRunTest, OnlyTheFilesDatesAndTimesSetTheDateTimeFlag)
{
    const struct {
        std::vector<int32_t> chosen;
        bool flag;
    } cases[] = {{{}, false},
                 {{TITLE, IS_READONLY}, false},
                 {{FILE_MODIFY_DATE}, true},
                 {{FILE_MODIFY_TIME}, true},
                 {{FILE_CREATE_DATE}, true},
                 {{FILE_ACCESS_DATE}, true}};
    for (const auto& c : cases) {
        // Choose never clears a flag, so each case starts by clearing them all. Otherwise the date
        // chosen in one case would make the next one pass by itself.
        for (const int32_t id : {TITLE, IS_READONLY, FILE_CREATE_DATE, FILE_CREATE_TIME, FILE_ACCESS_DATE,
                                 FILE_MODIFY_DATE, FILE_MODIFY_TIME})
            document.Template->FindDefinition(id)->SetChosenForImpose(false);
        Choose(c.chosen)(*document.Template, nullptr);
        EXPECT_EQ(IsDateTimeChosenForImpose(*document.Template), c.flag) << c.chosen.size();
    }
}

// Results whose files were never read by an inspection (imports) are written only after one
// question for all of them.
TEST_F(ImposeRunTest, FilesWithoutFingerprintsAreAskedForOnce)
{
    for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
        std::vector<TreeNode*> added;
        for (const char* name : {"first.txt", "second.txt"}) {
            const std::string path = folder + "/" + name;
            std::ofstream(path) << "imported\n";
            ::chmod(path.c_str(), 0644);
            // The attributes are created empty instead of being read from the file, which is why
            // they have no fingerprint.
            OwnedPtr<FATFile> imported =
                CreateEmptyFileAttributes(FileKind::SimpleFile, document.Template, testsupport::AnchorKindSettings());
            ASSERT_TRUE(imported);
            ASSERT_FALSE(imported->HasFingerprint());
            ASSERT_TRUE(imported->SetPropertyFromText(FILE_NAME, name));
            ASSERT_TRUE(imported->SetPropertyFromText(FILE_LOCATION, path));
            ASSERT_TRUE(imported->SetPropertyFromText(IS_READONLY, "yes"));
            OwnedPtr<TreeNode> node = CreateTreeNode(NodeKind::Leaf, std::move(imported));
            Mark(*node);
            // The plain pointer is kept before Release gives the node to the root; the checks and
            // the clean-up below need it.
            added.push_back(node.Get());
            document.Root->AddChild(node.Release());
        }
        ui.Clear();
        ui.AnswerBox(answer);
        EXPECT_EQ(RunImpose(&document, Choose({IS_READONLY})), 0);
        const auto boxes = ui.TextsOf("box");
        // Two files but two boxes in total: one question naming both paths, then the closing
        // message.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(boxes[0].find(folder + "/first.txt\n" + folder + "/second.txt\n"), std::string::npos) << boxes[0];
        const bool written = answer == BoxAnswer::Yes;
        for (TreeNode* node : added) {
            struct stat status {};
            ASSERT_EQ(::stat(std::string(node->GetAttributes()->GetTextValue(FILE_LOCATION)).c_str(), &status), 0);
            // On disk, read-only shows as a missing owner write bit. It must be gone after Yes and
            // still there after No.
            EXPECT_EQ((status.st_mode & S_IWUSR) == 0, written);
            EXPECT_EQ(IsMarked(*node), !written);
            // The node is taken out of the tree before it is deleted. Left in place after No, it
            // would still be marked and would join the next round's question.
            node->Unlink();
            DeleteTree(node);
        }
        EXPECT_EQ(document.Modified, !written);
        // Answering No is not a problem to report, so both rounds close with the same text.
        EXPECT_EQ(boxes[1], "Impose successfully completed.");
    }
}

// The file-size limit stops the new copy midway: the old file stays whole, no temporary file is
// left beside it, and the mark stays.
TEST_F(ImposeRunTest, AWriteStoppedMidwayLeavesTheOldFileAndTheMark)
{
    TreeNode& report = *Find("report.doc");
    ASSERT_TRUE(report.SetPropertyFromText(TITLE, "Never Written"));
    Mark(report);
    const std::string path = folder + "/report.doc";
    const std::string before = Contents(path);
    // The old file has to be larger than the limit set below, so that a full new copy can't fit
    // under it.
    ASSERT_GT(before.size(), 4096u);
    // The size limit and the ignored signal apply to the whole process. A child takes them on, and
    // the test process keeps its own settings.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error the run can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The parent can't see the child's memory, so mark and Modified are checked here and
        // passed on as the exit code. Leaving by _exit skips destructors, so the child doesn't
        // delete the folder the parent still checks.
        const int answer = RunImpose(&document, Choose({TITLE}));
        ::_exit(answer == 0 && IsMarked(report) && document.Modified ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a child that ended by itself from one killed by a signal, for which the exit code
    // below would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run ended without its mark kept";
    EXPECT_EQ(Contents(path), before);
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory entries come in no fixed order, so they are sorted before the comparison. A
    // leftover temporary file would appear as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "report.doc"}));
    EXPECT_NE(Log().find("FILE: report.doc\nMESSAGE: Write Failed"), std::string::npos) << Log();
}

} // namespace

namespace {

// The folder inspected on its own small file system.
class ImposeOnAFullDiskTest : public ImposeRunTest {
protected:
    // Hands the result to the caller and leaves the fixture's own result alone, so Find keeps
    // searching the folder from SetUp.
    std::unique_ptr<InspectionResult> InspectFolder(const std::string& path)
    {
        anchor->Inspection.CurrentFolder = path;
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        return std::unique_ptr<InspectionResult>(anchor->PendingResult.Release());
    }
};

TEST_F(ImposeOnAFullDiskTest, EachKindKeepsItsFileByteForByteAndTheRunNamesTheFullDisk)
{
    QDX_SMALL_FILE_SYSTEM(disk, 512 * 1024);
    const std::string docs = disk.File("Docs");
    stdfs::create_directories(docs);
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "storage" / "report.doc", docs + "/report.doc");
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "pdf" / "letter.pdf", docs + "/letter.pdf");
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "media" / "tone.mp3", docs + "/tone.mp3");
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "media" / "tone.wma", docs + "/tone.wma");
    // A plain file's impose writes only its mode and times: no content, nothing a full disk refuses.
    constexpr int32_t MediaTitle = 69;
    const struct {
        const char* file;
        int32_t id;
    } kinds[] = {{"report.doc", TITLE}, {"letter.pdf", PDF_TITLE}, {"tone.mp3", MediaTitle}, {"tone.wma", MediaTitle}};
    for (const auto& kind : kinds) {
        // Starting with no room at all and then with a little, the write can be stopped at
        // different points.
        for (const std::size_t room : {0u, 4096u, 8192u}) {
            // Every round inspects afresh, because the previous tree still carries the unsaved
            // title and its mark.
            std::unique_ptr<InspectionResult> inspected = InspectFolder(docs);
            ASSERT_NE(inspected, nullptr);
            document.Root = inspected->GetRoot();
            TreeNode* node = nullptr;
            for (TreeNode* child = document.Root->GetFirstChild(); child != nullptr; child = child->GetNext())
                if (child->GetName() == kind.file)
                    node = child;
            ASSERT_NE(node, nullptr) << kind.file;
            document.Template = node->GetAttributes()->GetTemplate();
            // The title's 12000 characters alone exceed the largest room tried, 8192 bytes.
            ASSERT_TRUE(node->SetPropertyFromText(kind.id, std::string(12000, 'T')));
            Mark(*node);
            const std::string path = docs + "/" + kind.file;
            const std::string before = Contents(path);
            // With 8192 bytes of room, a file of 6000 bytes is skipped, while one of 20000 bytes
            // is tested.
            if (room >= before.size())
                continue; // the new file may fit there: not the case under test
            // The disk is filled after the inspection and the first read, just before the run.
            disk.LeaveRoom(room);
            ui.Clear();
            // A run stopped by the full disk still returns 0; the box and the kept mark are what
            // show the stop.
            EXPECT_EQ(RunImpose(&document, Choose({kind.id})), 0);
            EXPECT_EQ(Contents(path), before) << kind.file << " with " << room << " bytes of room";
            EXPECT_TRUE(IsMarked(*node)) << kind.file;
            EXPECT_EQ(ui.TextsOf("box").size(), 1u);
            EXPECT_NE(LastBox().find("Impose stopped: the disk is full."), std::string::npos)
                << kind.file << " with " << room << " bytes of room: " << LastBox();
            // Gives the space back, so the next round sets its own amount of room and the filler
            // isn't among the names listed at the end.
            stdfs::remove(disk.File(".filler"));
            // The inspected tree is freed when the round ends, so the document lets go of its root
            // first.
            document.Root = nullptr;
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(docs))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"letter.pdf", "report.doc", "tone.mp3", "tone.wma"}))
        << "no temporary file left";
}

} // namespace
