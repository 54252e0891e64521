/*
 * Tests how a Filter judges attributes and copies the accepted part of a tree, first on a small
 * tree with hand-written results and then on a larger one with several threads. Each fixture
 * builds a source tree under root. A test clones only the top node and lets the filter fill that
 * clone, then compares the two through a depth-first listing. The threaded tests take the
 * one-thread result as the reference and require the same nodes, order, flags and printed trace
 * from two and four threads. Source flags are part of the outcome, because one of the copying
 * calls clears them as it goes.
 */
#include "operations/OperationsFixture.h"

#include "model/tree/TreeNode.h"
#include "operations/filter/ConditionList.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"
#include "operations/filter/FilterCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace optest;
namespace Op = ConditionOperator;

namespace {

class FilterTest : public testing::Test {
protected:
    // root/ A/ a1.txt (10)  a2.doc (2000)   B/ C/ c.txt (5)   M (a mail)/ att.bin (3)   top.txt (3000)
    // and a leaf without an attribute object.
    void SetUp() override
    {
        root = Container(NodeKind::Folder, "root");
        TreeNode* a = Add(root.Get(), Container(NodeKind::Folder, "A"));
        Add(a, Leaf("a1.txt", 10));
        Add(a, Leaf("a2.doc", 2000));
        TreeNode* b = Add(root.Get(), Container(NodeKind::Folder, "B"));
        TreeNode* c = Add(b, Container(NodeKind::Folder, "C"));
        Add(c, Leaf("c.txt", 5));
        TreeNode* mail = Add(root.Get(), Container(NodeKind::Mail, "M"));
        Add(mail, Leaf("att.bin", 3));
        Add(root.Get(), Leaf("top.txt", 3000));
        // The cast gives the null pointer the attribute type that CreateTreeNode expects. This
        // leaf has nothing a filter could test, and it must be missing from every filtered copy,
        // even with no conditions at all.
        root->AddChild(CreateTreeNode(NodeKind::Leaf, static_cast<FATFile*>(nullptr)).Release());
    }

    OwnedTree Container(int32_t kind, const char* name)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME, FILE_SIZE}, 3));
        StoreText(*attributes, FILE_NAME, name);
        return OwnedTree(CreateTreeNode(kind, std::move(attributes)).Release());
    }

    // Unlike a container, a leaf has its size stored, so size conditions have a value to compare.
    OwnedTree Leaf(const char* name, int64_t size)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME, FILE_SIZE}));
        StoreText(*attributes, FILE_NAME, name);
        StoreInt64(*attributes, FILE_SIZE, size);
        return OwnedTree(CreateTreeNode(NodeKind::Leaf, std::move(attributes)).Release());
    }

    // Passes ownership of the child to the parent and returns the plain pointer, which stays
    // usable as long as the parent lives. The return value lets a caller add children to the node
    // just added.
    static TreeNode* Add(TreeNode* parent, OwnedTree child)
    {
        TreeNode* node = child.Release();
        parent->AddChild(node);
        return node;
    }

    OwnedPtr<ConditionExpr> Make(const char* field, int32_t code, const char* low, const char* high = "")
    {
        // The high value goes before the low one. The operator row is passed as 0 because these
        // tests evaluate conditions and do not write them to a file.
        return CreateConditionExpr(field, *catalogue, code, high, low, 0);
    }

    void AddTo(Filter& filter, int32_t level, OwnedPtr<ConditionExpr> condition)
    {
        ASSERT_TRUE(filter.AddCondition(level, condition));
    }

    // Lists nodes in preorder with two spaces per depth, so both nesting and sibling order can be
    // compared as plain lines.
    static void Dump(const TreeNode& node, int depth, std::vector<std::string>& lines)
    {
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(node.GetName()));
        for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            Dump(*child, depth + 1, lines);
    }

    std::vector<std::string> Filtered(const Filter& filter)
    {
        // The clone is made without children, so whatever stands below the top node was put there
        // by CopyAccepted. The source tree stays intact and one test can filter it repeatedly.
        OwnedTree copy(root->Clone(false).Release());
        filter.CopyAccepted(*root.Get(), *copy.Get());
        std::vector<std::string> lines;
        Dump(*copy.Get(), 0, lines);
        return lines;
    }

    CountedRef<AttributeTemplate> catalogue = TestCatalogue();
    OwnedTree root;
};

