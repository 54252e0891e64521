// The result view that printing reads its rows from: how many rows it shows, which item stands at
// each row position, the items themselves, the attributes it shows as columns and the node whose
// name titles the preview. The front end's list view implements it; printing holds the one in use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TreeNode;

class PreviewView {
public:
    virtual ~PreviewView() = default;
    virtual int32_t GetRowCount() const = 0;
    // Row position -> index into GetItems().
    virtual std::span<const int32_t> GetDisplayOrder() const = 0;
    virtual std::span<TreeNode* const> GetItems() const = 0;
    // Null when there is none.
    virtual TreeNode* GetTitleNode() const = 0;
    // The attribute ids of the shown columns, left to right.
    virtual std::vector<int32_t> GetColumnIds() const { return {}; }
};

// The view printing reads: the one the front end shows, or null.
PreviewView* ShownPreviewView();
// Holds `view` (null: none), deleting the one held before.
void HoldPreviewView(std::unique_ptr<PreviewView> view);
