/*
 * Runs folder inspections over a small tree made on disk and checks the node tree, the counts, the
 * message boxes, the log and the behaviour on a Stop. The fixture builds the tree and a temporary
 * Anchor; constructing a FolderInspection does the walk, and its result is left in PendingResult,
 * from where Dump, Snapshot and Text turn it into comparable strings. User interface calls go
 * through OpenBoxCounter to a scripted interface that records them. Several tests replace
 * process-wide hooks, such as the prompts, the beat function or the file opener, and put the
 * former one back before they end.
 */
#include "settings/Anchor.h"
#include "inspection/FileAttributeKind.h"
#include "inspection/FolderInspection.h"
#include "inspection/InspectionPrompts.h"
#include "inspection/WalkReadAhead.h"
#include "model/access/PdfAutomationClose.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/attributes/InspectionKinds.h"
#include "model/results/InspectionResult.h"
#include "model/access/PdfAutomation.h"
#include "model/attributes/PropertyIds.h"
#include "platform/box/Heartbeat.h"
#include "platform/com/DispatchObject.h"
#include "model/tree/TreeNode.h"
#include "shared/log/TraceOutput.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"
#include "support/WholeFileSource.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace stdfs = std::filesystem;
using testsupport::ScriptedUserInterface;
using testsupport::WriteFileOfSize;

namespace {

// Passes everything to the scripted interface and counts the progress boxes still open.
class OpenBoxCounter : public UserInterface {
public:
    // Puts itself in as the program's interface and keeps the one it displaces, which the
    // destructor puts back. It must be destroyed before the scripted interface it forwards to.
    explicit OpenBoxCounter(ScriptedUserInterface& inner) : inner(inner), previous(SetUserInterface(this)) {}
    ~OpenBoxCounter() override { SetUserInterface(previous); }
    OpenBoxCounter(const OpenBoxCounter&) = delete;
    OpenBoxCounter& operator=(const OpenBoxCounter&) = delete;

    int OpenBoxes() const { return open; }

    BoxAnswer ShowBox(std::string_view c, std::string_view t, WindowHandle o, BoxButtons b, BoxIcon i) override
    {
        // Adds the number of progress boxes open at this moment, so the sum stays 0 only if each
        // message box came while none was open; one message over one open progress box makes it 1.
        boxesWhileProgressOpen += open;
        return inner.ShowBox(c, t, o, b, i);
    }
    int ShowConfirm(std::string_view c, std::string_view t, WindowHandle o, std::string_view f,
                    std::string_view s) override
    {
        return inner.ShowConfirm(c, t, o, f, s);
    }
    std::unique_ptr<NoticeWindow> OpenNotice(WindowHandle o) override { return inner.OpenNotice(o); }
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) override
    {
        // The wrapper holds a reference to this object's count, so a progress box must not outlive
        // the counter that opened it.
        return std::make_unique<Counted>(inner.OpenProgressBox(title), open);
    }
    std::unique_ptr<ProgressStrip> OpenProgressStrip(WindowHandle p, std::string_view c) override
    {
        return inner.OpenProgressStrip(p, c);
    }
    void ReportMessage(std::string_view t, const char* f, int l) override { inner.ReportMessage(t, f, l); }
    void ReportError(std::string_view t, const char* f, int l) override { inner.ReportError(t, f, l); }

    int boxesWhileProgressOpen = 0;

private:
    class Counted : public ProgressBox {
    public:
        // In the body, open names the parameter, which refers to the counter's own field. The
        // count thus rises with the wrapper's construction and falls in its destructor, however
        // the walk lets go of the box.
        Counted(std::unique_ptr<ProgressBox> box, int& open) : box(std::move(box)), open(open) { ++open; }
        ~Counted() override { --open; }
        bool SetFirstLine(std::string_view t) override { return box->SetFirstLine(t); }
        bool SetSecondLine(std::string_view t) override { return box->SetSecondLine(t); }
        void SetStopCaption(std::string_view t) override { box->SetStopCaption(t); }
        void HideStopButton() override { box->HideStopButton(); }
        bool TakeStopClick() override { return box->TakeStopClick(); }

    private:
        std::unique_ptr<ProgressBox> box;
        int& open;
    };

    ScriptedUserInterface& inner;
    UserInterface* previous;
    int open = 0;
};

// Answers the digest question as a user who leaves "Check For Yes" unticked.
class DecliningPrompts : public InspectionPrompts {
public:
    // The answer is not returned but written into the settings: both digest switches go off in the
    // global Anchor, and asked shows how often the question came.
    void AskComputeDigest(WindowHandle) override
    {
        ++asked;
        TheAnchor->Inspection.ComputeMd5 = TheAnchor->Inspection.ComputeCrc = false;
    }
    int asked = 0;
};

// Holds a TAB, a double quote and letters outside ASCII, which the walk must carry through
// unharmed; the shown form below differs only in the TAB.
const std::string OddName = "tab\tquote\"Gr\u00fc\u00dfe \u00e9t\u00e9.txt";
// The node texts show a TAB as a blank.
const std::string OddNameShown = "tab quote\"Gr\u00fc\u00dfe \u00e9t\u00e9.txt";

// root/ a.txt report.PDF song.mp3 letter.doc noext .profile <odd name> link->sub
//       .svn/x.txt  empty/  sub/ b.txt deep/c.dat blank/ onlyblank/inner/
void MakeFixtureTree(const stdfs::path& root)
{
    // The sizes differ so that a total tells which files went into it: the seven files at the top
    // make 280, the two under sub 300, together 580. The 1000 bytes in .svn would stand out at
    // once if a walk entered that folder.
    stdfs::create_directories(root / ".svn");
    stdfs::create_directories(root / "empty");
    stdfs::create_directories(root / "sub" / "deep");
    stdfs::create_directories(root / "sub" / "blank");
    stdfs::create_directories(root / "sub" / "onlyblank" / "inner");
    WriteFileOfSize(root / "a.txt", 10);
    WriteFileOfSize(root / "report.PDF", 20);
    WriteFileOfSize(root / "song.mp3", 30);
    WriteFileOfSize(root / "letter.doc", 40);
    WriteFileOfSize(root / "noext", 50);
    WriteFileOfSize(root / ".profile", 60);
    WriteFileOfSize(root / OddName, 70);
    WriteFileOfSize(root / ".svn" / "x.txt", 1000);
    WriteFileOfSize(root / "sub" / "b.txt", 100);
    WriteFileOfSize(root / "sub" / "deep" / "c.dat", 200);
    // A walk that followed this link would count b.txt and c.dat twice. The tests expect it as a
    // file instead, with the length of the path stored here as its size.
    stdfs::create_directory_symlink(root / "sub", root / "link");
}