TEST_F(FilterTest, CopyAcceptedKeepsPassingLeavesAndDropsEmptyContainersOnRequest)
{
    Filter filter;
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "1 KB"));
    // 1 KB is 1024, so 2000 and 3000 pass while 10, 5 and 3 do not. B goes although it holds C,
    // because C itself ends up empty; removal therefore has to work from the bottom up.
    EXPECT_EQ(Filtered(filter), (std::vector<std::string>{"root", "  A", "    a2.doc", "  top.txt"}));
    filter.SetRemoveEmptyFolders(false);
    EXPECT_EQ(Filtered(filter),
              (std::vector<std::string>{"root", "  A", "    a2.doc", "  B", "    C", "  M", "  top.txt"}));
}

TEST_F(FilterTest, WithoutLevelsEveryLeafWithAttributesPasses)
{
    Filter filter;
    EXPECT_EQ(Filtered(filter),
              (std::vector<std::string>{"root", "  A", "    a1.txt", "    a2.doc", "  B", "    C", "      c.txt", "  M",
                                        "    att.bin", "  top.txt"}));
    // The tree walk skips a leaf without attributes, but asking about a null attribute object
    // directly is an error.
    EXPECT_THROW(filter.Accept(nullptr), Exception);
}

TEST_F(FilterTest, LevelsCombineWithAnyAllOrAndAndTheSecondLevelFlag)
{
    TestAttributes small(catalogue.Get(), {FILE_NAME, FILE_SIZE});
    StoreText(small, FILE_NAME, "small.txt");
    StoreInt64(small, FILE_SIZE, 10);

    Filter filter;
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "100"));    // refuses
    AddTo(filter, 0, Make("File Name", Op::EndsWith, ".txt")); // accepts
    // With size 10 the first condition is false and the second true, so Any gives true and All
    // gives false.
    filter.GetLevel(0)->SetMode(MatchMode::Any);
    EXPECT_TRUE(filter.Accept(&small));
    filter.GetLevel(0)->SetMode(MatchMode::All);
    EXPECT_FALSE(filter.Accept(&small));

    // The upper-case value matches small.txt, so the comparison ignores case.
    AddTo(filter, 1, Make("File Name", Op::StartsWith, "SMALL"));
    filter.SetCombination(LevelCombination::Or);
    EXPECT_FALSE(filter.Accept(&small)) << "level 1 is ignored while the flag is clear";
    filter.SetSecondLevel(true);
    // Level 0 is still All and refuses, level 1 accepts: Or gives true and And gives false.
    // Switching level 0 to Any then makes both levels accept, so And gives true.
    EXPECT_TRUE(filter.Accept(&small));
    filter.SetCombination(LevelCombination::And);
    EXPECT_FALSE(filter.Accept(&small));
    filter.GetLevel(0)->SetMode(MatchMode::Any);
    EXPECT_TRUE(filter.Accept(&small));

    // The copy must carry modes, flag, combination and conditions to give the same verdict.
    Filter copy(filter);
    EXPECT_TRUE(copy.Accept(&small));
    EXPECT_EQ(copy.GetLevel(1)->GetCondition(0)->GetLowValueText(), "SMALL");

    // A list without conditions refuses even in All mode, where an empty conjunction would
    // otherwise count as true.
    ConditionList empty(MatchMode::All);
    EXPECT_FALSE(empty.Evaluate(small));
}

