// Dialog 214 driven through its controls, and the filters it makes applied by the folder
// inspection with its prompts answered by script, judged by find on a nested tree.
#include "QtTestApp.h"

#include "ResourceIds.h"
#include "inspection/FolderInspection.h"
#include "inspection/InspectionPrompts.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/filter/FilterFileChooser.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/filter/dialogs/FilterDlgProc.h"
#include "settings/Anchor.h"
#include "support/RunTool.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryAnchorTest.h"
#include "operations/ScriptedChooser.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace stdfs = std::filesystem;

namespace {

// Answers the filter question from a script and notes when it was asked.
class ScriptedPrompts : public InspectionPrompts {
public:
    // Installing hands back the prompts in force before, which the destructor puts back; nested
    // instances must therefore go in the reverse order of their creation.
    ScriptedPrompts() : previous_(SetInspectionPrompts(this)) {}
    ~ScriptedPrompts() override { SetInspectionPrompts(previous_); }
    void AskComputeDigest(WindowHandle) override {}
    // Notes the state at the moment of the question, then gives the next scripted answer. With the
    // script used up it says yes, so {false} declines the first question and accepts the later
    // ones.
    bool AskApplyFilter(WindowHandle) override
    {
        asked.push_back({TheAnchor->PreFilter.PreInspectionMode, static_cast<bool>(TheAnchor->PendingResult)});
        const bool answer = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    }
    struct Asked {
        bool pre;
        // True when a PendingResult existed as the question came. This tells before from after
        // because Inspect resets the old result first.
        bool afterTheRun;
    };
    std::vector<Asked> asked;
    std::deque<bool> answers;

private:
    InspectionPrompts* previous_;
};

void Touch(const stdfs::path& path)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// TREE/ a.txt B.TXT c.dat sub/ d.txt e.doc sub/sx/ f.Txt other/ g.txt other/sy/ h.txt skip/
void MakeTree(const stdfs::path& root)
{
    // B.TXT and f.Txt make a case-insensitive match visible, and other/sy starts with s inside a
    // folder that does not.
    for (const char* file :
         {"a.txt", "B.TXT", "c.dat", "sub/d.txt", "sub/e.doc", "sub/sx/f.Txt", "other/g.txt", "other/sy/h.txt"})
        Touch(root / file);
    stdfs::create_directories(root / "skip");
}

// A set drops the order, in which find and the node tree may differ. Empty lines add no entry, so
// empty output gives an empty set.
std::set<std::string> Lines(const std::string& text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.insert(line);
    return lines;
}

// Walks the children depth first and files each node under its kind; a node of another kind is not
// recorded, but its children are still visited. The root is left out as a folder to match find's
// -mindepth 1. A missing location becomes "", which shows up as a difference in the comparison.
void Collect(const TreeNode& node, std::set<std::string>& files, std::set<std::string>& folders, bool root)
{
    std::array<char, 1024> buffer{};
    const char* location = node.GetPropertyText(FILE_LOCATION, buffer, false);
    const std::string path = location != nullptr ? location : "";
    if (node.GetKind() == NodeKind::Folder && !root)
        folders.insert(path);
    else if (node.GetKind() == NodeKind::Leaf)
        files.insert(path);
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
        Collect(*child, files, folders, false);
}

class InspectionFilterTest : public testsupport::TemporaryAnchorTest {
protected:
    InspectionFilterTest() : TemporaryAnchorTest("InspectionFilterLog-") {}

    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        MakeTree(tree);
        StartAnchor();
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        // The folder skip holds nothing but is in find's output, so blank folders have to be kept
        // for the folder sets to match.
        anchor->Inspection.IncludeBlankFolders = true;
    }

    // findText gives -1 for an unknown text, and setCurrentIndex(-1) would clear the choice; the
    // assertion stops before that, though it ends just this helper and not the test.
    static void Choose(QWidget* dialog, int comboId, const char* text)
    {
        auto* combo = Control<QComboBox>(dialog, comboId);
        const int index = combo->findText(QString::fromLatin1(text));
        ASSERT_GE(index, 0) << comboId << " offers no " << text;
        combo->setCurrentIndex(index);
    }

