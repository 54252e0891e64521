// The visitors of the Word export: one counts the blocks for the progress range, the other
// writes the label lines of every node that is not a mail with attachments.
#pragma once

#include "model/tree/TreeIterator.h"

#include <cstdint>
#include <cstdio>

class TreeNode;
class WordExporter;

// Whether the node gets a block of label lines (a mail's attachments get theirs, the mail none).
bool HasWordBlock(const TreeNode* node);

class WordBlockCounter : public TreeIteratorDFS {
public:
    explicit WordBlockCounter(TreeNode* root) : TreeIteratorDFS(root) {}
    void Visit() override;
    uint64_t Count() const { return count_; }

private:
    uint64_t count_ = 0;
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