TEST_F(FilterTest, LevelsHoldSixConditionsAndRemovingTheLastDeletesTheLevel)
{
    Filter filter;
    for (int i = 0; i < 6; ++i)
        AddTo(filter, 0, Make("Size", Op::GreaterThan, "1"));
    OwnedPtr<ConditionExpr> seventh = Make("Size", Op::GreaterThan, "7");
    // AddCondition takes the pointer by reference and empties it only when it accepts the
    // condition. A caller can therefore keep or reuse one that was refused.
    EXPECT_FALSE(filter.AddCondition(0, seventh));
    ASSERT_TRUE(seventh) << "the caller still owns a refused condition";
    EXPECT_EQ(filter.GetLevel(0)->GetCount(), 6);
    // Later conditions move down after each removal, so index 0 is valid six times. The sixth
    // removal deletes the list itself, and a level pointer fetched earlier must not be used after
    // that.
    for (int i = 0; i < 6; ++i)
        filter.RemoveCondition(0, 0);
    EXPECT_EQ(filter.GetLevel(0), nullptr);
    EXPECT_TRUE(filter.IsEmpty());
}

TEST_F(FilterTest, TheFilterCommandsWalkCopiesAsCopyAcceptedAndClearsEveryFlag)
{
    Filter filter;
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "1 KB"));
    const std::vector<std::string> expected = Filtered(filter);

    std::vector<TreeNode*> nodes;
    // A lambda cannot name itself, so it receives itself as a parameter in order to recurse. Nodes
    // are gathered in preorder, which puts the root at index 0.
    const auto flagAll = [&nodes](TreeNode* node, const auto& self) -> void {
        node->SetFlag(1);
        nodes.push_back(node);
        for (TreeNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext())
            self(child, self);
    };
    flagAll(root.Get(), flagAll);
    OwnedTree copy(root->Clone(false).Release());
    filter.ClearFlagsAndCopyAccepted(*root.Get(), *copy.Get());
    std::vector<std::string> lines;
    Dump(*copy.Get(), 0, lines);
    EXPECT_EQ(lines, expected);
    // Starts at 1 to leave out the root. The nodes that the filter refused are in this list too,
    // so clearing must not depend on a node being copied.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->GetFlag(), 0) << "node " << i << " " << nodes[i]->GetName();
    EXPECT_EQ(root->GetFlag(), 1) << "the source container itself is the caller's";
}

TEST_F(FilterTest, ResetClearsEveryFlag)
{
    root->SetFlag(1);
    root->GetFirstChild()->GetFirstChild()->SetFlag(1);
    // Unlike ClearFlagsAndCopyAccepted, this call clears the flag of the node it is given as well
    // as those below it.
    ResetTreeFlags(root.Get());
    EXPECT_EQ(root->GetFlag(), 0);
    EXPECT_EQ(root->GetFirstChild()->GetFirstChild()->GetFlag(), 0);
}

