// A result view for the print tests: every node of a tree in depth-first order, shown in that
// order (or in an order the test gives), titled by the root.
#pragma once

#include "export/print/PreviewView.h"
#include "model/tree/TreeNode.h"

#include <vector>

class TreeRowsView : public PreviewView {
public:
    explicit TreeRowsView(TreeNode* root, int32_t copies = 1) : root_(root)
    {
        for (int32_t i = 0; i < copies; ++i)
            Collect(root);
        for (int32_t i = 0; i < static_cast<int32_t>(items_.size()); ++i)
            order_.push_back(i);
    }
    int32_t GetRowCount() const override { return static_cast<int32_t>(order_.size()); }
    std::span<const int32_t> GetDisplayOrder() const override { return order_; }
    std::span<TreeNode* const> GetItems() const override { return items_; }
    TreeNode* GetTitleNode() const override { return root_; }

    void SetOrder(std::vector<int32_t> order) { order_ = std::move(order); }

private:
    void Collect(TreeNode* node)
    {
        items_.push_back(node);
        for (TreeNode* child = node->GetFirstChild(); child; child = child->GetNext())
            Collect(child);
    }

    TreeNode* root_;
    std::vector<TreeNode*> items_;
    std::vector<int32_t> order_;
};
