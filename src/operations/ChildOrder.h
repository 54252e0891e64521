// Links many new children under a container at once, in the order TreeNode::AddChild gives them
// (higher kind first, then name without case, equal names in the order given). AddChild walks the
// child list for each node, which is quadratic for the large flat results of searches.
#pragma once

#include "model/TreeNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
    bool IsEmpty() const { return children_.empty(); }

    // The container takes every child over in order; this holder is empty afterwards. Children
    // already under the container keep their places and each new one finds its own.
    void LinkUnder(TreeNode& container);

private:
    struct Key {
        std::array<uint64_t, 2> Prefix; // the first folded bytes, big-endian, zeros after the end
        std::size_t Offset; // of the folded name in names_
        std::size_t Length;
        std::size_t Position; // keeps equal names in the order given
        int32_t Kind;
    };

    bool GoesFirst(const Key& a, const Key& b) const;

    std::vector<OwnedTree> children_;
    std::vector<Key> keys_;
    std::string names_; // every folded name, one after another
};

// The children must be unlinked; the container takes them over and the vector is emptied.
void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children);
