// Links many new children under a container at once, in the order TreeNode::AddChild gives them
// (higher kind first, then name without case, equal names in the order given). AddChild walks the
// child list for each node, which is quadratic for the large flat results of searches.
#pragma once

#include "model/tree/TreeNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The new children of one container with their sort keys, taken as they are added: the caller
// has the kind and name of the node it cloned at hand, and a sort that looked them up again
// would reach every node's attributes once more, and each name many times.
class OrderedChildren {
public:
    OrderedChildren() = default;
    explicit OrderedChildren(std::size_t expected);

    // The child must be unlinked; kind and name are its own.
    void Add(OwnedTree child, int32_t kind, std::string_view name);
    // Reads kind and name from the child.
    void Add(OwnedTree child);
    // A childless clone of the source (its Clone(false)), made when the children are linked: made
    // in their linked order, the clones lie in memory as they stand in the list. The source must
    // stay as it is until then.
    void AddClone(const TreeNode& source, int32_t kind, std::string_view name);
    bool IsEmpty() const { return children_.empty(); }
    // Room for so many children in all, of either way of adding: growing by steps would copy
    // the keys into new memory again and again.
    void Reserve(std::size_t children);

    // Puts the keys in the order the children are linked in; a worker thread can do it for the
    // part it gathered.
    void Sort();

    // The container takes every child over in order; this holder is empty afterwards. Children
    // already under the container keep their places and each new one finds its own. Many children
    // of an empty container are linked on up to `threads` threads.
    void LinkUnder(TreeNode& container, std::size_t threads = 1);
    // The same for the children of several holders, those of an earlier holder going first among
    // equal names: as if they had all been added to one holder in turn.
    static void LinkUnder(TreeNode& container, std::span<OrderedChildren> parts, std::size_t threads = 1);

private:
    // 32 bytes: a search of a large tree makes one for every node.
    struct Key {
        std::array<uint64_t, 2> Prefix; // the first folded bytes, big-endian, zeros after the end
        uint32_t Offset;                // in names_ of the folded bytes after the prefix
        uint32_t Length;
        uint32_t Position; // keeps equal names in the order given
        int32_t Kind;
    };

    void AddKey(int32_t kind, std::string_view name);
    bool GoesFirst(const Key& a, const Key& b) const;
    // The name order alone; 0 for equal names.
    static int CompareNames(const OrderedChildren& x, const Key& a, const OrderedChildren& y, const Key& b);
    // The children of all parts linked in merged order; they stay owned by the parts.
    struct Ranges;
    static Ranges CutRanges(std::span<OrderedChildren> parts, std::size_t wanted);
    // Links the range's children to each other and answers its first and last.
    static std::pair<TreeNode*, TreeNode*> MergeRange(std::span<OrderedChildren> parts, const Ranges& ranges,
                                                      std::size_t range, TreeNode& container);
    static void MergeAndLink(TreeNode& container, std::span<OrderedChildren> parts, std::size_t threads);
    // The child at the position, its clone made first where it has a source.
    TreeNode* ChildAt(std::size_t position);
    // Fetches the child at the position, or its source, ahead of its linking; or the source's
    // attribute object, once the source is at hand.
    void Prefetch(std::size_t position, bool attributes) const;
    // After a failed merge: every child alone again, owned by its part.
    static void Unlink(std::span<OrderedChildren> parts);

    std::vector<OwnedTree> children_;      // null where the child is still to be cloned
    std::vector<const TreeNode*> sources_; // empty, or one for each child: null where it is given
    std::vector<Key> keys_;
    std::string names_; // the folded bytes of every name after its prefix, one after another
    bool sorted_ = false;
};

// The children must be unlinked; the container takes them over and the vector is emptied.
void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children);
