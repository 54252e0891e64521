/*
 * Checks how a tree keeps its children sorted and doubly linked, who owns a node at each step, and
 * how counts and sizes rise from children to parents. The fixture builds nodes over one shared
 * attribute catalogue, and the tests add them to a root that the fixture owns. A node that has
 * been unlinked belongs to the test, which must give it an owner of its own. The statistics tests
 * reset the containers first and then propagate from the bottom up, because a node can only pass
 * on totals it has already received.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/kinds/FATVirtualFolder.h"
#include "model/objects/FileAttributesList.h"
#include "model/tree/TreeNode.h"
#include "shared/log/Exception.h"

namespace {

// Builds nodes over virtual folders (which hold FILE_NAME and the counts) and keeps the tree.
class TreeNodeTest : public ::testing::Test {
protected:
    // Returns a node that nothing owns any more, so the caller must pass it to AddChild or wrap it
    // in an OwnedTree.
    TreeNode* Node(int32_t kind, const char* name)
    {
        auto node = CreateTreeNode(
            kind, MakeOwned<FATFile, FATVirtualFolder>(catalogue_.Get(), KindSettings{}, name, 1u, nullptr, nullptr));
        return node.Release();
    }
    // Moves the new root into tree_, which frees it at the end of the test. A second call replaces
    // the tree held before, so pointers into the earlier tree must not be used after it.
    TreeNode* Root(const char* name = "root")
    {
        TreeNode* root = Node(NodeKind::Folder, name);
        tree_ = OwnedTree(root);
        return root;
    }
    static std::vector<std::string> Names(const TreeNode* parent)
    {
        std::vector<std::string> names;
        for (TreeNode* c = parent->GetFirstChild(); c; c = c->GetNext())
            names.emplace_back(c->GetName());
        return names;
    }
    // Both link directions and the parent's first and last child agree.
    static void ExpectConsistent(const TreeNode* parent)
    {
        // Starting from null makes the first child prove that it has no predecessor. For an empty
        // parent the loop is skipped and the last child must then be null as well.
        TreeNode* previous = nullptr;
        for (TreeNode* c = parent->GetFirstChild(); c; c = c->GetNext()) {
            EXPECT_EQ(c->GetPrevious(), previous) << c->GetName();
            EXPECT_EQ(c->GetParent(), parent);
            previous = c;
        }
        EXPECT_EQ(parent->GetLastChild(), previous);
    }

    // Must stay declared before tree_: members are destroyed in reverse order, so the tree goes
    // first while the catalogue its attributes were built with still exists.
    CountedRef<AttributeTemplate> catalogue_ = NewTemplate();
    OwnedTree tree_;
};

// Kind outranks name: folders come first, then mails, then leaves, so the leaf "a" ends up behind
// the mail "c". Within the folders "A" precedes "b" although it was added later.
TEST_F(TreeNodeTest, ChildrenStandByKindThenNameWithoutCase)
{
    TreeNode* root = Root();
    root->AddChild(Node(NodeKind::Folder, "b"));
    root->AddChild(Node(NodeKind::Leaf, "a"));
    root->AddChild(Node(NodeKind::Folder, "A"));
    root->AddChild(Node(NodeKind::Mail, "c"));
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "b", "c", "a"}));
    EXPECT_EQ(root->GetFirstChild()->GetKind(), NodeKind::Folder);
    EXPECT_EQ(root->GetLastChild()->GetKind(), NodeKind::Leaf);
    ExpectConsistent(root);
}

// Names that differ only in case count as equal, and a new node goes behind its equals. The
// neighbours "zeta" and "alpha" are added before and after them to show that other insertions do
// not disturb the group.
TEST_F(TreeNodeTest, EqualNamesKeepTheirInsertionOrder)
{
    TreeNode* root = Root();
    TreeNode* first = Node(NodeKind::Leaf, "Report.txt");
    TreeNode* second = Node(NodeKind::Leaf, "report.TXT");
    TreeNode* third = Node(NodeKind::Leaf, "REPORT.txt");
    root->AddChild(Node(NodeKind::Leaf, "zeta"));
    root->AddChild(first);
    root->AddChild(second);
    root->AddChild(third);
    root->AddChild(Node(NodeKind::Leaf, "alpha"));
    EXPECT_EQ(Names(root), (std::vector<std::string>{"alpha", "Report.txt", "report.TXT", "REPORT.txt", "zeta"}));
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNext(), third);
    ExpectConsistent(root);
}

// Inserting at either end must also move the parent's first or last child pointer, which a middle
// insertion leaves alone.
TEST_F(TreeNodeTest, SmallestGoesFirstAndLargestGoesLast)
{
    TreeNode* root = Root();
    root->AddChild(Node(NodeKind::Leaf, "m"));
    TreeNode* small = Node(NodeKind::Leaf, "a");
    TreeNode* large = Node(NodeKind::Leaf, "z");
    root->AddChild(small);
    EXPECT_EQ(root->GetFirstChild(), small);
    root->AddChild(large);
    EXPECT_EQ(root->GetLastChild(), large);
    ExpectConsistent(root);
}

TEST_F(TreeNodeTest, NullChildOrSiblingThrows)
{
    TreeNode* root = Root();
    EXPECT_THROW(root->AddChild(nullptr), Exception);
    root->AddChild(Node(NodeKind::Leaf, "a"));
    EXPECT_THROW(root->GetFirstChild()->AddSibling(nullptr), Exception);
}

// Runs once each for the first, the middle and the last child, since each position touches
// different links: the parent's first child, two neighbours, or the parent's last child.
TEST_F(TreeNodeTest, UnlinkKeepsBothLinkDirectionsAndHandsTheNodeToTheCaller)
{
    for (const char* which : {"a", "b", "c"}) {
        SCOPED_TRACE(which);
        TreeNode* root = Root();
        for (const char* name : {"a", "b", "c"})
            root->AddChild(Node(NodeKind::Folder, name));
        TreeNode* node = root->GetFirstChild();
        // Needs no null check, because the name looked for is one of the three just added.
        while (node->GetName() != which)
            node = node->GetNext();
        node->AddChild(Node(NodeKind::Leaf, "inside")); // a container with children stays whole
        node->Unlink();
        // Unlink leaves the node without an owner. This holder frees it and its child at the end
        // of the pass, so node stays usable for the checks below.
        OwnedTree unlinked(node);
        std::vector<std::string> rest;
        for (const char* name : {"a", "b", "c"})
            if (std::string(name) != which)
                rest.emplace_back(name);
        EXPECT_EQ(Names(root), rest);
        ExpectConsistent(root);
        EXPECT_EQ(node->GetParent(), nullptr);
        EXPECT_EQ(node->GetNext(), nullptr);
        EXPECT_EQ(node->GetPrevious(), nullptr);
        EXPECT_EQ(Names(node), std::vector<std::string>{"inside"});
    }
}

// With a single child, first and last are the same node, so both parent pointers have to be
// cleared by one call.
TEST_F(TreeNodeTest, UnlinkOfTheOnlyChildEmptiesTheParent)
{
    TreeNode* root = Root();
    TreeNode* only = Node(NodeKind::Leaf, "only");
    root->AddChild(only);
    only->Unlink();
    OwnedTree owner(only);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetLastChild(), nullptr);
    EXPECT_TRUE(root->HasNoChildren());
    root->Unlink(); // no parent: nothing changes
}

// Ten leaves lie under the flagged folder and two directly under the root. Skipping flagged
// subtrees gives 2, counting them gives 10 + 2 = 12, and CountChildren looks at one level only, so
// it gives 2 without regard to the flag.
TEST_F(TreeNodeTest, CountsByKindAndSkipsFlaggedSubtrees)
{
    TreeNode* root = Root();
    TreeNode* flagged = Node(NodeKind::Folder, "flagged");
    root->AddChild(flagged);
    for (int i = 0; i < 10; ++i)
        flagged->AddChild(Node(NodeKind::Leaf, "f"));
    root->AddChild(Node(NodeKind::Leaf, "x"));
    root->AddChild(Node(NodeKind::Leaf, "y"));
    flagged->SetFlag(1);
    EXPECT_EQ(root->CountDescendants(NodeKind::Leaf, true), 2);
    EXPECT_EQ(root->CountDescendants(NodeKind::Leaf, false), 12);
    EXPECT_EQ(root->CountChildren(NodeKind::Leaf), 2);
    EXPECT_EQ(root->CountChildren(NodeKind::Folder), 1);
    // The folder sorts before the leaves, so this reaches one of the "f" leaves, which has no
    // children to count.
    EXPECT_EQ(root->GetFirstChild()->GetFirstChild()->CountChildren(NodeKind::Leaf), 0);
}

// A tab turns into a space in both modes. Only with the last argument true do carriage return and
// line feed each become a space, which is why "b" and "c" are then two spaces apart.
TEST_F(TreeNodeTest, PropertyTextCleansTabsAndLineBreaks)
{
    TreeNode* root = Root("a\tb\r\nc");
    char buffer[32];
    EXPECT_STREQ(root->GetPropertyText(FILE_NAME, buffer, false), "a b\r\nc");
    EXPECT_STREQ(root->GetPropertyText(FILE_NAME, buffer, true), "a b  c");
    // No size is set here. A buffer of one character yields nullptr, while one of two characters
    // yields an empty text.
    char tiny[1];
    char pair[2];
    EXPECT_EQ(root->GetPropertyText(FILE_SIZE, tiny, false), nullptr);
    EXPECT_STREQ(root->GetPropertyText(FILE_SIZE, pair, false), "");
    EXPECT_THROW(root->GetPropertyText(FILE_NAME, std::span<char>(), false), Exception);
    // Four characters hold three of the text and the terminator, so "a b  c" is cut to "a b" and
    // still returned instead of being refused.
    char cut[4];
    EXPECT_STREQ(root->GetPropertyText(FILE_NAME, cut, true), "a b");
}

TEST_F(TreeNodeTest, SetPropertyNeedsASlotAndWidens)
{
    TreeNode* root = Root();
    const int64_t size = 1234567;
    root->SetProperty(FILE_SIZE, &size);
    EXPECT_EQ(*static_cast<const int64_t*>(root->GetProperty(FILE_SIZE)), size);
    // Storing a value also raises the width kept in the shared catalogue: 1234567 has seven
    // digits, and the width must be at least one more.
    EXPECT_GE(catalogue_->FindDefinition(FILE_SIZE)->GetMaxValueWidth(), 8u);
    root->SetProperty(FILE_DOS_NAME, "X"); // no slot: nothing happens
    EXPECT_EQ(root->GetProperty(FILE_DOS_NAME), nullptr);
    EXPECT_FALSE(root->HasProperty(FILE_DOS_NAME));
    // The text is converted to the property's own type, so the value is read back as a 32-bit
    // integer.
    EXPECT_TRUE(root->SetPropertyFromText(FILE_COUNT, "12"));
    EXPECT_EQ(*static_cast<const int32_t*>(root->GetProperty(FILE_COUNT)), 12);
}

// An unknown kind such as 0 or 4 gives an empty result and does not throw. A leaf may be created
// without attributes; its name is then empty, and its flag and user data are 0.
TEST_F(TreeNodeTest, CreateTreeNodeKnowsThreeKinds)
{
    EXPECT_FALSE(CreateTreeNode(0, nullptr));
    EXPECT_FALSE(
        CreateTreeNode(4, MakeOwned<FATFile>(catalogue_.Get(), KindSettings{}, 0u, 0u))); // the object is freed
    auto leaf = CreateTreeNode(NodeKind::Leaf, nullptr);
    EXPECT_TRUE(leaf->IsLeaf());
    EXPECT_TRUE(leaf->HasNoChildren());
    EXPECT_EQ(leaf->GetName(), "");
    EXPECT_EQ(leaf->GetFlag(), 0);
    EXPECT_EQ(leaf->GetUserData(), 0);
}

// The argument matters for leaves only: false shares the attribute object and raises its reference
// count to 2, true makes a separate one with a count of 1. The flag is copied along, but the clone
// is not linked to the original's parent.
TEST_F(TreeNodeTest, CloneSharesOrCopiesTheAttributes)
{
    TreeNode* root = Root("folder");
    root->SetFlag(1);
    auto folderCopy = root->Clone(false);
    EXPECT_NE(folderCopy->GetAttributes(), root->GetAttributes()); // containers always copy
    EXPECT_EQ(folderCopy->GetName(), "folder");
    EXPECT_EQ(folderCopy->GetFlag(), 1);

    root->AddChild(Node(NodeKind::Leaf, "file"));
    TreeNode* leaf = root->GetFirstChild();
    auto shared = leaf->Clone(false);
    EXPECT_EQ(shared->GetAttributes(), leaf->GetAttributes());
    EXPECT_EQ(leaf->GetAttributes()->ReferenceCount(), 2u);
    auto copied = leaf->Clone(true);
    EXPECT_NE(copied->GetAttributes(), leaf->GetAttributes());
    EXPECT_EQ(copied->GetAttributes()->ReferenceCount(), 1u);
    EXPECT_EQ(copied->GetParent(), nullptr);
}

// The third argument reverses the order, turning -1 into 1. Neither node was given a size, so
// comparing by FILE_SIZE finds them equal.
TEST_F(TreeNodeTest, CompareGoesThroughTheAttributes)
{
    TreeNode* root = Root();
    root->AddChild(Node(NodeKind::Leaf, "b"));
    root->AddChild(Node(NodeKind::Leaf, "a"));
    TreeNode* a = root->GetFirstChild();
    TreeNode* b = a->GetNext();
    EXPECT_EQ(a->Compare(*b, FILE_NAME, false), -1);
    EXPECT_EQ(a->Compare(*b, FILE_NAME, true), 1);
    EXPECT_EQ(a->Compare(*b, FILE_SIZE, false), 0);
}

TEST_F(TreeNodeTest, StatisticsAddMailsAndAttachmentsIntoTheirParents)
{
    // The node kind and the attribute kind are set separately, so a leaf node can carry a mail
    // object. The listed properties are the slots the statistics are written to.
    const auto counted = [&](int32_t kind, const char* name, int32_t attributeKind) {
        auto attributes = MakeOwned<FATFile, TestAttributes>(
            catalogue_.Get(), std::initializer_list<int32_t>{FILE_NAME, FILE_SIZE, MAIL_COUNT, MAIL_NO_ATTACHMENTS},
            attributeKind);
        StoreText(*attributes, FILE_NAME, name);
        return CreateTreeNode(kind, std::move(attributes)).Release();
    };
    TreeNode* folder = counted(NodeKind::Folder, "Inbox", 9);
    tree_ = OwnedTree(folder);
    TreeNode* mail = counted(NodeKind::Mail, "mail", 8);
    folder->AddChild(mail);
    for (const char* name : {"a1", "a2", "a3"})
        mail->AddChild(counted(NodeKind::Leaf, name, 4));
    // Both containers are reset before anything is propagated, so the counters exist and start
    // from zero when they are read through the returned pointers.
    folder->ResetStatistics();
    mail->ResetStatistics();
    // The leaves come before the mail itself. Each adds one attachment to the mail, giving 3.
    for (TreeNode* item = mail->GetFirstChild(); item; item = item->GetNext())
        item->PropagateStatistics();
    EXPECT_EQ(*static_cast<const int32_t*>(mail->GetProperty(MAIL_NO_ATTACHMENTS)), 3);
    mail->PropagateStatistics(); // a mail object (kind 8) hands on no attachments here
    EXPECT_EQ(*static_cast<const int32_t*>(folder->GetProperty(MAIL_COUNT)), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(folder->GetProperty(MAIL_NO_ATTACHMENTS)), 0);
    EXPECT_EQ(mail->SumChildStatistics(NodeKind::Leaf), 3);
    EXPECT_EQ(folder->SumChildStatistics(NodeKind::Mail), 1);

    // A mail item among the leaves adds no attachment; a file does.
    TreeNode* item = counted(NodeKind::Leaf, "item", 8);
    folder->AddChild(item);
    item->PropagateStatistics();
    EXPECT_EQ(*static_cast<const int32_t*>(folder->GetProperty(MAIL_NO_ATTACHMENTS)), 0);
    TreeNode* file = counted(NodeKind::Leaf, "file", 4);
    folder->AddChild(file);
    file->PropagateStatistics();
    EXPECT_EQ(*static_cast<const int32_t*>(folder->GetProperty(MAIL_NO_ATTACHMENTS)), 1);
}

// The file hands 1 and 100 to "sub", then "sub" hands its totals to the root and adds itself as
// one folder. In the opposite order the root would receive the totals of "sub" before the file was
// in them.
TEST_F(TreeNodeTest, FoldersSumCountsAndSizesOfTheirSubtree)
{
    TreeNode* root = Root();
    TreeNode* sub = Node(NodeKind::Folder, "sub");
    root->AddChild(sub);
    TreeNode* file = Node(NodeKind::Leaf, "file");
    sub->AddChild(file);
    const int64_t size = 100;
    file->SetProperty(FILE_SIZE, &size);
    for (TreeNode* node : {root, sub})
        node->ResetStatistics();
    file->PropagateStatistics();
    sub->PropagateStatistics();
    EXPECT_EQ(*static_cast<const int32_t*>(sub->GetProperty(FILE_COUNT)), 1);
    EXPECT_EQ(*static_cast<const int64_t*>(sub->GetProperty(FILE_SIZE)), 100);
    EXPECT_EQ(*static_cast<const int32_t*>(root->GetProperty(FILE_COUNT)), 1);
    EXPECT_EQ(*static_cast<const int32_t*>(root->GetProperty(FOLDER_COUNT)), 1);
    EXPECT_EQ(*static_cast<const int64_t*>(root->GetProperty(FILE_SIZE)), 100);
    EXPECT_EQ(root->SumChildSizes(), 100);
    EXPECT_EQ(root->SumChildStatistics(NodeKind::Leaf), 1);
    EXPECT_EQ(root->SumChildStatistics(NodeKind::Folder), 1);
}

// The walk visits a folder, then its contents, then the next sibling: "sub", "deep", "top". The
// root itself is left out, so the count is 3.
TEST_F(TreeNodeTest, CollectAttributesAddsEveryDescendantButTheNode)
{
    TreeNode* root = Root();
    TreeNode* sub = Node(NodeKind::Folder, "sub");
    root->AddChild(sub);
    sub->AddChild(Node(NodeKind::Leaf, "deep"));
    root->AddChild(Node(NodeKind::Leaf, "top"));
    FileAttributesList list;
    root->CollectAttributes(list);
    EXPECT_EQ(list.Count(), 3u);
    // Head returns the entry added last, which First and Next reach at the end of the run.
    EXPECT_EQ(list.Head(), root->GetLastChild()->GetAttributes());
    EXPECT_EQ(list.First(), sub->GetAttributes());
    EXPECT_EQ(list.Next(), sub->GetFirstChild()->GetAttributes());
    EXPECT_EQ(list.Next(), root->GetLastChild()->GetAttributes());
    EXPECT_EQ(list.Next(), nullptr);
    // One reference belongs to the node and one to the list. Clear gives up the list's share
    // without harming the tree.
    EXPECT_EQ(sub->GetAttributes()->ReferenceCount(), 2u);
    list.Clear();
    EXPECT_EQ(sub->GetAttributes()->ReferenceCount(), 1u);
    // At the end of a filled list Next returns nullptr, but on a cleared list it throws.
    EXPECT_THROW(list.Next(), Exception);
}

} // namespace