std::string Text(const TreeNode& node, int32_t id)
{
    // The text may lie in this buffer, so it is copied into a string before the buffer goes out of
    // scope; a null becomes an empty string.
    std::array<char, 1024> buffer{};
    const char* text = node.GetPropertyText(id, buffer, false);
    return text ? text : "";
}

// One line per node, depth by indentation: the name, then counts for folders.
void Dump(const TreeNode& node, int depth, std::vector<std::string>& lines)
{
    // Two blanks per level, so c.dat in sub/deep, at depth 3, stands behind six. The root gets a
    // fixed word in place of its name, which InspectAndDump keeps apart in rootName.
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += depth == 0 ? "<root>" : Text(node, FILE_NAME);
    if (node.GetKind() == NodeKind::Folder)
        line += " folders=" + Text(node, FOLDER_COUNT) + " files=" + Text(node, FILE_COUNT)
            + " size=" + Text(node, FILE_SIZE);
    lines.push_back(line);
    // Children are taken in list order, so comparing the lines checks the order of siblings too:
    // in the expected trees folders stand before files.
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
        Dump(*child, depth + 1, lines);
}

// Every node with every attribute and its links (back link, last child), depth first.
void Snapshot(const TreeNode& node, std::string& out)
{
    // A missing neighbour is written as a dash, which keeps it apart from a neighbour whose name
    // reads empty.
    const auto name = [](const TreeNode* other) { return other ? Text(*other, FILE_NAME) : "-"; };
    out +=
        "node " + name(&node) + " previous=" + name(node.GetPrevious()) + " last=" + name(node.GetLastChild()) + "\n";
    // Covers the ids from 0 up to FixedAttributeCount, absent attributes included: they appear
    // with an empty text, so one that gains a text between two snapshots shows as a difference.
    for (int32_t id = 0; id < FixedAttributeCount; ++id)
        out += std::to_string(id) + '=' + Text(node, id) + '\n';
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
        Snapshot(*child, out);
}

// What the trace receives while `work` runs.
std::string TraceOf(const std::function<void()>& work)
{
    // A temporary file of this kind is removed when it is closed. The former stream must go back
    // before that, or later trace output would be written to a closed stream.
    std::FILE* trace = std::tmpfile();
    std::FILE* previous = SetTraceStream(trace);
    work();
    SetTraceStream(previous);
    std::rewind(trace);
    std::string text;
    // The character is held in an int because the end mark lies outside the values of a byte; in a
    // char, the byte 255 could be taken for it.
    for (int c; (c = std::fgetc(trace)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(trace);
    return text;
}

// The fields are destroyed in reverse order of declaration: the counter gives the interface back
// while the scripted one still exists, and the temporary folder goes last, after whatever may
// still use files in it.
class FolderInspectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        MakeFixtureTree(tree);
        // The process id keeps the log names of test programs running at the same time apart.
        logName = "ExceptionLog-inspection-" + std::to_string(::getpid()) + ".txt";
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", logName);
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        // Comes last, so that texts shown during set-up do not shift the positions at which the
        // tests look, such as the first message.
        ui.Clear();
    }
    void TearDown() override { testsupport::DropTemporaryAnchor(anchor); }

    std::vector<std::string> InspectAndDump(int32_t mode, bool blankFolders)
    {
        anchor->Inspection.TraversalMode = mode;
        anchor->Inspection.IncludeBlankFolders = blankFolders;
        // The constructor does the whole inspection, so the mode and the blank folder switch must
        // be set before this line. The outcome is read from PendingResult and
        // LastInspectionSucceeded, not from this object.
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        std::vector<std::string> lines;
        if (InspectionResult* result = anchor->PendingResult.Get()) {
            Dump(*result->GetRoot(), 0, lines);
            rootName = Text(*result->GetRoot(), FILE_NAME);
        }
        // Drops the tree once its texts have been copied out. A second call in the same test then
        // starts without a result, and a stopped or refused run shows as an empty list instead of
        // the previous tree.
        anchor->PendingResult.Reset();
        return lines;
    }

    // Inspects the tree recursively and gives the result's root, or null when there is no result.
    const TreeNode* InspectTree()
    {
        anchor->Inspection.TraversalMode = 2;
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        // The root belongs to PendingResult, so the pointer is good only until that is reset or
        // takes the result of another run.
        return anchor->PendingResult ? anchor->PendingResult->GetRoot() : nullptr;
    }

    // The files' sizes plus the link's own size, the length of the path it holds.
    std::string RootSize(std::size_t files) const { return std::to_string(files + (tree + "/sub").size()); }

    std::string Summary() const
    {
        // The notice about a finished, stopped or refused run is expected as the last box,
        // whatever was shown before it; without a box the text is empty.
        const std::vector<std::string> boxes = ui.TextsOf("box");
        return boxes.empty() ? "" : boxes.back();
    }

    testsupport::TempFolder temp;
    ScriptedUserInterface ui;
    OpenBoxCounter counter{ui};
    std::string tree;
    std::string rootName;
    std::string logName;
    std::unique_ptr<Anchor> anchor;
};

} // namespace

