// Grouping a result of real files: sizes set with truncate, times with touch -d, each interval
// folder judged by find(1) on the same tree.
#include "inspection/FolderInspection.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/Grouping.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// Builds a real directory tree through the shell, inspects it into a result, groups that result's
// leaves by size, type or date, and compares the folders and leaf order with fixed lists or with
// what find(1) selects. The fixture repeats the inspection before each test and keeps the source
// root and the catalogue beside the result. Tests fill the group boxes and pass them through
// Group, which turns boxes into levels and levels into a new tree. That tree is made of clones, so
// a test can compare the source afterwards or release it.
std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Takes the direct children alone, in the order of their links, so comparing the list checks both
// membership and sorting.
std::vector<std::string> Names(const TreeNode& folder)
{
    std::vector<std::string> names;
    for (const TreeNode* child = folder.GetFirstChild(); child != nullptr; child = child->GetNext())
        names.emplace_back(child->GetName());
    return names;
}

// The match is exact, case included, and the first of equal names wins. Null means no such child,
// and some tests use the answer without checking it.
const TreeNode* Child(const TreeNode& folder, std::string_view name)
{
    for (const TreeNode* child = folder.GetFirstChild(); child != nullptr; child = child->GetNext())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

// Depth first and without folder names. The names are appended to what the vector already holds,
// so callers start with an empty one.
void LeafNames(const TreeNode& node, std::vector<std::string>& names)
{
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (child->IsLeaf())
            names.emplace_back(child->GetName());
        else
            LeafNames(*child, names);
    }
}

class GroupingTest : public testing::Test {
protected:
    // Runs in a fixed order: files first, then the anchor that points at them, then the
    // inspection, then the pointers into its result.
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        // The sizes sit on the edges of the 1024-byte intervals: 0, 500 and 1023 fall in the
        // first, 1024, 1500 and 2047 in the second, 3000 in the third and 4096 in the fifth. The
        // fourth, 3072 to 4095, stays empty. Three files are of January 2020 and two of January
        // 2021, so a month alone does not tell them apart.
        const std::tuple<const char*, const char*, const char*> files[] = {
            {"a.txt", "500", "2020-01-15 12:00"},       {"b.log", "1500", "2020-03-01 12:00"},
            {"sub/c.TXT", "3000", "2021-01-20 12:00"},  {"sub/d.bin", "1024", "2021-02-01 12:00"},
            {"sub/e.bin", "1023", "2020-01-02 12:00"},  {"deep/x/noext", "0", "2021-01-05 12:00"},
            {"deep/a.txt", "2047", "2020-03-09 12:00"}, {"deep/x/Z.txt", "4096", "2020-01-31 12:00"},
        };
        // With set -e the first failing command ends the script with a non-zero status, which the
        // assertion on system() below picks up.
        std::string script = "set -e; cd " + Quoted(temp.Path()) + "; mkdir -p Tree/sub Tree/deep/x";
        for (const auto& [file, size, time] : files) {
            script += "; truncate -s " + std::string(size) + " Tree/" + file;
            // touch has to follow truncate, because creating or resizing the file sets its
            // modification time to now.
            script += "; touch -d '" + std::string(time) + "' Tree/" + file;
        }
        ASSERT_EQ(std::system(script.c_str()), 0);
        // The process id keeps the logs of test processes running side by side apart.
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "GroupLog-" + std::to_string(::getpid()) + ".txt");
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        // Constructing the inspection does the whole run: the result is expected in PendingResult
        // straight afterwards, with no further call.
        FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        ASSERT_TRUE(anchor->PendingResult);
        // Ownership moves from the anchor to the fixture, so the nodes live until result is reset
        // and no longer depend on PendingResult.
        result.Reset(anchor->PendingResult.Release());
        root = result->GetRoot();
        catalogue = root->GetAttributes()->GetTemplate();
    }

    void TearDown() override
    {
        // A copy is needed, since the path is a member of the anchor that is destroyed before the
        // log is removed.
        const std::string log = anchor->Folders.ExceptionLogPath;
        result.Reset();
        anchor.reset();
        std::filesystem::remove(log);
    }

    // Gives base names, not paths, because of %f, so two files called a.txt in different folders
    // appear as two equal entries. No match gives an empty list.
    std::vector<std::string> Find(const std::string& tests) const
    {
        const std::string out = temp.File("found");
        // A failing find is reported without ending the test, and the comparison that follows then
        // runs on whatever was written.
        EXPECT_EQ(
            std::system(("find " + Quoted(tree) + " -type f " + tests + " -printf '%f\\n' > " + Quoted(out)).c_str()),
            0);
        std::vector<std::string> lines;
        std::istringstream in(testsupport::ReadFile(out));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // find lists in directory order, which is not fixed. The caller sorts its names with the
        // same byte order, so the two lists can be compared directly.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // An empty name lets the root be named after the levels, as in "Size(+)Type(-)". The levels
    // are needed only during the call and are freed on return, while the tree lives on with the
    // caller.
    OwnedTree Group(const GroupBoxes& boxes, std::string_view name = "")
    {
        auto grouping = BuildGroupLevels(catalogue, boxes, name);
        return GroupLeaves(root, catalogue, KindSettings{}, *grouping, GroupTrims{});
    }

    // Declared first, so the zone is in force before SetUp runs touch and the inspection, and is
    // given back after the other members are gone.
    testsupport::ScopedTimeZone zone{"UTC"};
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    OwnedPtr<InspectionResult> result;
    std::string tree;
    // Not owned: it points into result and must not be used after result.Reset().
    TreeNode* root = nullptr;
    AttributeTemplate* catalogue = nullptr;
};

