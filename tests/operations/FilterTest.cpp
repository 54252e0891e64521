/*
 * Checks which leaves a filter lets through, on a small tree of folders, a mail and files with
 * known names and sizes. Conditions are built from text, handed to a filter level, and judged in
 * one of two ways: Accept is asked about a single attribute object, or the whole tree is copied
 * through the filter. For a copy, the result is turned into indented names, so one comparison
 * covers content, order and nesting. The last tests cover the flags on the source nodes, which one
 * copying walk clears on its way.
 */
#include "OperationsFixture.h"

#include "model/TreeNode.h"
#include "operations/ConditionList.h"
#include "operations/ConditionOperator.h"
#include "operations/Filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace optest;
namespace Op = ConditionOperator;

namespace {

// Google Test makes a new fixture for each test, so flags set on the tree by one test cannot reach
// another.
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
        // The cast gives the null a FATFile pointer type for the call. No expected listing
        // contains this leaf, since even a filter without conditions leaves it out, but the flag
        // walk does visit it.
        root->AddChild(CreateTreeNode(NodeKind::Leaf, static_cast<FATFile*>(nullptr)).Release());
    }

    // Only the name is stored. The size is listed among the attributes but gets no value, so a
    // size condition has nothing here to accept a container by.
    OwnedTree Container(int32_t kind, const char* name)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME, FILE_SIZE}, 3));
        StoreText(*attributes, FILE_NAME, name);
        return OwnedTree(CreateTreeNode(kind, std::move(attributes)).Release());
    }

    OwnedTree Leaf(const char* name, int64_t size)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME, FILE_SIZE}));
        StoreText(*attributes, FILE_NAME, name);
        StoreInt64(*attributes, FILE_SIZE, size);
        return OwnedTree(CreateTreeNode(NodeKind::Leaf, std::move(attributes)).Release());
    }

    // The returned pointer does not own the node: child has released it to the parent, so it can
    // be used only while the tree lives.
    static TreeNode* Add(TreeNode* parent, OwnedTree child)
    {
        TreeNode* node = child.Release();
        parent->AddChild(node);
        return node;
    }

    // CreateConditionExpr takes the high value before the low one, the reverse of this helper.
    // Operators with a single operand use low and leave high empty.
    OwnedPtr<ConditionExpr> Make(const char* field, int32_t code, const char* low, const char* high = "")
    {
        return CreateConditionExpr(field, *catalogue, code, high, low, 0);
    }

    // ASSERT_TRUE returns from this helper only, so the calling test goes on after a refused
    // condition. It also needs a function returning void.
    void AddTo(Filter& filter, int32_t level, OwnedPtr<ConditionExpr> condition)
    {
        ASSERT_TRUE(filter.AddCondition(level, condition));
    }

    // Lists a parent before its children, two spaces per level, so c.txt at depth 3 gets six.
    static void Dump(const TreeNode& node, int depth, std::vector<std::string>& lines)
    {
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::string(node.GetName()));
        for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
            Dump(*child, depth + 1, lines);
    }

    std::vector<std::string> Filtered(const Filter& filter)
    {
        // The clone brings the root node without its children, so every line below the first comes
        // from CopyAccepted. The root itself is never put to the filter.
        OwnedTree copy(root->Clone(false).Release());
        filter.CopyAccepted(*root.Get(), *copy.Get());
        std::vector<std::string> lines;
        Dump(*copy.Get(), 0, lines);
        return lines;
    }

    // Members are destroyed in reverse order, so the tree goes before the catalogue its attributes
    // were built from; keep this declaration first.
    CountedRef<AttributeTemplate> catalogue = TestCatalogue();
    OwnedTree root;
};

TEST_F(FilterTest, CopyAcceptedKeepsPassingLeavesAndDropsEmptyContainersOnRequest)
{
    Filter filter;
    // Of the sizes 10, 2000, 5, 3 and 3000 only two pass. C loses its one leaf and B holds nothing
    // but C, so both vanish: a folder counts as empty after its own children are filtered.
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "1 KB"));
    EXPECT_EQ(Filtered(filter), (std::vector<std::string>{"root", "  A", "    a2.doc", "  top.txt"}));
    filter.SetRemoveEmptyFolders(false);
    EXPECT_EQ(Filtered(filter), (std::vector<std::string>{"root", "  A", "    a2.doc", "  B", "    C", "  M", "  top.txt"}));
}

TEST_F(FilterTest, WithoutLevelsEveryLeafWithAttributesPasses)
{
    Filter filter;
    EXPECT_EQ(Filtered(filter), (std::vector<std::string>{"root", "  A", "    a1.txt", "    a2.doc", "  B", "    C",
                                                          "      c.txt", "  M", "    att.bin", "  top.txt"}));
    // Asking about a null directly throws, whereas the copy above passes over the leaf without
    // attributes quietly.
    EXPECT_THROW(filter.Accept(nullptr), Exception);
}

