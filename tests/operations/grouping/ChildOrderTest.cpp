/*
 * Checks that linking many children under a container in one step gives the same sibling order as
 * TreeNode's AddChild called for one child after another. Small hand-written lists compare both
 * ways directly, while two large generated sets compare linking on several threads with linking on
 * one. Nodes pass by ownership into a list or a set of parts and from there into the container.
 * Every resulting chain is walked by the same helper, which also verifies its links.
 */
#include "operations/OperationsFixture.h"

#include "model/tree/TreeNode.h"
#include "operations/grouping/ChildOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace optest;

namespace {

struct Child {
    int32_t Kind;
    std::string Name;
};

// Children linked at once must stand exactly where adding them one by one puts them.
class ChildOrderTest : public testing::Test {
protected:
    // Gives an unlinked node that the caller owns; the name is the only text stored in its
    // attributes.
    OwnedTree Node(const Child& child)
    {
        OwnedPtr<FATFile> attributes(new TestAttributes(catalogue.Get(), {FILE_NAME}, 3));
        StoreText(*attributes, FILE_NAME, child.Name);
        return OwnedTree(CreateTreeNode(child.Kind, std::move(attributes)).Release());
    }

    // Walks the siblings forwards and checks parent, previous and last links on the way, so a
    // chain in the right order with a broken back link still fails. An entry is the kind and the
    // name, such as "3:q" for a folder q, and keeps the name's case, which shows the order among
    // names that differ only in case.
    static std::vector<std::string> Listed(const TreeNode& container)
    {
        std::vector<std::string> names;
        const TreeNode* previous = nullptr;
        for (const TreeNode* child = container.GetFirstChild(); child != nullptr; child = child->GetNext()) {
            EXPECT_EQ(child->GetParent(), &container);
            EXPECT_EQ(child->GetPrevious(), previous);
            names.push_back(std::to_string(child->GetKind()) + ":" + std::string(child->GetName()));
            previous = child;
        }
        EXPECT_EQ(container.GetLastChild(), previous);
        return names;
    }

    // Builds the reference order from fresh nodes, since a node handed to AddChild belongs to that
    // container.
    std::vector<std::string> AddedOneByOne(const std::vector<Child>& children)
    {
        OwnedTree container = Node({NodeKind::Folder, "container"});
        for (const Child& child : children)
            container->AddChild(Node(child).Release());
        return Listed(*container.Get());
    }

