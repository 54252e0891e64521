// Filter and search results on real files, judged by find(1) on the same tree: sizes set with
// truncate, times with touch -d.
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/filter/FilterCommand.h"
#include "operations/filter/FilterDialogLogic.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace Op = ConditionOperator;
namespace {

// The temporary paths hold no quote, so single quotes keep them whole.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Runs a shell command and gives its standard output.
std::string Output(const std::string& command, const std::string& scratch)
{
    // The output goes through a file because std::system returns only a status. The scratch path
    // must lie outside the tree being listed, or the file would turn up in find's own answer.
    const int status = std::system((command + " > " + Quoted(scratch)).c_str());
    EXPECT_EQ(status, 0) << command;
    return testsupport::ReadFile(scratch);
}

// Sorting is needed because find promises no order. Empty lines are dropped, as %P prints nothing
// for the starting folder itself.
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Paths of the leaves below the node, relative to it.
void LeafPaths(const TreeNode& node, const std::string& prefix, std::vector<std::string>& paths)
{
    // The walk starts with the children, so the top folder's name is not part of the paths, just
    // as with find's %P. Folders add only their prefix, and an empty one leaves no trace in the
    // list.
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        const std::string path = prefix + std::string(child->GetName());
        if (child->IsLeaf())
            paths.push_back(path);
        else
            LeafPaths(*child, path + "/", paths);
    }
}

class FindComparisonTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree7");
        // The sizes sit on both sides of the limits used below: 1023 and 1024 around 1 KB, 2097152
        // and 2097153 around 2 MB. The endings .txt and .TXT check that case is ignored.
        const std::pair<const char*, const char*> sizes[] = {
            {"a.txt", "500"},          {"b7.log", "1500"},       {"sub7/c.TXT", "3000000"}, {"sub7/d7.bin", "2097152"},
            {"sub7/e.bin", "2097153"}, {"deep/x/f.txt", "1024"}, {"deep/x/g7.txt", "1023"}, {"deep/h.doc", "0"},
        };
        const char* times[] = {"2020-01-01 12:00", "2021-06-01 12:00", "2021-01-01 12:00", "2021-01-02 12:00"};
        // With set -e the script stops at the first failing command and returns its status, so the
        // assertion below covers every step.
        std::string script = "set -e; cd " + Quoted(temp.Path()) + "; mkdir -p Tree7/sub7 Tree7/deep/x Tree7/empty7";
        int i = 0;
        for (const auto& [file, size] : sizes) {
            script += "; truncate -s " + std::string(size) + " Tree7/" + file;
            // The time is set after the size, because truncate changes the modification time. Four
            // times are dealt out in turn to eight files: a.txt and sub7/e.bin get the first,
            // b7.log and deep/x/f.txt the second.
            script += "; touch -d '" + std::string(times[i++ % 4]) + "' Tree7/" + file;
        }
        ASSERT_EQ(std::system(script.c_str()), 0);
        // The process id in the log name keeps test processes that run side by side from sharing
        // one log.
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "FindLog-" + std::to_string(::getpid()) + ".txt");
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        // The constructor runs the inspection and leaves its result in the anchor, so folder and
        // traversal mode have to be set before this line.
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        ASSERT_TRUE(anchor->PendingResult);
        // Root and catalogue are borrowed from the pending result and are valid only until the
        // anchor is dropped in TearDown.
        root = anchor->PendingResult->GetRoot();
        catalogue = root->GetAttributes()->GetTemplate();
    }

    void TearDown() override { testsupport::DropTemporaryAnchor(anchor); }

    // The doubled backslash reaches find as a backslash and an n, which its -printf turns into a
    // line break. The found file lies beside Tree7, not inside it.
    std::vector<std::string> Find(const std::string& tests, const char* print = "%P\\n") const
    {
        return SortedLines(
            Output("find " + Quoted(tree) + " " + tests + " -printf '" + print + "'", temp.File("found")));
    }

    // Builds a row as the dialog would hold it, with the field's id taken from the catalogue of
    // the inspected tree.
    ConditionRow Row(const char* field, int32_t code, const char* low, const char* high = "") const
    {
        const AttributeTemplateNode* node = catalogue->FindByDisplayName(field);
        return {field, node->GetDefinition().GetId(), "", low, high, code};
    }

    std::vector<std::string> Filtered(const FilterDialogRows& rows)
    {
        DocumentFilterSlot slot(nullptr, [](Filter*) {});
        // The callback stands in for the dialog: it turns the rows into conditions, expects no
        // complaint and returns 1 to confirm.
        const OwnedTree copy = RunDocumentFilter(root, catalogue, &slot, nullptr,
                                                 [&](Filter& filter, AttributeTemplate& names, WindowHandle) {
                                                     EXPECT_TRUE(ApplyFilterRows(rows, names, filter).empty());
                                                     return 1;
                                                 });
        std::vector<std::string> paths;
        // A null result gives an empty list, which would equal an empty answer from find. The last
        // check of the filter test rules that out for its case.
        if (copy)
            LeafPaths(*copy.Get(), "", paths);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // touch and find read a date without a zone as local time, so a fixed zone keeps the day
    // limits the same on every machine.
    testsupport::ScopedTimeZone zone{"UTC"};
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    std::string tree;
    TreeNode* root = nullptr;
    AttributeTemplate* catalogue = nullptr;
};

