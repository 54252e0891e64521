// Where the imports put each record: by its index tag, relative to the container placed last.
// Records come in the depth-first pre-order of the exports (each container before its
// contents), the root tagged "0" and a child tagged with its parent's tag, "." and a number.
// The children of a container are gathered while it is open and linked in the order
// TreeNode::AddChild gives them once the records leave it: adding them one at a time walks the
// child list for each, which is quadratic for a folder of many files.
#pragma once

#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"

#include <vector>

class IndexTagPlacement {
public:
    IndexTagPlacement() = default;
    ~IndexTagPlacement();
    IndexTagPlacement(const IndexTagPlacement&) = delete;
    IndexTagPlacement& operator=(const IndexTagPlacement&) = delete;

    // The first record's object becomes the root, a folder node, and the current parent.
    void PlaceRoot(OwnedPtr<FATFile> attributes);
    // Throws Exception "No Type is Found" when the current parent's or the record's INDEX_TAG is
    // missing. "FLD" and "VFLD" make a folder, "MFL" a mail, any other FILE_TYPE (none too) a leaf.
    void PlaceByIndexTag(OwnedPtr<FATFile> attributes, const char* source);

    bool HasRoot() const { return static_cast<bool>(root_); }
    // The whole tree, every child list linked.
    OwnedTree TakeTree();

private:
    // A container the records are still in, from the root down to the current parent, with the
    // children placed in it so far. They know their parent, which the climb asks, and are linked
    // when the container is closed.
    struct Open {
        TreeNode* container;
        std::vector<OwnedTree> children;
    };

    // Links the children of every container above the first `kept`.
    void CloseAbove(std::size_t kept);

    OwnedTree root_;
    std::vector<Open> open_;
};
