// The visitors of the Word export: one counts every node for the progress range, the other
// writes the label lines of every node that is not a mail with attachments.
#pragma once

#include "model/tree/TreeIterator.h"

#include <cstdio>

class WordExporter;

class WordNodeCounter : public TreeIteratorDFS {
public:
    explicit WordNodeCounter(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override { ++count_; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

class WordRowVisitor : public TreeIteratorDFS {
public:
    WordRowVisitor(TreeNode* root, WordExporter* exporter, std::FILE* stream)
        : TreeIteratorDFS(root, exporter), stream_(stream)
    {}
    void Visit() override;

private:
    std::FILE* stream_;
};
