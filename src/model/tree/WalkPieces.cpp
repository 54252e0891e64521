/*
 * Divides a tree walk into pieces and runs numbered work on a few threads. CutWalk starts with the
 * whole tree as one piece and, pass by pass, replaces a node that has children by the node alone
 * followed by pieces for its children, which keeps the walk order.
 */
#include "model/tree/WalkPieces.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

// Childless siblings go together, so a wide folder of files makes few pieces.
constexpr std::size_t LargestRun = 1024;
// Each pass cuts the single-node pieces one level deeper; a chain of folders stops it here.
constexpr int Passes = 16;

bool CanCut(const WalkPiece& piece)
{
    return piece.WithSubtrees && piece.First == piece.Last && piece.First->GetFirstChild() != nullptr;
}

// Answers the children looked at.
std::size_t AddChildPieces(const TreeNode& parent, std::vector<WalkPiece>& pieces)
{
    std::size_t seen = 0;
    WalkPiece run{nullptr, nullptr, true};
    std::size_t length = 0;
    const auto endRun = [&] {
        if (run.First != nullptr)
            pieces.push_back(run);
        run = {nullptr, nullptr, true};
        length = 0;
    };
    for (TreeNode* child = parent.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        ++seen;
        if (child->GetFirstChild() != nullptr) {
            // The pending run must go in first, or its nodes would come after a later sibling.
            endRun();
            pieces.push_back({child, child, true});
            continue;
        }
        if (run.First == nullptr)
            run.First = child;
        run.Last = child;
        // A folder of 2500 files gives runs of 1024, 1024 and 452.
        if (++length == LargestRun)
            endRun();
    }
    endRun();
    return seen;
}

} // namespace

std::vector<WalkPiece> CutWalk(const TreeNode& root, std::size_t wanted)
{
    return CutWalk(root, wanted, 0).Pieces;
}

WalkCut CutWalk(const TreeNode& root, std::size_t wanted, std::size_t leastSeen)
{
    WalkCut done{{{&root, &root, true}}, 1};
    std::vector<WalkPiece>& pieces = done.Pieces;
    // A pass cuts every piece it can, so the result may hold more than wanted.
    for (int pass = 0; pass < Passes && (pieces.size() < wanted || done.Seen < leastSeen); ++pass) {
        if (std::none_of(pieces.begin(), pieces.end(), CanCut))
            break;
        std::vector<WalkPiece> cut;
        cut.reserve(pieces.size() * 2);
        for (const WalkPiece& piece : pieces) {
            if (!CanCut(piece)) {
                cut.push_back(piece);
                continue;
            }
            // The node goes in without its subtree, which the pieces after it cover; no node is in
            // two pieces.
            cut.push_back({piece.First, piece.First, false});
            done.Seen += AddChildPieces(*piece.First, cut);
        }
        pieces.swap(cut);
    }
    return done;
}

std::size_t WalkThreads()
{
    // hardware_concurrency may answer 0, which becomes 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

std::vector<std::exception_ptr> RunPieces(std::size_t count, std::size_t threads,
                                          const std::function<void(std::size_t)>& work)
{
    std::vector<std::exception_ptr> thrown(count);
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                // An exception leaving a helper thread would end the program. Each index is taken
                // once, so no two threads write the same slot.
                thrown[i] = std::current_exception();
            }
        }
    };
    std::vector<std::jthread> helpers;
    // The caller works too: 4 threads for 3 items start 2 helpers.
    const std::size_t extra = std::min(threads, count) > 1 ? std::min(threads, count) - 1 : 0;
    helpers.reserve(extra);
    try {
        for (std::size_t i = 0; i < extra; ++i)
            helpers.emplace_back(take);
    } catch (const std::system_error&) {
        // The helpers that started and the caller do all the work.
    }
    take();
    // The helpers use next and thrown by reference, so they must finish before the return.
    helpers.clear(); // joins
    return thrown;
}