TEST_F(FilterTest, LevelsCombineWithAnyAllOrAndAndTheSecondLevelFlag)
{
    TestAttributes small(catalogue.Get(), {FILE_NAME, FILE_SIZE});
    StoreText(small, FILE_NAME, "small.txt");
    StoreInt64(small, FILE_SIZE, 10);

    Filter filter;
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "100"));      // refuses
    AddTo(filter, 0, Make("File Name", Op::EndsWith, ".txt"));    // accepts
    // For a size of 10 and a name ending in .txt the two conditions give false and true, so Any
    // accepts and All refuses.
    filter.GetLevel(0)->SetMode(MatchMode::Any);
    EXPECT_TRUE(filter.Accept(&small));
    filter.GetLevel(0)->SetMode(MatchMode::All);
    EXPECT_FALSE(filter.Accept(&small));

    // The capitals match small.txt, so this comparison ignores case and level 1 accepts. Level 0
    // still refuses under All, which makes Or give true and And false until level 0 goes back to
    // Any.
    AddTo(filter, 1, Make("File Name", Op::StartsWith, "SMALL"));
    filter.SetCombination(LevelCombination::Or);
    EXPECT_FALSE(filter.Accept(&small)) << "level 1 is ignored while the flag is clear";
    filter.SetSecondLevel(true);
    EXPECT_TRUE(filter.Accept(&small));
    filter.SetCombination(LevelCombination::And);
    EXPECT_FALSE(filter.Accept(&small));
    filter.GetLevel(0)->SetMode(MatchMode::Any);
    EXPECT_TRUE(filter.Accept(&small));

    Filter copy(filter);
    EXPECT_TRUE(copy.Accept(&small));
    // Level 0 alone would make the copy accept, so the condition's text is read to show that level
    // 1 was copied too.
    EXPECT_EQ(copy.GetLevel(1)->GetCondition(0)->GetLowValueText(), "SMALL");

    ConditionList empty(MatchMode::All);
    // A list without conditions refuses even under All, whereas a filter without levels accepts.
    EXPECT_FALSE(empty.Evaluate(small));
}

TEST_F(FilterTest, LevelsHoldSixConditionsAndRemovingTheLastDeletesTheLevel)
{
    Filter filter;
    for (int i = 0; i < 6; ++i)
        AddTo(filter, 0, Make("Size", Op::GreaterThan, "1"));
    OwnedPtr<ConditionExpr> seventh = Make("Size", Op::GreaterThan, "7");
    EXPECT_FALSE(filter.AddCondition(0, seventh));
    ASSERT_TRUE(seventh) << "the caller still owns a refused condition";
    EXPECT_EQ(filter.GetLevel(0)->GetCount(), 6);
    // Index 0 is removed six times because the remaining conditions move down. The sixth removal
    // deletes the level, so a pointer from GetLevel must not be kept across it.
    for (int i = 0; i < 6; ++i)
        filter.RemoveCondition(0, 0);
    EXPECT_EQ(filter.GetLevel(0), nullptr);
    EXPECT_TRUE(filter.IsEmpty());
}

TEST_F(FilterTest, TheFilterCommandsWalkCopiesAsCopyAcceptedAndClearsEveryFlag)
{
    Filter filter;
    AddTo(filter, 0, Make("Size", Op::GreaterThan, "1 KB"));
    // Taken from the ordinary copy before any flag is set, as the result the flag-clearing walk
    // must match.
    const std::vector<std::string> expected = Filtered(filter);

    std::vector<TreeNode*> nodes;
    // A lambda cannot name itself, so it is passed in as self; the return type is spelled out
    // because the recursive call needs it before it could be deduced.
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
    // Parents were recorded before children, so index 0 is the root and is left out here. The rest
    // include nodes the filter refused, whose flags must be cleared as well.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->GetFlag(), 0) << "node " << i << " " << nodes[i]->GetName();
    EXPECT_EQ(root->GetFlag(), 1) << "the source container itself is the caller's";
}

TEST_F(FilterTest, ResetClearsEveryFlag)
{
    root->SetFlag(1);
    root->GetFirstChild()->GetFirstChild()->SetFlag(1);
    // Unlike the copying walk, this reset also clears the node it is given. The other flag sits
    // two levels down, on a1.txt.
    ResetTreeFlags(root.Get());
    EXPECT_EQ(root->GetFlag(), 0);
    EXPECT_EQ(root->GetFirstChild()->GetFirstChild()->GetFlag(), 0);
}

} // namespace
