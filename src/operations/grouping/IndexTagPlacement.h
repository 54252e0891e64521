// Where the imports put each record: by its index tag, relative to the container placed last.
// Records come in the depth-first pre-order of the exports (each container before its
// contents), the root tagged "0" and a child tagged with its parent's tag, "." and a number.
#pragma once

#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"

class IndexTagPlacement {
public:
    // The first record's object becomes the root, a folder node, and the current parent.
    void PlaceRoot(OwnedPtr<FATFile> attributes);
    // Throws Exception "No Type is Found" when the current parent's or the record's INDEX_TAG is
    // missing. "FLD" and "VFLD" make a folder, "MFL" a mail, any other FILE_TYPE (none too) a leaf.
    void PlaceByIndexTag(OwnedPtr<FATFile> attributes, const char* source);

    bool HasRoot() const { return static_cast<bool>(root_); }
    OwnedTree TakeTree();

private:
    OwnedTree root_;
    TreeNode* parent_ = nullptr;
};
