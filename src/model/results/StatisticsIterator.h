// The statistics visitor: every container is reset when it is entered and adds its totals into
// its parent when it is left, so each ends with the totals of its subtree; every node gets its
// tree path. With the file propagation, the files and folders of a folder add into totals the
// walk keeps for it, stored once when the folder is left: the same numbers as one store per
// child, without a look-up of the folder's values for every child. With index tags on, each child
// list is tagged and relinked as the walk enters it, while the memory is in the cache, instead of
// in a second walk of the whole tree: the tags, links and traced names come out as the separate
// walk gives them when folders stand before the files and mails beside them, as the child order
// has them.
#pragma once

#include "model/tree/TreeIterator.h"

#include <cstdint>
#include <string>
#include <vector>

// What the pass does at a node once its counts are reset, before its children: its tree path
// (built in `path`), and the slots only a grouping needed given back.
void VisitStatisticsNode(TreeNode& node, std::string& path);

class StatisticsIterator : public TreeIteratorDFS {
public:
    enum class Propagation { Files, Mails };
    enum class IndexTags { Later, InTheWalk };

    StatisticsIterator(TreeNode* root, Propagation propagation, IndexTags tags);

    void Visit() override;
    void OnDescend(TreeNode* child) override;
    void OnSibling(TreeNode* sibling) override;
    void OnAscend(TreeNode* parent) override;
    void OnLeaveUp(TreeNode* node) override;
    void OnLeaveToSibling(TreeNode* node) override;

private:
    // What the children of one folder have added so far.
    struct Totals {
        TreeNode* folder = nullptr;
        int64_t files = 0, folders = 0, size = 0;
        bool added = false;
    };

    void Propagate(TreeNode& node);
    bool AddToTotals(TreeNode& node);
    void StoreTotals(const Totals& totals) const;
    void EnterChildList(TreeNode& parent);

    Propagation propagation_;
    IndexTags tags_;
    // The container whose children went untagged (it has no tag): below it the links alone are
    // set, as the separate walk stops tagging there.
    TreeNode* untagged_ = nullptr;
    // One entry per folder whose children are being walked, the innermost last.
    std::vector<Totals> totals_;
    std::string path_;
};