    // Field, operator and low value typed and added to the level (1 or 2).
    static void AddCondition(QWidget* dialog, int level, const char* field, const char* op, const char* low)
    {
        const bool first = level == 1;
        // The field goes first because the other controls follow it; picking Size, for one,
        // disables the typed low value.
        Choose(dialog, first ? IDC_IFILTER1_FIELD : IDC_IFILTER2_FIELD, field);
        Choose(dialog, first ? IDC_IFILTER1_OPERATOR : IDC_IFILTER2_OPERATOR, op);
        Control<QLineEdit>(dialog, first ? IDC_IFILTER1_LOW : IDC_IFILTER2_LOW)->setText(QString::fromLatin1(low));
        Control<QPushButton>(dialog, first ? IDC_IFILTER1_ADD : IDC_IFILTER2_ADD)->click();
    }

    // Dialog 214 in pre-inspection mode makes "File Name Ends With .txt" on files and, with
    // `folders`, a second level "File Name Starts With s" on folders; then Save and Ok.
    void MakePreInspectionFilter(bool folders)
    {
        // The mode flag decides which slot is filled: the holder is made for the post-inspection
        // filter, yet the result lands in filters.Pre. The flag is reset after the dialog, so the
        // inspection starts with it off.
        anchor->PreFilter.PreInspectionMode = true;
        PostInspectionFilterHolder holder(filters);
        WhenModal<InspectionFilterDialog>([&](InspectionFilterDialog* dialog) {
            auto* applyTo = Control<QComboBox>(dialog, IDC_IFILTER1_APPLY_TO);
            EXPECT_EQ(applyTo->count(), 2) << "only Files and Folders before an inspection";
            EXPECT_EQ(applyTo->currentText(), "Files");
            AddCondition(dialog, 1, "File Name", "Ends With", ".txt");
            if (folders) {
                Control<QCheckBox>(dialog, IDC_IFILTER_NEXT_LEVEL)->click();
                Control<QComboBox>(dialog, IDC_IFILTER2_APPLY_TO)->setCurrentIndex(1);
                AddCondition(dialog, 2, "File Name", "Starts With", "s");
            }
            // Save takes its path from the chooser, so the answer has to be there before the
            // click.
            chooser.answer = filterFile;
            Control<QPushButton>(dialog, IDC_IFILTER_SAVE)->click();
            Control<QPushButton>(dialog, IDC_IFILTER_OK)->click();
        });
        EXPECT_EQ(FilterDlgProc(nullptr, holder), 1);
        anchor->PreFilter.PreInspectionMode = false;
        ASSERT_TRUE(filters.Pre);
    }

    // Clears the sets, since Collect just adds to them, and drops the old result so that the
    // prompts can record whether a question came before or after this run. The FolderInspection
    // constructor does the inspecting.
    void Inspect()
    {
        files.clear();
        folders.clear();
        anchor->PendingResult.Reset();
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        ASSERT_TRUE(LastInspectionSucceeded);
        Collect(*anchor->PendingResult->GetRoot(), files, folders, true);
    }

    // The tree path is quoted, but the expression goes to the shell as written, so patterns and
    // parentheses in it must bring their own quoting. find prints paths that begin with the tree
    // path it was given, which is the form expected of Collect's locations.
    std::set<std::string> Find(const std::string& expression) const
    {
        return Lines(testsupport::RunTool("find " + testsupport::ShellQuote(tree) + " " + expression).output);
    }

    testsupport::ScriptedUserInterface ui;
    ScriptedChooser chooser;
    ScriptedPrompts prompts;
    std::string tree;
    InspectionFilters filters;
    std::string filterFile = temp.File("Work/pre.txt");
    std::set<std::string> files;
    std::set<std::string> folders;
};

TEST_F(InspectionFilterTest, APreInspectionFilterOnFilesKeepsExactlyTheTxtFilesOfEveryFolder)
{
    MakePreInspectionFilter(false);
    EXPECT_EQ(anchor->Folders.PreFilterFilePath, filterFile);
    Inspect();
    // Six files match: a.txt, B.TXT, sub/d.txt, sub/sx/f.Txt, other/g.txt and other/sy/h.txt.
    // -iname mirrors the filter's disregard of case.
    EXPECT_EQ(files, Find("-type f -iname '*.txt'"));
    EXPECT_EQ(folders, Find("-mindepth 1 -type d")) << "a Files level leaves every folder in";
    ASSERT_EQ(prompts.asked.size(), 1U);
    // MakePreInspectionFilter left the mode flag false, so true here means that the inspection
    // itself sets it for the question.
    EXPECT_TRUE(prompts.asked[0].pre);
    EXPECT_FALSE(prompts.asked[0].afterTheRun);
    EXPECT_FALSE(filters.Pre->IsModified()) << "applying clears the modified flag";
}

