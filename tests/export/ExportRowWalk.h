// A row visitor of the tests: every node in walk order (mail nodes of tree kind 2 left out when
// asked, as the Access export does) gets its first-cell flag set and is handed to the writer.
#pragma once

#include "model/tree/TreeIterator.h"

#include <functional>
#include <utility>

class ExportRowWalk : public TreeIteratorDFS {
public:
    ExportRowWalk(TreeNode* root, std::function<void(FATFile&)> write, bool skipMailNodes)
        : TreeIteratorDFS(root), write_(std::move(write)), skipMailNodes_(skipMailNodes)
    {}
    void Visit() override
    {
        TreeNode* node = GetCurrent();
        if (skipMailNodes_ && node->GetKind() == NodeKind::Mail)
            return;
        FATFile& attributes = *node->GetAttributes();
        attributes.SetAtRecordStart(true);
        write_(attributes);
    }

private:
    std::function<void(FATFile&)> write_;
    bool skipMailNodes_;
};
