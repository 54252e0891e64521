// The destruction of whole trees. A large tree is destroyed on several threads: its walk is cut
// into pieces as a search cuts it, each piece's nodes destroyed with their subtrees by one thread,
// and the nodes the cut went through after all of them, children before their parents.
#include "model/tree/TreeNode.h"
#include "model/tree/TreeVisitors.h"
#include "model/tree/WalkPieces.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

// Below this many nodes, starting threads costs more than destroying on one.
constexpr std::size_t NodesWorthThreads = 4096;

// The node and every node below it, children before their parents; its siblings stay (the
// delete iterator takes a root's following siblings along).
void DeleteOne(TreeNode* top)
{
    TreeNode* node = top;
    while (true) {
        while (TreeNode* child = node->GetFirstChild())
            node = child;
        // Every child of the node is gone: the node goes, then its next sibling's subtree or,
        // when it was the last child, its parent.
        while (true) {
            if (node == top) {
                DestroyNode(node);
                return;
            }
            TreeNode* next = node->GetNext();
            TreeNode* parent = node->GetParent();
            DestroyNode(node);
            if (next != nullptr) {
                node = next;
                break;
            }
            node = parent;
        }
    }
}

// How many siblings ahead the attribute objects are fetched: each node's release of its
// reference waits on memory that another tree, or a long walk ago, left.
constexpr int FetchedAhead = 4;

// Only the piece's own nodes are read: the last one's sibling belongs to another piece.
void DeletePiece(const WalkPiece& piece)
{
    auto* top = const_cast<TreeNode*>(piece.First);
    TreeNode* ahead = top;
    const auto fetchAhead = [&] {
        if (ahead != piece.Last) {
            ahead = ahead->GetNext();
            __builtin_prefetch(ahead->GetAttributes(), 1);
        }
    };
    for (int i = 0; i < FetchedAhead; ++i)
        fetchAhead();
    while (true) {
        const bool last = top == piece.Last;
        TreeNode* next = last ? nullptr : top->GetNext();
        DeleteOne(top);
        if (last)
            return;
        top = next;
        fetchAhead();
    }
}

// False, with nothing destroyed, when the tree is small or the threads' bookkeeping could not be
// had.
bool DeleteInPieces(TreeNode& root)
{
    const std::size_t threads = WalkThreads();
    if (threads < 2 || root.GetNext() != nullptr || root.GetFirstChild() == nullptr)
        return false;
    try {
        const WalkCut cut = CutWalk(root, threads * 8, NodesWorthThreads);
        if (cut.Seen < NodesWorthThreads)
            return false;
        const std::vector<WalkPiece>& pieces = cut.Pieces;
        // The nodes that were cut stand before the pieces below them, so the reverse order
        // destroys children first.
        RunPieces(pieces.size(), threads, [&](std::size_t i) {
            if (pieces[i].WithSubtrees)
                DeletePiece(pieces[i]);
        });
        for (std::size_t i = pieces.size(); i-- > 0;)
            if (!pieces[i].WithSubtrees)
                DestroyNode(const_cast<TreeNode*>(pieces[i].First));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

void DeleteTree(TreeNode* root)
{
    if (root != nullptr && !DeleteInPieces(*root))
        TreeDeleteIterator(root).Run();
}

OwnedTree& OwnedTree::operator=(OwnedTree&& other) noexcept
{
    if (this != &other) {
        DeleteTree(root_);
        root_ = other.Release();
    }
    return *this;
}

OwnedTree::~OwnedTree()
{
    DeleteTree(root_);
}

TreeNode* OwnedTree::Release()
{
    return std::exchange(root_, nullptr);
}