// The search and the filter read a large tree on several threads; the results must be those of
// one thread, node for node and in the same order, equal names included.
class FilterThreadsTest : public FilterTest {
protected:
    // root/ F1/ (Same.txt, same.txt, x.doc, Sub/ (same.txt, Deep/ (d.txt)), same.txt/ (in.txt))
    //       F2/ (Same.txt, M (a mail)/ (att.bin, Same.txt), empty/, 40 files n0..n4.txt)
    //       Chain/ Only/ (two/ (t1.txt), three/ (t2.txt), t3.txt)
    //       same.txt, SAME.TXT, a leaf without an attribute object
    // Every node has a size of its own and a type; the flags are all set.
    void SetUp() override
    {
        // The base SetUp is not called, so the small tree is never built. The root is created
        // first and gets number 1, which the trace test relies on.
        root = Node(NodeKind::Folder, "root");
        TreeNode* f1 = Add(root.Get(), Node(NodeKind::Folder, "F1"));
        for (const char* name : {"Same.txt", "same.txt", "x.doc"})
            Add(f1, Node(NodeKind::Leaf, name));
        TreeNode* sub = Add(f1, Node(NodeKind::Folder, "Sub"));
        Add(sub, Node(NodeKind::Leaf, "same.txt"));
        // Both nodes are made within one call, and C++ leaves the order of argument evaluation
        // open, so which of them gets the lower number can differ between compilers. The tests
        // compare runs on the same tree, so this does not matter to them.
        Add(Add(sub, Node(NodeKind::Folder, "Deep")), Node(NodeKind::Leaf, "d.txt"));
        Add(Add(f1, Node(NodeKind::Folder, "same.txt")), Node(NodeKind::Leaf, "in.txt"));
        TreeNode* f2 = Add(root.Get(), Node(NodeKind::Folder, "F2"));
        Add(f2, Node(NodeKind::Leaf, "Same.txt"));
        TreeNode* mail = Add(f2, Node(NodeKind::Mail, "M"));
        Add(mail, Node(NodeKind::Leaf, "att.bin"));
        Add(mail, Node(NodeKind::Leaf, "Same.txt"));
        Add(f2, Node(NodeKind::Folder, "empty"));
        // The remainder by 5 gives eight leaves for each of the names n0.txt to n4.txt, so the
        // order among equal names is put to the test.
        for (int i = 0; i < 40; ++i)
            Add(f2, Node(NodeKind::Leaf, ("n" + std::to_string(i % 5) + ".txt").c_str()));
        TreeNode* only = Add(Add(root.Get(), Node(NodeKind::Folder, "Chain")), Node(NodeKind::Folder, "Only"));
        Add(Add(only, Node(NodeKind::Folder, "two")), Node(NodeKind::Leaf, "t1.txt"));
        Add(Add(only, Node(NodeKind::Folder, "three")), Node(NodeKind::Leaf, "t2.txt"));
        Add(only, Node(NodeKind::Leaf, "t3.txt"));
        Add(root.Get(), Node(NodeKind::Leaf, "same.txt"));
        Add(root.Get(), Node(NodeKind::Leaf, "SAME.TXT"));
        root->AddChild(CreateTreeNode(NodeKind::Leaf, static_cast<FATFile*>(nullptr)).Release());
        SetFlags(*root.Get());
    }

    OwnedTree Node(int32_t kind, const char* name)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME, FILE_SIZE, FILE_TYPE}));
        StoreText(*attributes, FILE_NAME, name);
        // One counter feeds both size and type, so each identifies its node. After SetUp the
        // counter also equals the number of nodes that have attributes.
        StoreInt64(*attributes, FILE_SIZE, ++sizes);
        StoreText(*attributes, FILE_TYPE, "type" + std::to_string(sizes) + ";");
        return OwnedTree(CreateTreeNode(kind, std::move(attributes)).Release());
    }

    static void SetFlags(TreeNode& node)
    {
        node.SetFlag(1);
        for (TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            SetFlags(*child);
    }

    // Each node as kind, name, size, flag and depth; a leaf's clone shares its attribute object,
    // which tells equal names apart.
    struct Entry {
        int32_t Kind;
        std::string Name;
        int64_t Size;
        int Flag;
        int Depth;
        const FATFile* Shared;
        bool operator==(const Entry&) const = default;
    };
    // Leaves out the shared pointer, so two entries can print alike in a failure message and still
    // differ.
    friend std::ostream& operator<<(std::ostream& out, const Entry& entry)
    {
        return out << entry.Depth << " " << entry.Kind << " " << entry.Name << " " << entry.Size << " " << entry.Flag;
    }

    static void List(const TreeNode& node, int depth, std::vector<Entry>& entries)
    {
        const auto* size = static_cast<const int64_t*>(node.GetProperty(FILE_SIZE));
        // -1 marks a node without a size, such as the leaf without attributes. Containers get a
        // null shared pointer and are told apart by their other members.
        entries.push_back({node.GetKind(), std::string(node.GetName()), size != nullptr ? *size : -1, node.GetFlag(),
                           depth, node.IsLeaf() ? node.GetAttributes() : nullptr});
        for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            List(*child, depth + 1, entries);
    }

    static std::vector<Entry> Listed(const TreeNode& node)
    {
        std::vector<Entry> entries;
        List(node, 0, entries);
        return entries;
    }

    // The search's result and the trace it printed.
    std::pair<std::vector<Entry>, std::string> Searched(const char* name, std::size_t threads)
    {
        std::ostringstream trace;
        // The search prints to standard output, so the stream's buffer is swapped to catch the
        // text. It has to be put back before the string stream goes out of scope, or std::cout
        // would be left with a destroyed buffer.
        std::streambuf* kept = std::cout.rdbuf(trace.rdbuf());
        // The callback takes the place of the search dialog: it fills the filter and returns 1 to
        // go ahead. The shared pointers in the listing remain usable after the result is gone,
        // because the source tree holds the same attribute objects.
        const OwnedTree found = RunSearch(
            root.Get(), catalogue.Get(), KindSettings{}, nullptr,
            [&](Filter& filter, AttributeTemplate&, WindowHandle) {
                AddTo(filter, 0, Make("File Name", Op::Containing, name));
                return 1;
            },
            threads);
        std::cout.rdbuf(kept);
        return {found ? Listed(*found.Get()) : std::vector<Entry>{}, trace.str()};
    }

    int64_t sizes = 0;
};