TEST_F(InspectionFilterTest, AFoldersLevelKeepsOnlyTheFoldersItAcceptsAndWhatTheyHold)
{
    MakePreInspectionFilter(true);
    Inspect();
    // Cuts every folder below the root whose name does not start with s, along with its contents;
    // the part after -o then tests what is left. The explicit -print in the callers matters:
    // without it find would print the cut folders too.
    const std::string refused = "\\( -mindepth 1 -type d ! -name 's*' -prune \\) -o ";
    EXPECT_EQ(folders, Find(refused + "-mindepth 1 -type d -print"));
    // Leaves a.txt, B.TXT, sub/d.txt and sub/sx/f.Txt: files directly in the root are not subject
    // to the Folders level, and the Files level still applies inside accepted folders.
    EXPECT_EQ(files, Find(refused + "-type f -iname '*.txt' -print"));
    EXPECT_TRUE(folders.count(tree + "/sub/sx"));
    // sy starts with s itself but lies in other, which is refused, so it goes with its parent.
    EXPECT_FALSE(folders.count(tree + "/other/sy"));
}

TEST_F(InspectionFilterTest, DecliningThePromptInspectsEverythingAndFreesThePath)
{
    MakePreInspectionFilter(true);
    prompts.answers = {false};
    Inspect();
    EXPECT_EQ(files, Find("-type f"));
    EXPECT_EQ(folders, Find("-mindepth 1 -type d"));
    EXPECT_FALSE(filters.Pre);
    EXPECT_FALSE(anchor->Folders.PreFilterFilePath);
}

TEST_F(InspectionFilterTest, ThePostInspectionPromptComesAfterTheRunAndDecliningDropsTheFilter)
{
    PostInspectionFilterHolder holder(filters);
    WhenModal<InspectionFilterDialog>([&](InspectionFilterDialog* dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_IFILTER1_APPLY_TO)->count(), 3);
        AddCondition(dialog, 1, "File Name", "Containing", "a");
        Control<QPushButton>(dialog, IDC_IFILTER_OK)->click();
    });
    ASSERT_EQ(FilterDlgProc(nullptr, holder), 1);
    ASSERT_TRUE(filters.Post);
    EXPECT_TRUE(filters.Post->IsModified());
    // This filter was not saved to a file, so a path is set by hand to see declining clear it.
    anchor->Folders.FilterFilePath = temp.File("Work/post.txt");

    Inspect();
    ASSERT_EQ(prompts.asked.size(), 1U);
    EXPECT_FALSE(prompts.asked[0].pre) << "the post-inspection texts";
    EXPECT_TRUE(prompts.asked[0].afterTheRun);
    // Containing "a" would keep just a.txt and c.dat, so finding all eight files shows that the
    // walk did not use this filter.
    EXPECT_EQ(files, Find("-type f")) << "the walk applies only the pre-inspection filter";
    EXPECT_FALSE(filters.Post->IsModified());

    prompts.answers = {false};
    Inspect();
    EXPECT_FALSE(filters.Post);
    EXPECT_FALSE(anchor->Folders.FilterFilePath);
    Inspect();
    EXPECT_EQ(prompts.asked.size(), 2U) << "no filter, no question";
}

TEST_F(InspectionFilterTest, TheSavedPreInspectionFilterLoadsIntoANewAnchorAndSavesToTheSameBytes)
{
    MakePreInspectionFilter(true);
    const std::string saved = testsupport::ReadFile(filterFile);
    ASSERT_FALSE(saved.empty());
    anchor->SaveSetupFile();
    // The result and the old Anchor are released before the new Anchor exists, so the path checked
    // below can only have come through the setup file.
    anchor->PendingResult.Reset();
    anchor.reset();
    anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", LogName());
    ASSERT_EQ(anchor->Folders.PreFilterFilePath, filterFile);
    anchor->PreFilter.PreInspectionMode = true;
    Filter loaded;
    // Load is given no path of its own: the settings carry the path and the mode, and the chooser
    // would still answer with the same file.
    ASSERT_TRUE(loaded.Load(nullptr, FilterFileSettings{anchor->Folders, anchor->PreFilter}));
    std::string refusal;
    const std::string again = temp.File("Work/again.txt");
    ASSERT_TRUE(loaded.SaveTo(again, refusal)) << refusal;
    EXPECT_EQ(testsupport::ReadFile(again), saved);
}

} // namespace