    CountedRef<AttributeTemplate> catalogue = TestCatalogue();
};

TEST_F(ChildOrderTest, LinkingAtOnceGivesTheOrderOfAddingOneByOne)
{
    const int32_t L = NodeKind::Leaf;
    const int32_t F = NodeKind::Folder;
    const int32_t M = NodeKind::Mail;
    const std::vector<std::vector<Child>> cases = {
        {},
        {{L, "only"}},
        // case folds to lower, so '_' (between the capitals and the small letters) sorts first
        {{L, "b"}, {L, "B"}, {L, "a"}, {L, "_"}, {L, "A"}, {L, "[x"}, {L, "Z"}},
        // beginnings equal over the first eight bytes and beyond, shorter first
        {{L, "abcdefghij"},
         {L, "ABCDEFGH"},
         {L, "abcdefghi"},
         {L, "abcdefgh"},
         {L, "ABCDEFGHIJ"},
         {L, "abcdefgg"},
         {L, "abcdefghiJK"},
         {L, "abcdefghijk"}},
        {{L, "file10.doc"}, {L, "file1.doc"}, {L, "file1"}, {L, ""}, {L, "file1.DOC"}, {L, "File1.doc"}},
        // equal over the first sixteen bytes, apart after them
        {{L, "Quarterly report 2.pdf"},
         {L, "quarterly report 10.pdf"},
         {L, "QUARTERLY REPORT 1.pdf"},
         {L, "quarterly report"},
         {L, "quarterly report 1"},
         {L, "Quarterly Report 1.PDF"}},
        // bytes above 127 compare unsigned, after every letter
        {{L, "\xc3\xa9t\xc3\xa9"}, {L, "zed"}, {L, "\xc3\xa9"}, {L, "eta"}, {L, "\x7f"}},
        // higher kind first, equal names in the order given within each kind
        {{L, "same"}, {F, "same"}, {M, "same"}, {L, "Same"}, {F, "SAME"}, {L, "other"}, {F, "b"}, {M, "a"}},
    };
    for (const std::vector<Child>& children : cases) {
        OwnedTree container = Node({NodeKind::Folder, "container"});
        std::vector<OwnedTree> held;
        for (const Child& child : children)
            held.push_back(Node(child));
        LinkChildrenInOrder(*container.Get(), held);
        // Linking takes the nodes over and leaves the caller's list empty.
        EXPECT_TRUE(held.empty());
        EXPECT_EQ(Listed(*container.Get()), AddedOneByOne(children));

        OwnedTree keyed = Node({NodeKind::Folder, "container"});
        OrderedChildren ordered;
        // Kind and name are passed along as sort keys and must match those of the node, or the
        // order would differ from the reference.
        for (const Child& child : children)
            ordered.Add(Node(child), child.Kind, child.Name);
        ordered.LinkUnder(*keyed.Get());
        EXPECT_TRUE(ordered.IsEmpty());
        EXPECT_EQ(Listed(*keyed.Get()), AddedOneByOne(children));
    }
}

TEST_F(ChildOrderTest, ChildrenAddedToAFilledContainerFindTheirPlaces)
{
    OwnedTree container = Node({NodeKind::Folder, "container"});
    container->AddChild(Node({NodeKind::Leaf, "m"}).Release());
    OrderedChildren ordered;
    // Without a kind and name given, the order has to come from the node itself. The leaves must
    // land on both sides of the "m" already there, and the folder before them all.
    ordered.Add(Node({NodeKind::Leaf, "z"}));
    ordered.Add(Node({NodeKind::Folder, "q"}));
    ordered.Add(Node({NodeKind::Leaf, "a"}));
    ordered.LinkUnder(*container.Get());
    EXPECT_EQ(Listed(*container.Get()), (std::vector<std::string>{"3:q", "1:a", "1:m", "1:z"}));
}

// Enough children that the parts are merged and linked on several threads, with few names so
// that equal names straddle the ranges the threads take: each child must stand where one thread
// puts it.
TEST_F(ChildOrderTest, ManyChildrenOfManyPartsLinkedOnThreadsStandAsOnOneThread)
{
    // Builds the same children anew on each call, so that the thread count is the only difference
    // between two results.
    const auto linked = [&](std::size_t threads) {
        OwnedTree container = Node({NodeKind::Folder, "container"});
        std::vector<OrderedChildren> parts(7);
        std::map<const TreeNode*, std::string> labels;
        // The 61 numbers, with the two spellings equal in order, leave about 328 children to a
        // name. Child 1 is a leaf "Name50", as 7919 % 61 is 50, and goes to part 3, as 31 % 7 is
        // 3; its label is "3/1". The largest product, 19999 * 7919, still fits an int.
        for (int i = 0; i < 20000; ++i) {
            const Child child{i % 13 == 0 ? NodeKind::Folder : NodeKind::Leaf,
                              (i % 2 != 0 ? "Name" : "name") + std::to_string(i * 7919 % 61)};
            OwnedTree node = Node(child);
            const std::size_t part = static_cast<std::size_t>(i * 31 % 7);
            // Equal names cannot be told apart by the listing, so a label by part and index
            // identifies the node. It has to be stored before the node is moved into its part.
            labels[node.Get()] = std::to_string(part) + "/" + std::to_string(i);
            parts[part].Add(std::move(node), child.Kind, child.Name);
        }
        OrderedChildren::LinkUnder(*container.Get(), parts, threads);
        EXPECT_EQ(Listed(*container.Get()).size(), 20000U);
        std::vector<std::string> order;
        for (const TreeNode* child = container->GetFirstChild(); child != nullptr; child = child->GetNext())
            order.push_back(labels[child]);
        return order;
    };
    const std::vector<std::string> alone = linked(1);
    // Two thread counts are tried, so that the result does not hang on one way of sharing out the
    // work.
    EXPECT_EQ(linked(4), alone);
    EXPECT_EQ(linked(3), alone);
}

// Clones made as they are linked, mixed with nodes given whole, stand where the given nodes
// would, each over its source's attribute object, on one thread or several; the sources stay
// alone.
TEST_F(ChildOrderTest, ClonesMadeWhenLinkedStandWhereGivenNodesWould)
{
    // The sources live through all the runs below: clones are made from them, and the results hold
    // pointers to their attributes.
    std::vector<OwnedTree> sources;
    std::vector<Child> children;
    for (int i = 0; i < 20000; ++i) {
        children.push_back({NodeKind::Leaf, (i % 2 != 0 ? "Name" : "name") + std::to_string(i * 7919 % 61)});
        sources.push_back(Node(children.back()));
    }
    const auto linked = [&](std::size_t threads, bool late) {
        OwnedTree container = Node({NodeKind::Folder, "container"});
        std::vector<OrderedChildren> parts(7);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            OrderedChildren& part = parts[i * 31 % 7];
            // With late set, two of three children are left to be cloned during linking and every
            // third is cloned here; otherwise all are cloned here. Parts and keys are the same
            // either way.
            if (late && i % 3 != 0)
                part.AddClone(*sources[i].Get(), children[i].Kind, children[i].Name);
            else
                part.Add(OwnedTree(sources[i]->Clone(false).Release()), children[i].Kind, children[i].Name);
        }
        OrderedChildren::LinkUnder(*container.Get(), parts, threads);
        EXPECT_EQ(Listed(*container.Get()).size(), sources.size());
        std::vector<const FATFile*> order;
        for (const TreeNode* child = container->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            // Two references are the source and its one clone. The container of an earlier run is
            // gone by now, and its clones with it, or the count would be higher.
            EXPECT_EQ(child->GetAttributes()->ReferenceCount(), 2U);
            // The clones are different nodes in each run, but they share the attribute object of
            // their source, so its address identifies the child across runs.
            order.push_back(child->GetAttributes());
        }
        return order;
    };
    const std::vector<const FATFile*> given = linked(1, false);
    EXPECT_EQ(linked(1, true), given);
    EXPECT_EQ(linked(4, true), given);
    for (const OwnedTree& source : sources) {
        EXPECT_EQ(source->GetParent(), nullptr);
        EXPECT_EQ(source->GetNext(), nullptr);
        // With all containers destroyed, only the source itself still holds its attributes.
        EXPECT_EQ(source->GetAttributes()->ReferenceCount(), 1U);
    }
}

} // namespace
