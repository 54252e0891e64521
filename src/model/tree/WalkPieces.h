// A pre-order walk of a tree cut into pieces that worker threads take one at a time. Every node
// lies in exactly one piece and the pieces stand in walk order, so what each piece gathers, joined
// in piece order, comes out as one walk would have given it. The walks only read the tree.
#pragma once

#include "model/tree/TreeNode.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

// A run of siblings from First to Last, each with its whole subtree, or one node alone.
struct WalkPiece {
    const TreeNode* First = nullptr;
    const TreeNode* Last = nullptr;
    bool WithSubtrees = true;
};

// Pieces covering the root and every node below it, about `wanted` of them where the tree's
// shape allows.
std::vector<WalkPiece> CutWalk(const TreeNode& root, std::size_t wanted);

// The pieces, cut on until at least `leastSeen` nodes were looked at, and how many were: fewer
// when the tree has no more.
struct WalkCut {
    std::vector<WalkPiece> Pieces;
    std::size_t Seen = 0;
};
WalkCut CutWalk(const TreeNode& root, std::size_t wanted, std::size_t leastSeen);

// Calls visit with every node of the piece in walk order.
template <typename Visit>
void WalkPieceNodes(const WalkPiece& piece, Visit&& visit)
{
    for (const TreeNode* top = piece.First;; top = top->GetNext()) {
        if (!piece.WithSubtrees) {
            visit(*top);
        } else {
            for (const TreeNode* node = top; node != nullptr;) {
                visit(*node);
                if (TreeNode* child = node->GetFirstChild()) {
                    node = child;
                    continue;
                }
                while (node != top && node->GetNext() == nullptr)
                    node = node->GetParent();
                node = node == top ? nullptr : node->GetNext();
            }
        }
        if (top == piece.Last)
            break;
    }
}

// The threads a walk of a large tree uses: the hardware's, at most four, the caller's among them.
std::size_t WalkThreads();

// Runs work(i) once for every i below count on up to `threads` threads, the caller's among them,
// and returns when all are done. What work(i) threw stands at index i of the answer.
std::vector<std::exception_ptr> RunPieces(std::size_t count, std::size_t threads,
                                          const std::function<void(std::size_t)>& work);