TEST_F(FindComparisonTest, FilteredResultsHoldWhatFindSelects)
{
    // In find, + means more and - means less, so the pair selects 1024 to 2097152 bytes with both
    // ends included, as Between does. That admits b7.log, sub7/d7.bin and deep/x/f.txt.
    const std::string size = "-size +1023c -size -2097153c";
    // A date without a time stands for the whole day, so GreaterThan begins after its last second.
    // The files from noon on 2021-01-01 are left out and those from noon on 2021-01-02 are in.
    const std::string newer = "-newermt '2021-01-01 23:59:59'";
    const std::string name = "-iname '*.txt'";
    const ConditionRow sizeRow = Row("Size", Op::Between, "1 KB", "2 MB");
    const ConditionRow dateRow = Row("Last Modified", Op::GreaterThan, "2021/01/01");
    const ConditionRow nameRow = Row("File Name", Op::EndsWith, ".txt");

    FilterDialogRows any;
    any.Level1 = {sizeRow, nameRow};
    EXPECT_EQ(Filtered(any), Find("-type f \\( " + size + " -o " + name + " \\)"));
    FilterDialogRows all = any;
    // Of the three files in the size range only deep/x/f.txt also ends in .txt.
    all.Level1Any = false;
    EXPECT_EQ(Filtered(all), Find("-type f " + size + " " + name));
    FilterDialogRows orLevels;
    orLevels.Level1 = {sizeRow};
    orLevels.AddNextLevel = true;
    orLevels.Level2 = {dateRow};
    // Or adds deep/h.doc, which is empty but new enough. The brackets are needed because find
    // binds -o more loosely than the tests written side by side.
    EXPECT_EQ(Filtered(orLevels), Find("-type f \\( " + size + " -o " + newer + " \\)"));
    FilterDialogRows andLevels = orLevels;
    andLevels.CombinationOr = false;
    EXPECT_EQ(Filtered(andLevels), Find("-type f " + size + " " + newer));
    // All three files in the size range are also newer than the limit, so this result cannot be
    // empty.
    EXPECT_FALSE(Filtered(andLevels).empty());
}

TEST_F(FindComparisonTest, NameSearchFindsWhatFindFindsFoldersAndRootIncluded)
{
    // Unlike the document filter, the search tests folders and the root as well and returns the
    // matches as one flat list under a new top node.
    const OwnedTree found = RunSearch(
        root, catalogue, KindSettings{}, nullptr, [&](Filter& filter, AttributeTemplate& names, WindowHandle) {
            EXPECT_FALSE(ApplySearchRows({Row("File Name", Op::Containing, "7")}, names, filter).has_value());
            return 1;
        });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), "Search Results");
    std::vector<std::string> names;
    for (const TreeNode* child = found->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        EXPECT_TRUE(child->HasNoChildren());
        names.emplace_back(child->GetName());
    }
    // find gives no useful order, so a sorted copy is compared with it, while the original order
    // is checked on its own below. By plain byte order Tree7 would come first.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Find("-iname '*7*'", "%f\\n"));
    // Folders first, then files, each by name without case.
    EXPECT_EQ(names, (std::vector<std::string>{"empty7", "sub7", "Tree7", "b7.log", "d7.bin", "g7.txt"}));
}

} // namespace