// Makes a refinement for FILE_SIZE alone. Size counts units, so 1 with BucketSubType::KB gives
// steps of 1024 bytes.
BucketSpec SizeInterval(double size, int32_t unit)
{
    BucketSpec spec;
    spec.Type = PropertyType::Int64;
    spec.PropertyId = FILE_SIZE;
    spec.Size = size;
    spec.SubType = unit;
    return spec;
}

TEST_F(GroupingTest, SizeIntervalsHoldWhatFindSelectsThenTypesDescend)
{
    GroupBoxes boxes;
    // The flag in the middle is the direction: false ascends and shows as (+) in the root's name,
    // true descends and shows as (-).
    boxes[0] = {FILE_SIZE, false, SizeInterval(1, BucketSubType::KB)};
    boxes[1] = {FILE_TYPE, true, std::nullopt};
    const OwnedTree grouped = Group(boxes);
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->GetName(), "Size(+)Type(-)");
    // No folder is made for the empty fourth interval. The eight-digit padding lets the labels
    // sort by text in the same order as by number.
    EXPECT_EQ(
        Names(*grouped.Get()),
        (std::vector<std::string>{"Up to 00000001 KB", "Up to 00000002 KB", "Up to 00000003 KB", "Up to 00000005 KB"}));
    for (int kb : {1, 2, 3, 5}) {
        char label[32];
        std::snprintf(label, sizeof label, "Up to %08d KB", kb);
        const TreeNode* folder = Child(*grouped.Get(), label);
        ASSERT_NE(folder, nullptr) << label;
        std::vector<std::string> names;
        LeafNames(*folder, names);
        std::sort(names.begin(), names.end());
        // "Up to N KB" holds sizes from (N-1)*1024 up to but not including N*1024. find's + and -
        // are strict, hence low - 1: for 2 the tests are "-size +1023c -size -2048c", which select
        // 1024 to 2047. For 1 the lower test is dropped, as it would ask for more than -1.
        const int low = (kb - 1) * 1024;
        const std::string tests = (low == 0 ? std::string() : "-size +" + std::to_string(low - 1) + "c ") + "-size -"
            + std::to_string(kb * 1024) + "c";
        EXPECT_EQ(names, Find(tests)) << label;
    }
    // Types descend within an interval; the file without a type is in the missing-value folder.
    const TreeNode* first = Child(*grouped.Get(), "Up to 00000001 KB");
    // The three are a.txt of 500, e.bin of 1023 and noext of 0 bytes. Descending puts the
    // missing-value folder last; ascending puts it first.
    EXPECT_EQ(Names(*first), (std::vector<std::string>{"txt", "bin", "!No 'Type'"}));
    // Leaves by name, equal names in walk order.
    const TreeNode* second = Child(*grouped.Get(), "Up to 00000002 KB");
    // This is deep/a.txt of 2047 bytes; the a.txt of 500 is in the first interval.
    EXPECT_EQ(Names(*Child(*second, "txt")), (std::vector<std::string>{"a.txt"}));
}