namespace {

TEST_F(InspectionFilterTest, TheDialogsControlsFollowTheFieldAndLoadAfterAnEditAsksToSave)
{
    // A file to load, with a condition of its own.
    chooser.answer = filterFile;
    {
        // The block ends the first holder before the second is made on the same filters.
        PostInspectionFilterHolder holder(filters);
        WhenModal<InspectionFilterDialog>([&](InspectionFilterDialog* dialog) {
            AddCondition(dialog, 1, "#Files", "Greater Than", "3");
            Control<QPushButton>(dialog, IDC_IFILTER_SAVE)->click();
            // The condition has been saved to the file by now, so after Cancel the file holds it
            // while filters.Post stays an empty filter.
            Control<QPushButton>(dialog, IDC_IFILTER_CANCEL)->click();
        });
        ASSERT_EQ(FilterDlgProc(nullptr, holder), 0);
        EXPECT_TRUE(filters.Post->IsEmpty()) << "Cancel keeps the holder's filter";
    }
    PostInspectionFilterHolder holder(filters);
    WhenModal<InspectionFilterDialog>([&](InspectionFilterDialog* dialog) {
        auto* low = Control<QLineEdit>(dialog, IDC_IFILTER1_LOW);
        auto* lowPicker = Control<QPushButton>(dialog, IDC_IFILTER1_LOW_PICKER);
        auto* list = Control<QListWidget>(dialog, IDC_IFILTER1_LIST);
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_IFILTER1_FIELD)->currentText(), "File Name");
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_IFILTER1_DELETE)->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_IFILTER2_ADD)->isEnabled());
        // Size: typed values off, the size picker behind "...".
        Choose(dialog, IDC_IFILTER1_FIELD, "Size");
        EXPECT_FALSE(low->isEnabled());
        Choose(dialog, IDC_IFILTER1_OPERATOR, "Greater Than");
        EXPECT_TRUE(lowPicker->isEnabled());
        EXPECT_FALSE(Control<QPushButton>(dialog, IDC_IFILTER1_HIGH_PICKER)->isEnabled());
        // The picker's script is registered first, because the click on "..." returns only after
        // the nested dialog has closed.
        WhenModalShows([](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), QString::number(IDD_INPUT_SIZE));
            Control<QLineEdit>(picker, IDC_SIZE_EDIT)->setText("10");
            Control<QPushButton>(picker, IDC_SIZE_OK)->click();
        });
        lowPicker->click();
        EXPECT_EQ(low->text(), "10 KB");
        Control<QPushButton>(dialog, IDC_IFILTER1_ADD)->click();
        ASSERT_EQ(list->count(), 1);
        // simplified() collapses runs of spaces, so padding between the columns does not matter.
        EXPECT_EQ(list->item(0)->text().simplified(), "Size Greater Than 10 KB");
        // Load after the edit: dialog 217, Ignore loads the file.
        WhenModalShows([](QWidget* prompt) {
            EXPECT_EQ(prompt->objectName(), QString::number(IDD_SAVE_FILTER));
            Control<QPushButton>(prompt, IDC_SAVE_FILTER_IGNORE)->click();
        });
        // chooser.answer still names the file saved in the first block, so its one line replaces
        // the unsaved Size line.
        Control<QPushButton>(dialog, IDC_IFILTER_LOAD)->click();
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text().simplified(), "#Files Greater Than 3");
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_IFILTER1_FIELD)->currentText(), "#Files") << "the first line is shown";
        EXPECT_EQ(low->text(), "3");
        // Deleting the last line resets the field controls.
        Control<QPushButton>(dialog, IDC_IFILTER1_DELETE)->click();
        EXPECT_EQ(list->count(), 0);
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_IFILTER1_FIELD)->currentText(), "File Name");
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_IFILTER1_ANY)->isChecked());
        // Ok with an empty list clears filters.Post altogether, whereas Cancel above left an empty
        // filter in place.
        Control<QPushButton>(dialog, IDC_IFILTER_OK)->click();
    });
    ASSERT_EQ(FilterDlgProc(nullptr, holder), 1);
    EXPECT_FALSE(filters.Post) << "Ok with no level leaves no filter";
}

} // namespace