TEST_F(FolderInspectionTest, RecursiveWithBlankFoldersKeepsEveryFolderButDotFolders)
{
    // Counts and sizes cover the whole subtree: sub has 4 folders because inner below onlyblank
    // counts too, and its 300 bytes are 100 of b.txt plus 200 of c.dat. The root's 10 files are
    // its seven plain ones, the link and those two. With the tree at /t/Tree the link holds the 11
    // characters of /t/Tree/sub, so the root would show 591.
    const std::vector<std::string> expected = {
        "<root> folders=6 files=10 size=" + RootSize(580),
        "  empty folders=0 files=0 size=0",
        "  sub folders=4 files=2 size=300",
        "    blank folders=0 files=0 size=0",
        "    deep folders=0 files=1 size=200",
        "      c.dat",
        "    onlyblank folders=1 files=0 size=0",
        "      inner folders=0 files=0 size=0",
        "    b.txt",
        "  .profile",
        "  a.txt",
        "  letter.doc",
        "  link",
        "  noext",
        "  report.PDF",
        "  song.mp3",
        "  " + OddNameShown,
    };
    // A finished inspection raises the id by one; the test of the Stop below expects a stopped one
    // to leave it alone.
    const int idBefore = anchor->Inspection.InspectionId;
    EXPECT_EQ(InspectAndDump(2, true), expected);
    EXPECT_TRUE(LastInspectionSucceeded);
    EXPECT_EQ(anchor->Inspection.InspectionId, idBefore + 1);
    EXPECT_EQ(anchor->Folders.RootFolder, tree);
    EXPECT_EQ(anchor->Inspection.CurrentFolder, tree);
    EXPECT_EQ(Summary(),
              "Inspection Summary:\r\n\r\nFolder: " + tree
                  + "\r\nMode: Recursive\r\nFolder(s): 6\r\n"
                    "File(s): 10\r\n\r\nTo Export the result of this Inspection Go To File --> Export    \r\n");
    EXPECT_EQ(counter.OpenBoxes(), 0);
    EXPECT_EQ(counter.boxesWhileProgressOpen, 0);
}

TEST_F(FolderInspectionTest, RecursiveWithoutBlankFoldersDropsEmptyChainsButKeepsTheRoot)
{
    // Gone are empty, blank and the chain onlyblank/inner, since none has a file anywhere below
    // it. Dropping only folders without direct entries would have kept onlyblank, which holds a
    // folder. The folders fall from 6 to 2 while the files stay at 10.
    const std::vector<std::string> expected = {
        "<root> folders=2 files=10 size=" + RootSize(580),
        "  sub folders=1 files=2 size=300",
        "    deep folders=0 files=1 size=200",
        "      c.dat",
        "    b.txt",
        "  .profile",
        "  a.txt",
        "  letter.doc",
        "  link",
        "  noext",
        "  report.PDF",
        "  song.mp3",
        "  " + OddNameShown,
    };
    EXPECT_EQ(InspectAndDump(2, false), expected);
    EXPECT_NE(Summary().find("Folder(s): 2\r\nFile(s): 10\r\n"), std::string::npos);

    // With nothing left in the tree, the root is itself a blank folder, and the one that has to
    // stay so that there is a result to show.
    stdfs::remove_all(tree);
    stdfs::create_directories(tree);
    EXPECT_EQ(InspectAndDump(2, false), std::vector<std::string>{"<root> folders=0 files=0 size=0"});
}

TEST_F(FolderInspectionTest, SimpleModeListsSubfoldersWithoutContentBlankOrNot)
{
    for (bool blank : {true, false}) {
        const std::vector<std::string> lines = InspectAndDump(1, blank);
        // The root, two folders and eight files, the link among them, make 11 lines. The size is
        // 280 plus the link's own, as the 300 bytes below sub are not counted in this mode, and
        // the folder empty stays whichever way the switch stands.
        ASSERT_EQ(lines.size(), 11u) << blank;
        EXPECT_EQ(lines[0], "<root> folders=2 files=8 size=" + RootSize(280));
        EXPECT_EQ(lines[1], "  empty folders=0 files=0 size=0");
        EXPECT_EQ(lines[2], "  sub folders=0 files=0 size=0");
        EXPECT_NE(Summary().find("Mode: Simple\r\nFolder(s): 2\r\nFile(s): 8\r\n"), std::string::npos);
    }
}

TEST_F(FolderInspectionTest, ReportsGoToTheMessageHookInOrder)
{
    InspectAndDump(2, true);
    const std::vector<std::string> messages = ui.TextsOf("message");
    // The checks below use four messages from the start and two from the end. The size is asserted
    // first because indexing a shorter list would go out of range.
    ASSERT_GE(messages.size(), 6u);
    EXPECT_EQ(messages[0], "");
    EXPECT_EQ(messages[1], "Folder Inspection:\n");
    EXPECT_EQ(messages[2], "Folder: " + tree);
    EXPECT_EQ(messages[3], "Mode: Recursive");
    EXPECT_EQ(messages[messages.size() - 2], "");
    EXPECT_EQ(messages.back().rfind("Inspection Summary:\r\n\r\n", 0), 0u);
    const std::vector<std::string> progress = ui.TextsOf("progress");
    EXPECT_EQ(progress.front(), "Inspecting Folder:");
    // The progress texts tell which folders were entered: the nested one was, the link to a folder
    // and the dot folder were not.
    EXPECT_NE(std::find(progress.begin(), progress.end(), tree + "/sub/deep"), progress.end());
    EXPECT_EQ(std::find(progress.begin(), progress.end(), tree + "/link"), progress.end());
    EXPECT_EQ(std::find(progress.begin(), progress.end(), tree + "/.svn"), progress.end());
}

TEST_F(FolderInspectionTest, StopAtTheSecondFolderDropsEverythingAndClosesTheBox)
{
    ui.StopAtPoll(3); // the box's first line, the inspected folder, then the second folder
    const int idBefore = anchor->Inspection.InspectionId;
    // An empty list means that no result was handed over: what had been walked before the Stop is
    // dropped with the rest.
    EXPECT_TRUE(InspectAndDump(2, true).empty());
    EXPECT_FALSE(LastInspectionSucceeded);
    EXPECT_EQ(counter.OpenBoxes(), 0);
    EXPECT_EQ(counter.boxesWhileProgressOpen, 0);
    EXPECT_EQ(Summary(), "Current inspection has been aborted. \r\nAll data inspected so far will be lost.");
    EXPECT_EQ(ui.Shown().back().caption, "Folder Inspection");
    // The request to abort is taken back together with the stopped run, otherwise it would still
    // stand when the next inspection starts.
    EXPECT_FALSE(anchor->AbortRequested);
    EXPECT_EQ(anchor->InspectionKind, 1);
    EXPECT_EQ(anchor->Inspection.InspectionId, idBefore);
    EXPECT_TRUE(stdfs::exists(temp.File("Home/Export/TimeStat.txt")));
}

