// The visitors the core itself uses: counting and collecting files, deleting, copying, a walk
// that does nothing, and the export of one record per node.
#pragma once

#include <cstdio>
#include <span>

#include "model/exportfields/ExportRecordWriter.h"
#include "model/tree/TreeIterator.h"

// Counts the nodes of kind 1.
class AllFilesCountIterator : public TreeIteratorDFS {
public:
    explicit AllFilesCountIterator(TreeNode* root, void* listView = nullptr) : TreeIteratorDFS(root, listView) {}
    void Visit() override;
    int32_t GetCount() const { return count_; }

private:
    int32_t count_ = 0;
};

// Stores the nodes of kind 1 at the next free positions of an array (never past its end).
class AllFilesCollectIterator : public TreeIteratorDFS {
public:
    AllFilesCollectIterator(TreeNode* root, std::span<TreeNode*> nodes, void* listView = nullptr)
        : TreeIteratorDFS(root, listView), nodes_(nodes)
    {}
    void Visit() override;
    std::size_t GetCollected() const { return next_; }

private:
    std::span<TreeNode*> nodes_;
    std::size_t next_ = 0;
};

// Deletes every node once its whole subtree is done, so children go before their parents.
class TreeDeleteIterator : public TreeIteratorDFS {
public:
    explicit TreeDeleteIterator(TreeNode* root) : TreeIteratorDFS(root) {}
    void OnNodeDone(TreeNode* node) override;
    bool WrapUp() override { return true; }
};

// Builds a deep copy (attributes cloned) of the walked tree.
class TreeCopyIterator : public TreeIteratorDFS {
public:
    explicit TreeCopyIterator(TreeNode* root) : TreeIteratorDFS(root) {}
    ~TreeCopyIterator() override;

    bool Initialize() override;
    void OnDescend(TreeNode* child) override;
    void OnSibling(TreeNode* sibling) override;
    void OnAscend(TreeNode* parent) override;
    bool WrapUp() override;
    // The copy, once the walk is done; a copy that was not taken is deleted with the iterator.
    OwnedTree TakeCopy();

private:
    OwnedPtr<TreeNode> copiedSentinel_;
    TreeNode* cursor_ = nullptr;
    TreeNode* copy_ = nullptr;
};

// Walks and does nothing.
class TreeWalkIterator : public TreeIteratorDFS {
public:
    explicit TreeWalkIterator(TreeNode* root) : TreeIteratorDFS(root) {}
};

// Writes one export record per node in walk order. A flagged node has no line (the nodes under
// it keep theirs), and mail nodes of an Outlook result have no line of their own.
class TreeExportIterator : public TreeIteratorDFS {
public:
    TreeExportIterator(TreeNode* root, ExportRecordWriter& writer, std::FILE* file, int32_t inspectionKind)
        : TreeIteratorDFS(root), writer_(writer), file_(file), inspectionKind_(inspectionKind)
    {}
    void Visit() override;

private:
    ExportRecordWriter& writer_;
    std::FILE* file_;
    int32_t inspectionKind_;
};
