// The older front end's list: the current held result as the document list shows it (the same
// model, the result's own columns) but without editing. It lists the root's children, or every
// file after All Files; while it does not show all, only what the post-inspection filter accepts.
// Printing reads its rows through the print view's operations.
#pragma once

#include "export/print/PreviewView.h"

#include <QPointer>
#include <QTableView>
#include <cstdint>
#include <vector>

class AttributeTemplate;
class InspectionResult;
class QWidget;
class ResultListModel;

class PreviewListView : public ::PreviewView {
public:
    // The list is a child of the window and goes with this object.
    explicit PreviewListView(QWidget* window);
    ~PreviewListView() override;
    PreviewListView(const PreviewListView&) = delete;
    PreviewListView& operator=(const PreviewListView&) = delete;

    void ShowAllFiles(QWidget* owner, InspectionResult* root);
    // Lists the root's children; null keeps the result shown.
    void ShowResult(QWidget* window, InspectionResult* root);
    void UpdateColumns(QWidget* owner);
    void Paint();
    QTableView* GetListWindow() const { return table_; }
    void SetShowAll(bool showAll);
    // Null takes the pending result over as the first held result and shows it.
    int32_t ShowRoot(InspectionResult* root, int32_t flag);
    void Refresh();
    void RunExtraCommand() {}
    // Column Settings over the shown result's catalogue.
    void ChooseAttributes(QWidget* owner);

    bool GetShowAll() const { return showAll_; }
    InspectionResult* GetShownResult() const { return shown_; }
    AttributeTemplate* GetCatalogue() const;

    int32_t GetRowCount() const override { return static_cast<int32_t>(rows_.size()); }
    std::span<const int32_t> GetDisplayOrder() const override { return order_; }
    std::span<TreeNode* const> GetItems() const override { return rows_; }
    TreeNode* GetTitleNode() const override;
    std::vector<int32_t> GetColumnIds() const override { return columnIds_; }

private:
    void ListRows();
    bool Accepted(const TreeNode& node) const;

    QPointer<QTableView> table_;
    ResultListModel* model_;
    InspectionResult* shown_ = nullptr;
    std::vector<TreeNode*> rows_;
    std::vector<int32_t> order_;
    std::vector<int32_t> columnIds_;
    bool allFiles_ = false;
    bool showAll_ = true;
};

// The Anchor's preview view when it is this list, else null.
PreviewListView* ThePreviewListView();