TEST_F(FolderInspectionTest, AThrowingPdfCloseNeitherFailsNorAbortsTheInspection)
{
    // The setter returns the former function. It goes back as soon as the walk is done, so that
    // later tests do not close PDF automation through the throwing one.
    const auto previous = SetPdfAutomationClose([] { throw std::runtime_error("Acrobat is gone"); });
    EXPECT_FALSE(InspectAndDump(2, true).empty());
    SetPdfAutomationClose(previous);
    EXPECT_TRUE(LastInspectionSucceeded);
}

TEST_F(FolderInspectionTest, DecliningTheDigestQuestionSwitchesDigestsOff)
{
    DecliningPrompts prompts;
    // The prompts object lives on this test's stack, so the previous one must be back before the
    // test returns. The question is expected once for the run, not once for each file.
    InspectionPrompts* previous = SetInspectionPrompts(&prompts);
    anchor->Inspection.ComputeMd5 = true;
    InspectAndDump(2, true);
    SetInspectionPrompts(previous);
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_FALSE(anchor->Inspection.ComputeMd5);
    EXPECT_TRUE(LastInspectionSucceeded);
}

TEST_F(FolderInspectionTest, AMissingFolderOrRefusedWorkFolderInspectsNothing)
{
    anchor->Inspection.CurrentFolder = tree + "/nowhere";
    EXPECT_TRUE(InspectAndDump(2, true).empty());
    EXPECT_FALSE(LastInspectionSucceeded);
    EXPECT_EQ(Summary(), "\r\n\t Invalid path or folder name");

    anchor->Inspection.CurrentFolder = tree;
    // This work folder does not exist yet, so the inspection asks for a confirmation. Answer 0
    // leaves the folder unmade and ends the run without a result; answer 1 makes it, and the same
    // inspection goes through.
    anchor->Folders.WorkFolder = temp.File("NoWork") + "/";
    ui.AnswerConfirm(0);
    EXPECT_TRUE(InspectAndDump(2, true).empty());
    EXPECT_FALSE(LastInspectionSucceeded);
    EXPECT_FALSE(stdfs::exists(temp.File("NoWork")));
    ui.AnswerConfirm(1);
    EXPECT_FALSE(InspectAndDump(2, true).empty());
    EXPECT_TRUE(stdfs::is_directory(temp.File("NoWork")));
}

TEST_F(FolderInspectionTest, AFolderThatCannotBeListedIsSkippedWithALogEntry)
{
    // A regular file is given as the folder to inspect. It exists, so the run is not refused as an
    // invalid path, but it cannot be listed: the result is a lone, empty root, the run still
    // counts as succeeded, and the exception log holds the reason.
    anchor->Inspection.CurrentFolder = tree + "/a.txt";
    EXPECT_EQ(InspectAndDump(2, true), std::vector<std::string>{"<root> folders=0 files=0 size=0"});
    EXPECT_TRUE(LastInspectionSucceeded);
    EXPECT_NE(testsupport::ReadFile(anchor->Folders.ExceptionLogPath).find("cannot be read"), std::string::npos);
}

TEST_F(FolderInspectionTest, OnlyAnExactDotDotStepsUp)
{
    // A name that merely begins with dots is an ordinary name. Only a component of exactly two
    // dots takes away the one before it, which turns /data/sub/../x into /data/x.
    EXPECT_EQ(anchor->ResolveFolderPath("/data/..old/x"), "/data/..old/x");
    EXPECT_EQ(anchor->ResolveFolderPath("/data/sub/../x"), "/data/x");
    EXPECT_EQ(anchor->ResolveFolderPath("/data/...hidden"), "/data/...hidden");
}

TEST_F(FolderInspectionTest, AStaleVolumeFlagIsDecidedAfreshForTheRun)
{
    // Set as though an earlier run had inspected a whole volume. The walk must work the flag out
    // from its own folder, and the root then carries the folder's name, Tree.
    anchor->Inspection.InspectRootIsVolume = true;
    EXPECT_FALSE(InspectAndDump(2, true).empty());
    EXPECT_FALSE(anchor->Inspection.InspectRootIsVolume);
    EXPECT_EQ(rootName, "Tree");
}

namespace {

// Searches the direct children only, by their shown names, in which a TAB reads as a blank; null
// when none matches.
const TreeNode* FindChild(const TreeNode& folder, std::string_view name)
{
    for (const TreeNode* child = folder.GetFirstChild(); child != nullptr; child = child->GetNext())
        if (Text(*child, FILE_NAME) == name)
            return child;
    return nullptr;
}

} // namespace