TEST_F(GroupingTest, YearThenMonthFromOneBoxAndTheSameMonthOfTwoYears)
{
    BucketSpec dates;
    dates.Type = PropertyType::Date;
    dates.PropertyId = FILE_MODIFY_DATE;
    // Two entries make two nested levels out of a single box, the year outside and the month
    // inside.
    dates.DateLevels = {BucketSubType::Year, BucketSubType::Month};
    GroupBoxes boxes;
    boxes[0] = {FILE_MODIFY_DATE, false, dates};
    boxes[1] = {FILE_MODIFY_DATE, true,
                BucketSpec{PropertyType::Date, FILE_MODIFY_DATE, 0, BucketSubType::Month, {}, {BucketSubType::Month}}};
    // The blanks around the given name are trimmed, and it replaces the name made from the levels.
    const OwnedTree grouped = Group(boxes, "  By Date  ");
    EXPECT_EQ(grouped->GetName(), "By Date");
    EXPECT_EQ(Names(*grouped.Get()), (std::vector<std::string>{"2020", "2021"}));
    const TreeNode* year = Child(*grouped.Get(), "2020");
    // The number leads the label so that text order is calendar order; by letters alone Apr would
    // come before Jan.
    EXPECT_EQ(Names(*year), (std::vector<std::string>{"01::Jan", "03::Mar"}));
    const TreeNode* january = Child(*year, "01::Jan");
    // The second box asks for the month again, so each month folder holds one folder of the same
    // name.
    EXPECT_EQ(Names(*january), (std::vector<std::string>{"01::Jan"}));
    // c.TXT and noext are of January 2021 and stay under that year. Z.txt comes last because case
    // is ignored; byte order would put it first.
    EXPECT_EQ(Names(*Child(*january, "01::Jan")), (std::vector<std::string>{"a.txt", "e.bin", "Z.txt"}));
}

TEST_F(GroupingTest, FlaggedLeavesAreLeftOutAndTheSourceStaysAsItWas)
{
    const TreeNode* sub = Child(*root, "sub");
    ASSERT_NE(sub, nullptr);
    // The fixture owns the tree and may change it; the const comes only from Child's return type.
    const_cast<TreeNode*>(Child(*sub, "d.bin"))->SetFlag(1);
    std::vector<std::string> before;
    // LeafNames does not look at flags, so d.bin still counts here: eight names before, seven in
    // the grouped tree.
    LeafNames(*root, before);
    GroupBoxes boxes;
    boxes[0] = {FILE_TYPE, false, std::nullopt};
    OwnedTree grouped = Group(boxes);
    std::vector<std::string> names;
    LeafNames(*grouped.Get(), names);
    EXPECT_EQ(names.size(), before.size() - 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "d.bin"), 0);
    std::vector<std::string> after;
    LeafNames(*root, after);
    // Equal lists mean the same leaves in the same walk order, so grouping moved no node out of
    // the source.
    EXPECT_EQ(after, before);
    // c.TXT gets no folder of its own: types that differ only in case share one.
    EXPECT_EQ(Names(*grouped.Get()), (std::vector<std::string>{"!No 'Type'", "bin", "log", "txt"}));

    // The clones share the attribute objects: the source may go first.
    result.Reset();
    // root dangles from here on, so the loop reads nothing but the grouped tree, two levels deep:
    // type folders, then leaves.
    std::vector<std::string> types;
    for (const TreeNode* folder = grouped->GetFirstChild(); folder; folder = folder->GetNext())
        for (const TreeNode* leaf = folder->GetFirstChild(); leaf; leaf = leaf->GetNext())
            types.emplace_back(leaf->GetAttributes()->GetTextValue(FILE_TYPE));
    EXPECT_EQ(types.size(), names.size());
}

