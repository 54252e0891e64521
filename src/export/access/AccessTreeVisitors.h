// The two walks of the Access export: one counts the nodes for the progress range, the other
// writes one data-file row per node (a mail with attachments has none) and steps the progress.
#pragma once

#include "model/tree/TreeIterator.h"

#include <cstdio>

class AccessExporter;

class AccessNodeCounter : public TreeIteratorDFS {
public:
    explicit AccessNodeCounter(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override { ++count_; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

class AccessRowVisitor : public TreeIteratorDFS {
public:
    AccessRowVisitor(TreeNode* root, AccessExporter& exporter, std::FILE* stream)
        : TreeIteratorDFS(root, &exporter), stream_(stream)
    {}
    void Visit() override;

private:
    std::FILE* stream_;
};