// The walk reads and sets the records it is handed, and hands its result to the fields it is
// given: the Anchor's own stay as they were.
TEST_F(FolderInspectionTest, TheWalkReadsAndSetsOnlyTheRecordsItIsHanded)
{
    anchor->Inspection.TraversalMode = 2;
    // The copies are taken while the Anchor still holds mode 2 and the real tree. After the
    // changes below the two sets disagree, so the resulting tree shows which of them was read.
    InspectionSettings inspection = anchor->Inspection;
    FolderSettings folders = anchor->Folders;
    PreFilterSettings preFilter = anchor->PreFilter;
    // Read from the Anchor, these would list "sub" without content, or inspect nothing.
    anchor->Inspection.TraversalMode = 1;
    anchor->Inspection.CurrentFolder = temp.File("missing");
    const int32_t id = anchor->Inspection.InspectionId;
    HeldObject<InspectionResult> pending;
    HeldObject<InspectionParameters> parameters;
    int32_t kind = InspectionKinds::None;
    // Starts as true to show that the walk clears a request left from before instead of stopping
    // at once.
    bool abort = true;
    {
        // The walk writes through these references, so the fields are declared outside the block
        // and outlive it; the tree checked below is held by pending.
        const FolderInspection walk(
            {inspection, folders, preFilter, {pending, parameters, kind, abort}, nullptr, nullptr, nullptr, false});
    }
    ASSERT_TRUE(LastInspectionSucceeded);
    ASSERT_TRUE(pending);
    EXPECT_TRUE(parameters);
    EXPECT_FALSE(abort);
    EXPECT_FALSE(preFilter.PreInspectionMode);
    EXPECT_EQ(inspection.InspectionId, id + 1);
    const TreeNode* sub = FindChild(*pending->GetRoot(), "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(FindChild(*sub, "deep"), nullptr);
    EXPECT_NE(Summary().find("File(s): 10"), std::string::npos) << Summary();
    // The Anchor's result and parameters are still empty and its id has not moved, so the walk did
    // not write to them on the side.
    EXPECT_FALSE(anchor->PendingResult);
    EXPECT_FALSE(anchor->CurrentParameters);
    EXPECT_EQ(anchor->Inspection.InspectionId, id);
    EXPECT_EQ(anchor->Inspection.CurrentFolder, temp.File("missing"));
}

TEST_F(FolderInspectionTest, OfficeDocumentsAreInspectedWithTheirPropertiesAndFakesAsPlainFiles)
{
    // The ending alone gives both this file and letter.doc the compound kind; the content then
    // decides whether there is a title to read. This one lies in sub, so it also shows that
    // properties are read below the root.
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "storage" / "report.doc", tree + "/sub/Quarter.doc");
    const TreeNode* inspected = InspectTree();
    ASSERT_NE(inspected, nullptr);
    const TreeNode& root = *inspected;

    const TreeNode* sub = FindChild(root, "sub");
    ASSERT_NE(sub, nullptr);
    const TreeNode* real = FindChild(*sub, "Quarter.doc");
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetAttributes()->GetKind(), FileKind::CompoundFile);
    EXPECT_EQ(Text(*real, TITLE), "Quarterly Report");

    // Not a compound file inside: the plain attributes are still there.
    const TreeNode* fake = FindChild(root, "letter.doc");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->GetAttributes()->GetKind(), FileKind::CompoundFile);
    EXPECT_EQ(Text(*fake, TITLE), "");
    EXPECT_EQ(Text(*fake, FILE_SIZE), "40");
}

TEST_F(FolderInspectionTest, MediaFilesAreInspectedWithTheirHeaderAttributesAndFakesAsPlainFiles)
{
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "media" / "tone.wma", tree + "/sub/Tone.WMA");
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "media" / "tone.mp3", tree + "/tone.mp3");
    const TreeNode* inspected = InspectTree();
    ASSERT_NE(inspected, nullptr);
    const TreeNode& root = *inspected;
    const TreeNode* sub = FindChild(root, "sub");
    ASSERT_NE(sub, nullptr);
    const TreeNode* wma = FindChild(*sub, "Tone.WMA");
    ASSERT_NE(wma, nullptr);
    // The catalogue the whole result shares.
    const AttributeTemplate& catalogue = *wma->GetAttributes()->GetTemplate();
    // Looks an id up by its display name, since a custom attribute gets its id within the result's
    // catalogue and has no constant here; -1 stands for a name the catalogue does not hold.
    const auto idOf = [&](std::string_view name) {
        const AttributeTemplateNode* node = catalogue.FindByDisplayName(name);
        return node ? node->GetDefinition().GetId() : -1;
    };
    EXPECT_EQ(wma->GetAttributes()->GetKind(), FileKind::WMFFile);
    EXPECT_EQ(Text(*wma, idOf("Media_Title")), "Silence");
    EXPECT_EQ(Text(*wma, idOf("Media_Author")), "Quiet_Band");
    EXPECT_EQ(Text(*wma, idOf("HasAudio")), "1");
    const PropertyValue* duration = wma->GetAttributes()->GetValue(idOf("Duration"));
    ASSERT_NE(duration, nullptr);
    // The raw value comes without a type, so this cast relies on Duration being stored as a 64-bit
    // integer; the null check above must stay before it.
    EXPECT_GT(*static_cast<const int64_t*>(duration->GetRawValue()), 0);

    // An ID3 frame with a name of its own became a custom attribute of the result's catalogue.
    const TreeNode* mp3 = FindChild(root, "tone.mp3");
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(mp3->GetAttributes()->GetKind(), FileKind::WMFFile);
    // An id at or above the custom base marks an attribute added to this catalogue, as against a
    // built-in one.
    EXPECT_GE(idOf("Mixer"), catalogue.GetCustomBase());
    EXPECT_EQ(Text(*mp3, idOf("Mixer")), "Someone");

    // Not a media file inside: the plain attributes are still there.
    const TreeNode* fake = FindChild(root, "song.mp3");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->GetAttributes()->GetKind(), FileKind::WMFFile);
    EXPECT_EQ(Text(*fake, idOf("Media_Title")), "");
    EXPECT_EQ(Text(*fake, FILE_SIZE), "30");
}

