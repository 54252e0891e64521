/*
 * Builds small trees by hand and checks the depth-first walk and the operations around it:
 * counting, collecting, tagging, relinking, deleting and exporting. TraceIterator turns a walk
 * into a list of strings, so the order of its hooks is compared whole. NamedAttributes and
 * CountedAttributes report their own destruction, which shows when nodes let go of them. Nodes are
 * made as raw pointers and go with their tree once added, while a root is held by OwnedTree or
 * handed to DeleteTree. For exports, RecordingWriter notes each record in memory and in the file,
 * and the tests check both.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/tree/SubtreeExport.h"
#include "model/tree/TreeIterator.h"
#include "model/tree/TreeVisitors.h"
#include "shared/log/Exception.h"

namespace {

// Names every attribute object it destroys, so a test sees which nodes went and in what order.
class NamedAttributes : public TestAttributes {
public:
    // A null destroyed means that nothing is recorded; otherwise the vector must outlive the
    // object, whose destructor writes to it.
    NamedAttributes(AttributeTemplate* catalogue, const std::string& name, std::vector<std::string>* destroyed)
        : TestAttributes(catalogue, {FILE_NAME, FILE_SIZE}), name_(name), destroyed_(destroyed)
    {
        StoreText(FILE_NAME, name);
    }
    ~NamedAttributes() override
    {
        if (destroyed_)
            destroyed_->push_back(name_);
    }

private:
    std::string name_;
    std::vector<std::string>* destroyed_;
};

class TreeIteratorTest : public ::testing::Test {
protected:
    // Release gives up ownership, so the caller must add the node to a parent or hand it to
    // OwnedTree or DeleteTree; otherwise it leaks.
    TreeNode* Node(int32_t kind, const std::string& name, std::vector<std::string>* destroyed = nullptr)
    {
        return CreateTreeNode(kind, MakeOwned<FATFile, NamedAttributes>(catalogue_.Get(), name, destroyed)).Release();
    }
    // root / { sub / { x }, y }
    TreeNode* ThreeLevels(std::vector<std::string>* destroyed = nullptr)
    {
        TreeNode* root = Node(NodeKind::Folder, "root", destroyed);
        TreeNode* sub = Node(NodeKind::Folder, "sub", destroyed);
        root->AddChild(sub);
        sub->AddChild(Node(NodeKind::Leaf, "x", destroyed));
        root->AddChild(Node(NodeKind::Leaf, "y", destroyed));
        return root;
    }

    CountedRef<AttributeTemplate> catalogue_ = NewTemplate();
};

// Records every visit and hook; can stop a stoppable walk at a given visit.
class TraceIterator : public TreeIteratorDFS {
public:
    // With stopAtVisit at 0 the walk is not stopped, since visits_ is raised before the comparison
    // and so starts at 1.
    TraceIterator(TreeNode* root, bool stoppable = false, int stopAtVisit = 0)
        : TreeIteratorDFS(root, nullptr, stoppable), stopAt_(stopAtVisit)
    {}
    void Visit() override
    {
        Add("Visit", GetCurrent());
        if (++visits_ == stopAt_)
            Stop();
    }
    void OnDescend(TreeNode* n) override { Add("Descend", n); }
    void OnSibling(TreeNode* n) override { Add("Sibling", n); }
    void OnAscend(TreeNode* n) override { Add("Ascend", n); }
    void OnLeaveUp(TreeNode* n) override { Add("LeaveUp", n); }
    void OnLeaveToSibling(TreeNode* n) override { Add("LeaveToSibling", n); }
    void OnLeaveDown(TreeNode* n) override { Add("LeaveDown", n); }
    void OnNodeDone(TreeNode* n) override { Add("NodeDone", n); }

    std::vector<std::string> trace;

private:
    void Add(const char* hook, TreeNode* node)
    {
        // Null is what the walk ascends to above a tree's root, and the sentinel is the node it
        // starts from. Both are sorted out before GetName is called on a real node.
        const std::string name = !node ? "null" : node == GetSentinel() ? "sentinel" : std::string(node->GetName());
        trace.push_back(std::string(hook) + " " + name);
    }
    int stopAt_;
    int visits_ = 0;
};

// Going down, the parent gets LeaveDown before the child gets Descend and Visit. Going up, the
// child gets LeaveUp and NodeDone before the parent gets Ascend. NodeDone comes after everything
// below a node is finished: right after the visit and leave for x, but after x for sub.
TEST_F(TreeIteratorTest, DepthFirstWalkCallsEveryHookInOrder)
{
    OwnedTree tree(ThreeLevels());
    TraceIterator walk(tree.Get());
    EXPECT_EQ(walk.Run(), 1);
    const std::vector<std::string> expected = {
        "LeaveDown sentinel", "Descend root", "Visit root",    "LeaveDown root", "Descend sub", "Visit sub",
        "LeaveDown sub",      "Descend x",    "Visit x",       "LeaveUp x",      "NodeDone x",  "Ascend sub",
        "LeaveToSibling sub", "NodeDone sub", "Sibling y",     "Visit y",        "LeaveUp y",   "NodeDone y",
        "Ascend root",        "LeaveUp root", "NodeDone root", "Ascend null",
    };
    EXPECT_EQ(walk.trace, expected);

    walk.trace.clear(); // a second run walks again from the sentinel
    EXPECT_EQ(walk.Run(), 1);
    EXPECT_EQ(walk.trace, expected);
}

// Started at sub, the walk does not stop after sub's own nodes but goes on to its sibling y. It
// ends on the ascent to root, which is neither visited nor reported as done.
TEST_F(TreeIteratorTest, WalkOfASubtreeEndsAtItsParentAfterItsFollowingSiblings)
{
    OwnedTree tree(ThreeLevels());
    TreeNode* sub = tree->GetFirstChild();
    TraceIterator walk(sub);
    walk.Run();
    const std::vector<std::string> expected = {
        "LeaveDown sentinel", "Descend sub", "Visit sub",          "LeaveDown sub", "Descend x", "Visit x", "LeaveUp x",
        "NodeDone x",         "Ascend sub",  "LeaveToSibling sub", "NodeDone sub",  "Sibling y", "Visit y", "LeaveUp y",
        "NodeDone y",         "Ascend root"};
    EXPECT_EQ(walk.trace, expected);
    EXPECT_EQ(sub->GetParent(), tree.Get()); // the walk leaves the root's parent link alone
}

TEST_F(TreeIteratorTest, SingleRootIsVisitedOnce)
{
    // A node without children gets no LeaveDown: the visit is followed at once by LeaveUp, and the
    // null parent ends the walk.
    OwnedTree tree(Node(NodeKind::Folder, "alone"));
    TraceIterator walk(tree.Get());
    walk.Run();
    EXPECT_EQ(walk.trace,
              (std::vector<std::string>{"LeaveDown sentinel", "Descend alone", "Visit alone", "LeaveUp alone",
                                        "NodeDone alone", "Ascend null"}));
}

TEST_F(TreeIteratorTest, StoppableWalkStopsAfterTheVisitThatStopsIt)
{
    OwnedTree tree(ThreeLevels());
    TraceIterator walk(tree.Get(), true, 3);
    // The third visit is x, after root and sub. Run returns 0 for a walk cut short and 1 for a
    // complete one, and x gets neither LeaveUp nor NodeDone, so the trace ends at its ninth entry.
    EXPECT_EQ(walk.Run(), 0);
    ASSERT_FALSE(walk.trace.empty());
    EXPECT_EQ(walk.trace.back(), "Visit x");
    EXPECT_EQ(walk.trace.size(), 9u);

    // A walk that may be stopped but is not gives as many entries as an ordinary one: 22 for these
    // four nodes.
    TraceIterator whole(tree.Get(), true);
    EXPECT_EQ(whole.Run(), 1);
    EXPECT_EQ(whole.trace.size(), 22u);
}

TEST_F(TreeIteratorTest, StoppingAnUnstoppableWalkThrows)
{
    OwnedTree tree(ThreeLevels());
    TraceIterator walk(tree.Get());
    // Initialize has to succeed first, so that the exception comes from the walk not being
    // stoppable and not from a missing root.
    ASSERT_TRUE(walk.Initialize());
    EXPECT_THROW(walk.NextStoppable(), Exception);
}

TEST_F(TreeIteratorTest, WalkWithoutRootDoesNothing)
{
    TraceIterator walk(nullptr);
    testing::internal::CaptureStdout();
    // The same 0 as for a stopped walk; the message on standard output is what tells the two
    // apart.
    EXPECT_EQ(walk.Run(), 0);
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Failed to Run Iterator. There is no Tree to iterate on.\nPlease set a Root for the Tree and try again.\n");
    EXPECT_TRUE(walk.trace.empty());
    EXPECT_THROW(walk.Next(), Exception); // no node to step from
}

TEST_F(TreeIteratorTest, DeleteTreeDestroysEachNodeOnceChildrenFirst)
{
    std::vector<std::string> destroyed;
    // Kept as a raw pointer because DeleteTree takes the tree over; an OwnedTree would destroy it
    // a second time.
    TreeNode* root = ThreeLevels(&destroyed);
    // Added after x but destroyed before it: AddChild puts w ahead of x and does not simply
    // append.
    root->GetFirstChild()->AddChild(Node(NodeKind::Leaf, "w", &destroyed));
    DeleteTree(root);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"w", "x", "sub", "y", "root"}));
    // Null is accepted and does nothing.
    DeleteTree(nullptr);
}

// Counts its destruction; the threads that destroy a large tree may do so at the same time.
class CountedAttributes : public TestAttributes {
public:
    // Keeps a reference to the counter, which must therefore outlive the object.
    CountedAttributes(AttributeTemplate* catalogue, std::atomic<int>& gone)
        : TestAttributes(catalogue, {FILE_NAME}), gone_(gone)
    {}
    ~CountedAttributes() override { ++gone_; }

private:
    std::atomic<int>& gone_;
};

// Large enough to be destroyed on several threads, with folders at three depths: a parent going
// before its children would be read after its end, which the sanitizer reports.
TEST_F(TreeIteratorTest, ALargeTreeIsDestroyedOnceWholeChildrenFirst)
{
    std::atomic<int> gone{0};
    // One attribute object serves all the leaves, so its reference count tells how many leaves are
    // still alive. It is declared after gone and so destroyed before it, as its destructor still
    // raises the counter.
    const CountedRef<FATFile> shared(new CountedAttributes(catalogue_.Get(), gone));
    const auto folder = [&] {
        return CreateTreeNode(NodeKind::Folder, MakeOwned<FATFile, CountedAttributes>(catalogue_.Get(), gone))
            .Release();
    };
    const auto leaf = [&] { return CreateTreeNode(NodeKind::Leaf, shared.Get()).Release(); };
    TreeNode* root = folder();
    int folders = 1;
    int leaves = 0;
    // Makes 1 + 40 * 2 = 81 folders and 40 * 150 = 6,000 leaves. In each group 30 leaves hang from
    // the upper folder and 120 from the lower one, so leaves lie at two depths.
    for (int top = 0; top < 40; ++top) {
        TreeNode* upper = folder();
        TreeNode* lower = folder();
        root->AddChild(upper);
        upper->AddChild(lower);
        folders += 2;
        for (int i = 0; i < 150; ++i, ++leaves)
            (i % 5 == 0 ? upper : lower)->AddChild(leaf());
    }
    // 6,000 leaves and the variable shared make 6,001 references.
    EXPECT_EQ(shared->ReferenceCount(), static_cast<uint32_t>(leaves + 1));
    DeleteTree(root);
    // Just the 81 folders count here, because shared still keeps the leaves' object alive. The
    // count of 1 below shows that each leaf gave up its reference exactly once.
    EXPECT_EQ(gone.load(), folders);
    EXPECT_EQ(shared->ReferenceCount(), 1U);
}

TEST_F(TreeIteratorTest, CountAndCollectTheFiles)
{
    OwnedTree tree(ThreeLevels());
    AllFilesCountIterator count(tree.Get());
    count.Run();
    EXPECT_EQ(count.GetCount(), 2);
    // One slot for two files: x is stored and y has to be left out.
    std::vector<TreeNode*> nodes(1);
    AllFilesCollectIterator collect(tree.Get(), nodes);
    collect.Run();
    EXPECT_EQ(collect.GetCollected(), 1u); // never past the end of the array
    EXPECT_EQ(nodes[0]->GetName(), "x");
}

TEST_F(TreeIteratorTest, IndexTagsNumberChildrenDownToZero)
{
    OwnedTree tree(Node(NodeKind::Folder, "root"));
    TreeNode* folder = Node(NodeKind::Folder, "folder");
    TreeNode* empty = Node(NodeKind::Folder, "zempty");
    TreeNode* mail = Node(NodeKind::Mail, "mail");
    TreeNode* file = Node(NodeKind::Leaf, "file");
    // Given in the order in which the tree holds them, which the tags below depend on.
    for (TreeNode* n : {folder, empty, mail, file})
        tree->AddChild(n);
    folder->AddChild(Node(NodeKind::Leaf, "a"));
    folder->AddChild(Node(NodeKind::Leaf, "b"));
    mail->AddChild(Node(NodeKind::Leaf, "attachment"));
    // The children's tags are built on the root's, so the root needs its tag before the call.
    StoreText(*tree->GetAttributes(), INDEX_TAG, "0");
    testing::internal::CaptureStdout();
    tree->AssignIndexTags();
    testing::internal::GetCapturedStdout();
    const auto tag = [](TreeNode* n) { return std::string(n->GetAttributes()->GetTextValue(INDEX_TAG)); };
    // A tag is the parent's tag, a dot and the number of siblings that follow. Three follow
    // folder, which gives 0.3; one follows its child a, which gives 0.3.1. The last child ends in
    // 0, and attachments below a mail are numbered like files in a folder.
    EXPECT_EQ(tag(folder), "0.3");
    EXPECT_EQ(tag(empty), "0.2");
    EXPECT_EQ(tag(mail), "0.1");
    EXPECT_EQ(tag(file), "0.0");
    EXPECT_EQ(tag(folder->GetFirstChild()), "0.3.1");
    EXPECT_EQ(tag(folder->GetLastChild()), "0.3.0");
    EXPECT_EQ(tag(mail->GetFirstChild()), "0.1.0");
    EXPECT_EQ(file->GetAttributes()->GetValue(TREE_PATH), nullptr);
}

TEST_F(TreeIteratorTest, RelinkSiblingsRepairsBackLinksAndLastChildren)
{
    OwnedTree tree(ThreeLevels());
    TreeNode* sub = tree->GetFirstChild();
    TreeNode* y = sub->GetNext();
    // Breaks a back link and two last-child links but leaves the first-child and next links whole,
    // which is what the repair can go by. One call on the root also mends sub, a level further
    // down.
    y->SetPrevious(nullptr);
    tree->SetLastChild(sub);
    sub->SetLastChild(nullptr);
    tree->RelinkSiblings();
    EXPECT_EQ(y->GetPrevious(), sub);
    EXPECT_EQ(tree->GetLastChild(), y);
    EXPECT_EQ(sub->GetLastChild(), sub->GetFirstChild());
}

// Records the name of every record written.
class RecordingWriter : public ExportRecordWriter {
public:
    void WriteExportRecord(FATFile& attributes, std::FILE* file) override
    {
        // The attributes must stand at the start of their record when the writer gets them.
        EXPECT_TRUE(attributes.IsAtRecordStart());
        names.emplace_back(attributes.GetTextValue(FILE_NAME));
        std::fprintf(file, "%s\n", names.back().c_str());
    }
    std::vector<std::string> names;
};

class ExportSubtreeTest : public TreeIteratorTest {
protected:
    void SetUp() override
    {
        path_ =
            (std::filesystem::temp_directory_path() / ("qdx-export-" + std::to_string(::getpid()) + ".txt")).string();
        // The old line must be gone after an export, which shows that the file is replaced and not
        // appended to.
        std::ofstream(path_) << "old content\n";
    }
    void TearDown() override { std::filesystem::remove(path_); }
    SubtreeExport Target(int32_t inspectionKind = InspectionKinds::FileSystem)
    {
        return SubtreeExport{path_, writer_, inspectionKind};
    }
    std::string File() const
    {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string path_;
    RecordingWriter writer_;
};

TEST_F(ExportSubtreeTest, ExportsADeepCopyOneLinePerNode)
{
    OwnedTree tree(ThreeLevels());
    OwnedTree copy = tree->ExportSubtree(Target());
    ASSERT_TRUE(copy);
    EXPECT_EQ(writer_.names, (std::vector<std::string>{"root", "sub", "x", "y"}));
    EXPECT_EQ(File(), "root\nsub\nx\ny\n");

    TreeNode* copiedSub = copy->GetFirstChild();
    EXPECT_EQ(copy->GetParent(), nullptr);
    // The copy has attribute objects of its own, and the links checked below lead to nodes of the
    // copy, so it can outlive the tree it was made from.
    EXPECT_NE(copy->GetAttributes(), tree->GetAttributes());
    EXPECT_EQ(copiedSub->GetName(), "sub");
    EXPECT_EQ(copiedSub->GetParent(), copy.Get());
    EXPECT_EQ(copiedSub->GetFirstChild()->GetName(), "x");
    EXPECT_EQ(copiedSub->GetFirstChild()->GetParent(), copiedSub);
    EXPECT_EQ(copiedSub->GetNext()->GetName(), "y");
    EXPECT_EQ(copiedSub->GetNext()->GetPrevious(), copiedSub);
    EXPECT_EQ(copy->GetLastChild(), copiedSub->GetNext());
    EXPECT_EQ(copiedSub->GetLastChild(), copiedSub->GetFirstChild());
}

TEST_F(ExportSubtreeTest, FlaggedNodesAndOutlookMailsHaveNoLines)
{
    OwnedTree tree(ThreeLevels());
    TreeNode* sub = tree->GetFirstChild();
    sub->SetFlag(1); // x below it is not flagged itself and keeps its line
    TreeNode* mail = Node(NodeKind::Mail, "mail");
    // Added last but exported before y, because AddChild places the mail ahead of the leaf.
    tree->AddChild(mail);
    mail->AddChild(Node(NodeKind::Leaf, "attachment"));
    tree->ExportSubtree(Target());
    EXPECT_EQ(writer_.names, (std::vector<std::string>{"root", "x", "mail", "attachment", "y"}));

    // The writer keeps adding to names, so it is cleared before the second export.
    writer_.names.clear();
    // In an Outlook inspection the mail loses its line, but the attachment below it keeps its own,
    // just as x does below the flagged sub.
    tree->ExportSubtree(Target(InspectionKinds::Outlook));
    EXPECT_EQ(writer_.names, (std::vector<std::string>{"root", "x", "attachment", "y"}));
}

TEST_F(ExportSubtreeTest, UnwritableExportFileThrows)
{
    OwnedTree tree(ThreeLevels());
    // The folder is missing, so the file cannot be created even by root, whom a write-protected
    // file would not stop.
    EXPECT_THROW(tree->ExportSubtree(SubtreeExport{"/nonexistent-folder/Export.txt", writer_}), Exception);
}

} // namespace