TEST_F(FilterThreadsTest, SearchesOnSeveralThreadsFindWhatOneFindsInTheSameOrderWithTheSameTrace)
{
    for (const char* name : {"", "same", "t"}) {
        const auto [one, oneTrace] = Searched(name, 1);
        // Guards against a comparison of two nearly empty results, which would pass without
        // proving anything.
        ASSERT_GT(one.size(), 3U) << name;
        EXPECT_EQ(oneTrace.rfind("type1;", 0), 0U) << oneTrace;
        // Each type text ends with a semicolon, so counting them counts the nodes visited: a
        // skipped or repeated node changes the number.
        EXPECT_EQ(std::count(oneTrace.begin(), oneTrace.end(), ';'), sizes) << "every node with attributes once";
        for (const std::size_t threads : {std::size_t{2}, std::size_t{4}}) {
            const auto [several, trace] = Searched(name, threads);
            EXPECT_EQ(several, one) << "\"" << name << "\" on " << threads << " threads";
            EXPECT_EQ(trace, oneTrace);
        }
    }
}

TEST_F(FilterThreadsTest, FiltersOnSeveralThreadsCopyWhatOneCopiesAndClearTheSameFlags)
{
    struct Case {
        const char* Level0;
        const char* Level1;
        bool RemoveEmpty;
    };
    // Sizes run in creation order. Above 3 refuses Same.txt in F1, which has size 3. Above 0 lets
    // every size pass, so the name level decides. Above 20 with n1 refuses the first n1.txt, which
    // has size 19, and accepts the next one with 24.
    for (const Case& c :
         {Case{"3", "", true}, Case{"3", "", false}, Case{"0", "same", true}, Case{"20", "n1", false}}) {
        Filter filter;
        AddTo(filter, 0, Make("Size", Op::GreaterThan, c.Level0));
        if (*c.Level1 != '\0') {
            AddTo(filter, 1, Make("File Name", Op::Containing, c.Level1));
            filter.SetSecondLevel(true);
            filter.SetCombination(LevelCombination::And);
        }
        filter.SetRemoveEmptyFolders(c.RemoveEmpty);
        const auto copied = [&](std::size_t threads, bool clearFlags) {
            // An earlier run may have cleared the flags, so they are set again before each copy to
            // give every run the same start.
            SetFlags(*root.Get());
            OwnedTree copy(root->Clone(false).Release());
            if (clearFlags)
                filter.ClearFlagsAndCopyAccepted(*root.Get(), *copy.Get(), threads);
            else
                filter.CopyAccepted(*root.Get(), *copy.Get(), threads);
            // The source is listed along with the copy, so a flag cleared in one run and not in
            // another is noticed too.
            return std::make_pair(Listed(*copy.Get()), Listed(*root.Get()));
        };
        for (bool clearFlags : {false, true}) {
            const auto one = copied(1, clearFlags);
            ASSERT_GT(one.first.size(), 2U) << c.Level0 << " " << c.Level1;
            for (const std::size_t threads : {std::size_t{2}, std::size_t{4}})
                EXPECT_EQ(copied(threads, clearFlags), one)
                    << c.Level0 << " " << c.Level1 << " " << c.RemoveEmpty << " on " << threads << " threads";
        }
    }
}

} // namespace