TEST_F(FolderInspectionTest, PdfFilesAreInspectedWithTheirInformationAndDamagedOnesAreLogged)
{
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "pdf" / "letter.pdf", tree + "/sub/letter.pdf");
    // Lets go of PDF automation objects still held from earlier work, so that the count taken next
    // is a steady starting figure and an object the walk leaves open shows up as a difference.
    ClosePdfAutomation();
    const long objectsBefore = platform::com::ModuleObjectCount();
    const TreeNode* inspected = InspectTree();
    ASSERT_TRUE(LastInspectionSucceeded);
    EXPECT_EQ(platform::com::ModuleObjectCount(), objectsBefore) << "the walk closed the PDF document object";
    ASSERT_NE(inspected, nullptr);
    const TreeNode& root = *inspected;
    const TreeNode* sub = FindChild(root, "sub");
    ASSERT_NE(sub, nullptr);
    const TreeNode* letter = FindChild(*sub, "letter.pdf");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->GetAttributes()->GetKind(), FileKind::PDFFile);
    EXPECT_EQ(Text(*letter, PDF_TITLE), "Quarterly Report");
    EXPECT_EQ(Text(*letter, PDF_NUMBER_OF_PAGES), "1");
    EXPECT_EQ(Text(*letter, PDF_PAGE_SIZE), "8.5 in x 11 in");

    // Not a PDF inside: logged, the plain attributes are still there, and the walk goes on.
    const TreeNode* fake = FindChild(root, "report.PDF");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->GetAttributes()->GetKind(), FileKind::PDFFile);
    // Has tells a title that is absent from one that is present but empty, which comparing texts
    // could not.
    EXPECT_FALSE(fake->GetAttributes()->Has(PDF_TITLE));
    EXPECT_EQ(Text(*fake, FILE_SIZE), "20");
    EXPECT_NE(FindChild(root, "song.mp3"), nullptr);
    EXPECT_NE(testsupport::ReadFile(anchor->Folders.ExceptionLogPath)
                  .find("\r\n The file " + tree + "/report.PDF is an invalid PDF file"),
              std::string::npos);
}

// The walk does the statistics pass's work node by node as it builds the tree; the whole pass run
// again over the handed-over tree must find nothing to change, nor trace anything else.
TEST_F(FolderInspectionTest, TheWalkLeavesWhatTheStatisticsPassWouldMake)
{
    // Three runs: recursive with and without blank folders, then simple. Each ends by resetting
    // the result, so the assertion on PendingResult cannot be met by the tree of the run before.
    for (const auto& [mode, blank] : {std::pair{2, true}, std::pair{2, false}, std::pair{1, true}}) {
        SCOPED_TRACE(std::to_string(mode) + (blank ? " with blank folders" : " without blank folders"));
        anchor->Inspection.TraversalMode = mode;
        anchor->Inspection.IncludeBlankFolders = blank;
        const std::string walkTrace =
            TraceOf([] { FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor)); });
        ASSERT_TRUE(anchor->PendingResult);
        std::string walked;
        // This snapshot has to come before ComputeStatistics, which works on the same tree in
        // place; afterwards the walk's own values could no longer be seen.
        Snapshot(*anchor->PendingResult->GetRoot(), walked);
        const std::string passTrace = TraceOf([&] { anchor->PendingResult->ComputeStatistics(); });
        std::string passed;
        Snapshot(*anchor->PendingResult->GetRoot(), passed);
        EXPECT_EQ(walked, passed);
        EXPECT_EQ(walkTrace, passTrace);
        // Two empty snapshots or two empty traces would also be equal, so these two searches make
        // sure that the folder sub really appears in both kinds of text.
        EXPECT_NE(walked.find(std::to_string(TREE_PATH) + "=Tree/sub\n"), std::string::npos);
        EXPECT_NE(walkTrace.find("\nsub\n"), std::string::npos);
        anchor->PendingResult.Reset();
    }
}

namespace {

// Reads the attribute through GetTextValue, not through the node's GetPropertyText and its buffer
// as Text does, so the buffer's 1024 characters set no bound on a path.
std::string RawText(const TreeNode& node, int32_t id)
{
    return std::string(node.GetAttributes()->GetTextValue(id));
}

// Each child's location, tree path and tag are its parent's with its own part added.
void ExpectPathsFollowTheParents(const TreeNode& parent)
{
    for (const TreeNode* child = parent.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        const std::string name = RawText(*child, FILE_NAME);
        SCOPED_TRACE(name);
        // Compares one step from the parent, and the recursion makes that hold for the whole path:
        // below a folder with the location /t/Tree/sub, b.txt must read /t/Tree/sub/b.txt.
        EXPECT_EQ(RawText(*child, FILE_LOCATION), RawText(parent, FILE_LOCATION) + "/" + name);
        EXPECT_EQ(child->GetAttributes()->GetValue(FILE_LOCATION)->GetText(), RawText(*child, FILE_LOCATION));
        EXPECT_EQ(RawText(*child, TREE_PATH), RawText(parent, TREE_PATH) + "/" + name);
        // Only the beginning is fixed, the child's own part is left open. The dot matters: with a
        // parent tag of 1.1, a tag of 1.12 must not pass as its child.
        EXPECT_TRUE(RawText(*child, INDEX_TAG).starts_with(RawText(parent, INDEX_TAG) + "."));
        ExpectPathsFollowTheParents(*child);
    }
}

} // namespace

// Files hold their folder's location by reference: the texts read whole, and a leaf's clone (as
// the grouping makes) keeps them after the tree it came from is gone.
TEST_F(FolderInspectionTest, LocationsTreePathsAndTagsReadWholeAndOutliveTheirTree)
{
    const TreeNode* root = InspectTree();
    ASSERT_NE(root, nullptr);
    ExpectPathsFollowTheParents(*root);
    const TreeNode* deep = root->GetFirstChild();
    for (const char* step : {"sub", "deep", "c.dat"}) {
        while (deep != nullptr && RawText(*deep, FILE_NAME) != step)
            deep = deep->GetNext();
        ASSERT_NE(deep, nullptr) << step;
        // At sub and deep the search goes on with the folder's first child; at c.dat it stays, so
        // the pointer ends on the file itself.
        if (std::string_view(step) != "c.dat")
            deep = deep->GetFirstChild();
    }
    const std::string tag = RawText(*deep, INDEX_TAG);
    const OwnedPtr<FATFile> clone = deep->GetAttributes()->Clone();
    // From here on root and deep point into a tree that is gone. Only the clone and the tag copied
    // beforehand may be used.
    anchor->PendingResult.Reset();
    EXPECT_EQ(clone->GetTextValue(FILE_LOCATION), tree + "/sub/deep/c.dat");
    EXPECT_EQ(clone->GetTextValue(TREE_PATH), "Tree/sub/deep/c.dat");
    EXPECT_EQ(clone->GetTextValue(INDEX_TAG), tag);
    EXPECT_EQ(clone->GetTextValue(FILE_NAME), "c.dat");
}