// What the leaves of one folder are ordered by: a leaf without a name first, then names without
// regard to case, equal names in walk order; and every back link and last child set.
TEST_F(GroupingTest, LeavesByNameEqualNamesInWalkOrderTheNamelessFirst)
{
    TreeNode* sub = const_cast<TreeNode*>(Child(*root, "sub"));
    ASSERT_NE(sub, nullptr);
    OwnedPtr<FATFile> unnamed =
        CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue, testsupport::AnchorKindSettings());
    // The type puts the record into the "txt" folder beside the named files, while FILE_NAME is
    // left unset.
    ASSERT_TRUE(unnamed->SetPropertyFromText(FILE_TYPE, "txt"));
    const int64_t none = 0;
    const int64_t seven = 7;
    // The value is passed by address, so it needs a variable of the attribute's own width, here 64
    // bits.
    ASSERT_TRUE(unnamed->SetAttribute(FILE_SIZE, &none, true));
    // Release gives the node over to the source tree, which the fixture's result owns.
    sub->AddChild(CreateTreeNode(NodeKind::Leaf, std::move(unnamed)).Release());
    OwnedPtr<FATFile> upper =
        CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue, testsupport::AnchorKindSettings());
    // Equal to a.txt but for case, so only the walk order can settle its place; size 7 tells it
    // apart.
    ASSERT_TRUE(upper->SetPropertyFromText(FILE_NAME, "A.TXT"));
    ASSERT_TRUE(upper->SetPropertyFromText(FILE_TYPE, "txt"));
    ASSERT_TRUE(upper->SetAttribute(FILE_SIZE, &seven, true));
    sub->AddChild(CreateTreeNode(NodeKind::Leaf, std::move(upper)).Release());

    GroupBoxes boxes;
    boxes[0] = {FILE_TYPE, false, std::nullopt};
    const OwnedTree grouped = Group(boxes);
    const TreeNode* txt = Child(*grouped.Get(), "txt");
    ASSERT_NE(txt, nullptr);
    std::vector<std::string> order;
    const TreeNode* previous = nullptr;
    for (const TreeNode* leaf = txt->GetFirstChild(); leaf; leaf = leaf->GetNext()) {
        EXPECT_EQ(leaf->GetPrevious(), previous);
        EXPECT_EQ(leaf->GetParent(), txt);
        // The size separates leaves of equal name, and the nameless leaf reads "/0".
        order.push_back(std::string(leaf->GetName()) + "/" + leaf->GetAttributes()->GetValue(FILE_SIZE)->GetText());
        previous = leaf;
    }
    // After the loop previous is the last leaf reached, or null for an empty folder.
    EXPECT_EQ(txt->GetLastChild(), previous);
    // Walk order: deep/a.txt, sub/A.TXT, a.txt of the root.
    EXPECT_EQ(order,
              (std::vector<std::string>{"/0", "a.txt/2047", "A.TXT/7", "a.txt/500", "c.TXT/3000", "Z.txt/4096"}));
}

TEST_F(GroupingTest, RefusedLevelsLeaveLeavesUnderTheRootByName)
{
    GroupBoxes boxes;
    // A 64-bit refinement of anything but the size makes no level.
    boxes[0] = {FILE_TYPE, false, SizeInterval(1, BucketSubType::KB)};
    const OwnedTree grouped = Group(boxes);
    // With the one level refused there is nothing to build a name from, so it stays empty.
    EXPECT_EQ(grouped->GetName(), "");
    EXPECT_EQ(Names(*grouped.Get()),
              (std::vector<std::string>{"a.txt", "a.txt", "b.log", "c.TXT", "d.bin", "e.bin", "noext", "Z.txt"}));
    // The clones must point at the new root and not at the folders they were copied from.
    for (const TreeNode* leaf = grouped->GetFirstChild(); leaf; leaf = leaf->GetNext())
        EXPECT_EQ(leaf->GetParent(), grouped.Get());
}

TEST_F(GroupingTest, CommandChecksTheBoxesAndReports)
{
    GroupBoxes boxes;
    EXPECT_EQ(CheckGroupBoxes(boxes), "The group specification is not valid. First group must be selected.");
    boxes[0].PropertyId = FILE_TYPE;
    // Box 1 is still empty between two filled ones, which is the gap the second message is about.
    boxes[2].PropertyId = FILE_SIZE;
    EXPECT_EQ(CheckGroupBoxes(boxes),
              "The group specification is not valid. Make sure that the group by boxes are sequentially filled up.");
    boxes[1].PropertyId = FILE_TYPE;
    // The same property in two boxes is accepted; only the gap mattered. No value means the boxes
    // are in order.
    EXPECT_EQ(CheckGroupBoxes(boxes), std::nullopt);

    // Without a root the call ends in a message box, and the empty last argument is not needed.
    EXPECT_FALSE(RunGrouping(nullptr, catalogue, KindSettings{}, nullptr, {}));
    EXPECT_EQ(ui.TextsOf("box").back(), "No inspection result is found. Please inspect before Grouping.");
    // A chooser that returns no choices stands for a cancelled dialog, and no tree comes back.
    EXPECT_FALSE(RunGrouping(root, catalogue, KindSettings{}, nullptr,
                             [](AttributeTemplate&, WindowHandle) { return std::optional<GroupingChoices>(); }));
    // The chooser receives the catalogue and returns finished levels, which RunGrouping then
    // applies to the leaves.
    const OwnedTree grouped =
        RunGrouping(root, catalogue, KindSettings{}, nullptr, [&](AttributeTemplate& names, WindowHandle) {
            return std::optional<GroupingChoices>(GroupingChoices{BuildGroupLevels(&names, boxes, ""), {}});
        });
    ASSERT_TRUE(grouped);
    EXPECT_EQ(grouped->GetName(), "Type(+)Type(+)Size(+)");
    EXPECT_EQ(ui.Shown().back().caption, "Group By Attribute");
}

} // namespace
