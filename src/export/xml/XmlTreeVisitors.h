// The two walks of the XML export: one counts the nodes for the progress range, the other writes
// one data-file row per node and steps the progress.
#pragma once

#include "model/tree/TreeIterator.h"

#include <cstdio>

class XmlExporter;

class XmlNodeCounter : public TreeIteratorDFS {
public:
    explicit XmlNodeCounter(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override { ++count_; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

class XmlRowVisitor : public TreeIteratorDFS {
public:
    XmlRowVisitor(TreeNode* root, XmlExporter& exporter, std::FILE* stream)
        : TreeIteratorDFS(root, &exporter), stream_(stream)
    {}
    void Visit() override;

private:
    std::FILE* stream_;
};