namespace {

// Runs the work here while a second thread ends the test program if it has not returned by then:
// a walk that blocks cannot be left otherwise. A bound on a hang, not a measure of speed.
void WithinWatchdog(const std::function<void()>& work)
{
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock hold(lock);
        // The condition is tested under the lock before waiting, so work that ends before this
        // thread gets here is not missed. The result is false only if three minutes pass and done
        // is still false.
        if (!finished.wait_for(hold, std::chrono::minutes(3), [&] { return done; })) {
            std::fprintf(stderr, "the walk blocked\n");
            // Ends the process without running destructors, because the blocked thread could be
            // neither joined nor unwound.
            std::_Exit(1);
        }
    });
    // Stays on the calling thread, which HugeFileOpener relies on to know the walk by its thread
    // id. An ASSERT that fails inside the work leaves only that function, so the watchdog is still
    // told and joined.
    work();
    {
        const std::lock_guard hold(lock);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

} // namespace

// A pipe waits for a writer, a device gives bytes for ever, a large sparse file without the PDF
// header would be scanned whole: the walk lists them all and reads none of them for content.
TEST_F(FolderInspectionTest, PipesSocketsDevicesAndASparsePdfNeverBlockTheWalk)
{
    const std::string odd = tree + "/odd";
    stdfs::create_directories(odd);
    // The three endings choose the PDF, media and compound kinds, whose readers look into the
    // content; an ordinary open of a pipe for reading would wait until somebody writes.
    ASSERT_EQ(::mkfifo((odd + "/pipe.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((odd + "/pipe.mp3").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((odd + "/pipe.doc").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, because the copy below adds no terminator: it takes at most one byte less than
    // the field holds, and the zero left behind ends the path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (odd + "/socket").copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::mknod((odd + "/zero.txt").c_str(), S_IFCHR | 0600, ::makedev(1, 5)); // where the test may make devices
    std::ofstream(odd + "/sparse.pdf").close();
    // Lengthens the empty file to 1,073,741,824 bytes, which read as zeros, so a search for the
    // PDF header would find nothing up to the very end.
    ASSERT_EQ(::truncate((odd + "/sparse.pdf").c_str(), off_t{1} << 30), 0); // no disk is used

    for (const bool digests : {false, true}) {
        // With digests the sparse file is read whole, as any regular file is.
        anchor->Inspection.ComputeMd5 = anchor->Inspection.ComputeCrc = digests;
        WithinWatchdog([&] {
            const TreeNode* root = InspectTree();
            ASSERT_NE(root, nullptr) << digests;
            const TreeNode* folder = FindChild(*root, "odd");
            ASSERT_NE(folder, nullptr);
            const TreeNode* sparse = FindChild(*folder, "sparse.pdf");
            ASSERT_NE(sparse, nullptr);
            EXPECT_FALSE(sparse->GetAttributes()->Has(PDF_TITLE));
            // md5sum's and zlib's digests of 1 GiB of zeros
            EXPECT_EQ(RawText(*sparse, MD5_HASH_VALUE), digests ? "cd573cfaace07e7949bc0c46028904ff" : "");
            EXPECT_EQ(RawText(*sparse, CRC_32), digests ? "5b64c2b0" : "");
            EXPECT_NE(FindChild(*folder, "pipe.pdf"), nullptr);
        });
        EXPECT_TRUE(LastInspectionSucceeded) << digests;
        anchor->PendingResult.Reset();
    }
    ::close(listener);
}

namespace {

// Clicks Stop at the first beat of a walk and counts the beats after it.
ScriptedUserInterface* stopper = nullptr;
// Minus one means that no beat has come yet. The first beat clicks Stop and brings the count to 0,
// and each later one adds 1, so 0 after a walk says that the reading ended without another beat.
int beatsAfterStop = -1;
void PressStopAtFirstBeat()
{
    if (beatsAfterStop < 0)
        stopper->PressStop();
    ++beatsAfterStop;
}

} // namespace

// A large file with the PDF header and no cross-reference table is scanned whole by the PDF
// reader's recovery, which beats as it reads: a Stop clicked then ends the read at its next beat,
// and the walk right after that file, as a Stop between folders does.
TEST_F(FolderInspectionTest, AStopDuringALargeDamagedPdfEndsTheWalkAtOnce)
{
    const std::string damaged = tree + "/sub/damaged.pdf";
    // The unnamed stream is closed at the end of this statement, so the nine bytes of the header
    // are written before the file is lengthened; zeros follow them.
    std::ofstream(damaged) << "%PDF-1.4\n";
    ASSERT_EQ(::truncate(damaged.c_str(), off_t{1} << 30), 0); // no disk is used
    // Both variables outlive a test, so they are set anew before the beat function that uses them
    // is installed.
    stopper = &ui;
    beatsAfterStop = -1;
    const platform::box::BeatFunction previous = platform::box::InstallBeatFunction(&PressStopAtFirstBeat);
    WithinWatchdog([&] { EXPECT_EQ(InspectTree(), nullptr); });
    platform::box::InstallBeatFunction(previous);
    EXPECT_FALSE(LastInspectionSucceeded);
    EXPECT_EQ(beatsAfterStop, 0) << "the read went on after the Stop";
    EXPECT_EQ(Summary(), "Current inspection has been aborted. \r\nAll data inspected so far will be lost.");
    // The broken-off read has to end as a Stop and must not be shown to the user as a damaged
    // file.
    for (const std::string& text : ui.TextsOf("box"))
        EXPECT_EQ(text.find("invalid PDF"), std::string::npos) << text;
    EXPECT_EQ(counter.OpenBoxes(), 0);
}

namespace {

// A gigabyte of zeros: a huge file's content.
class Zeros final : public platform::fs::ByteSource {
public:
    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        // Gives as much as fits or as is left, whichever is less. With a buffer of 65,536 bytes
        // the gigabyte takes 16,384 reads, and the next one returns 0, the end of the content.
        const std::size_t n = std::min(into.size(), left_);
        std::fill_n(into.begin(), n, std::byte{0});
        left_ -= n;
        return n;
    }

private:
    std::size_t left_ = std::size_t{1} << 30;
};

// Another source whose first read calls `first` before it reads.
class AtFirstRead final : public platform::fs::ByteSource {
public:
    AtFirstRead(std::unique_ptr<platform::fs::ByteSource> inner, std::function<void()> first)
        : inner_(std::move(inner)), first_(std::move(first))
    {}
    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        // The function is taken out of the field before it is called, so it runs once only and
        // later reads go straight to the inner source.
        if (first_)
            std::exchange(first_, nullptr)();
        return inner_->Read(into);
    }

private:
    std::unique_ptr<platform::fs::ByteSource> inner_;
    std::function<void()> first_;
};

class HugeFileOpener {
public:
    // Replaces the program's opener for reading. The huge file yields zeros and notes which thread
    // reads it; other files yield their real content, but with walkWaits set, the walk's first
    // read of each waits until the huge file has been begun. It must be made on the thread that
    // walks, whose id it keeps.
    explicit HugeFileOpener(bool walkWaits)
        : walk_(std::this_thread::get_id()),
          previous_(platform::fs::ReplaceReadOpener([this, walkWaits](const std::string& path) {
              if (path.ends_with("/huge.bin"))
                  return std::unique_ptr<platform::fs::ByteSource>(
                      std::make_unique<AtFirstRead>(std::make_unique<Zeros>(), [this] { Began(); }));
              auto whole = std::make_unique<testsupport::WholeFileSource>(path);
              // Helpers get the plain source: one that waited here might be the very one that
              // should go on to the huge file.
              if (!walkWaits || std::this_thread::get_id() != walk_)
                  return std::unique_ptr<platform::fs::ByteSource>(std::move(whole));
              return std::unique_ptr<platform::fs::ByteSource>(
                  std::make_unique<AtFirstRead>(std::move(whole), [this] { WaitForHelper(); }));
          }))
    {}
    // The installed opener points at this object, which is why it cannot be copied and why the
    // former opener goes back before the fields are destroyed.
    ~HugeFileOpener() { platform::fs::ReplaceReadOpener(std::move(previous_)); }
    HugeFileOpener(const HugeFileOpener&) = delete;
    HugeFileOpener& operator=(const HugeFileOpener&) = delete;

    bool ReadByHelper() const
    {
        // A helper may have set the reader on its own thread, hence the lock. If nobody has read
        // the huge file, the answer is false.
        const std::lock_guard hold(lock_);
        return reader_ && *reader_ != walk_;
    }

private:
    void Began()
    {
        {
            // The inner block gives the lock up before the notification, so the woken walk need
            // not wait for it again.
            const std::lock_guard hold(lock_);
            reader_ = std::this_thread::get_id();
        }
        began_.notify_all();
    }
    // At a read, not in the opener: the helper's open of the huge file would wait for the opener.
    void WaitForHelper()
    {
        std::unique_lock hold(lock_);
        // The condition also covers a reading that began before this wait. After five seconds
        // without one the walk goes on regardless and may read the huge file itself; the test then
        // tries another run.
        began_.wait_for(hold, std::chrono::seconds(5), [this] { return reader_.has_value(); });
    }

    std::thread::id walk_;
    mutable std::mutex lock_;
    std::condition_variable began_;
    std::optional<std::thread::id> reader_;
    // Declared last and so initialised last: the opener goes in only after the lock and the reader
    // field it works with exist.
    platform::fs::ReadOpener previous_;
};

} // namespace

// With digests on a file is read whole, by the walk or by a helper it waits for; either beats, so
// a Stop clicked during a huge file's reading is seen, ends that reading at its next block and the
// walk right after it. Which one reads it is a race: the helpers' case is run until a helper did.
TEST_F(FolderInspectionTest, AStopDuringALargeFilesDigestsEndsTheWalkAtOnce)
{
    const std::string only = temp.File("OnlyHuge");
    stdfs::create_directories(only);
    std::ofstream(only + "/huge.bin").close();
    // The huge file is empty on disk and gets its gigabyte from the replaced opener. This small
    // one gives the walk something to read, and so a place to wait, while a helper takes the huge
    // one.
    std::ofstream(only + "/zz-before.txt") << "read before the huge file";
    anchor->Inspection.CurrentFolder = only;
    anchor->Inspection.ComputeMd5 = anchor->Inspection.ComputeCrc = true;
    // WalkReadAheadThreads gives access to the setting itself, so the number found here is kept
    // and written back at the end.
    const unsigned helpers = WalkReadAheadThreads();
    const auto stopMidFile = [&](unsigned threads) {
        WalkReadAheadThreads() = threads;
        // With 0 threads there is no helper to wait for, and waiting would only cost the walk its
        // five seconds, so it is switched on only with helpers.
        const HugeFileOpener opener(threads != 0);
        stopper = &ui;
        beatsAfterStop = -1;
        const platform::box::BeatFunction previous = platform::box::InstallBeatFunction(&PressStopAtFirstBeat);
        WithinWatchdog([&] { EXPECT_EQ(InspectTree(), nullptr) << threads; });
        platform::box::InstallBeatFunction(previous);
        EXPECT_FALSE(LastInspectionSucceeded) << threads;
        // A beat comes after each block read and every 20 ms of waiting: the whole file would be
        // thousands of beats, a second of waiting fifty.
        EXPECT_GE(beatsAfterStop, 0) << threads;
        EXPECT_LE(beatsAfterStop, 5) << threads;
        EXPECT_EQ(Summary(), "Current inspection has been aborted. \r\nAll data inspected so far will be lost.");
        // Summary takes the last box shown. Without this, a later run that showed no notice would
        // pass on the one from the run before.
        ui.Clear();
        return opener.ReadByHelper();
    };
    EXPECT_FALSE(stopMidFile(0));
    bool byHelper = false;
    // Ends at the first run in which a helper read the huge file, at the first failure, or after
    // 20 tries. One helper is used even where the setting was 0.
    for (int run = 0; run < 20 && !byHelper && !HasFailure(); ++run)
        byHelper = stopMidFile(std::max(helpers, 1u));
    // An EXPECT, so that the number of threads is put back below even if this fails.
    EXPECT_TRUE(byHelper) << "no helper read the huge file";
    WalkReadAheadThreads() = helpers;
}
