/*
 * Fills a read-only table from one inspection result, which it points to but does not own. Each
 * way of showing a result sets the result and the listing mode, then rebuilds the columns from the
 * result's catalogue and the rows from its tree. Row building applies the kept filter last and
 * gives the model the address of the row vector. The result must stay alive while it is shown.
 */
#include "app/frontend/PreviewListView.h"
#include "model/attributes/InspectionKinds.h"

#include "app/dialogs/settings/CAttributeSelectorDialog.h"
#include "app/frontend/FrontEndState.h"
#include "app/views/ResultListModel.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/results/InspectionResult.h"
#include "model/values/PropertyType.h"
#include "model/tree/TreeNode.h"
#include "model/tree/TreeVisitors.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "settings/Anchor.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

PreviewListView::PreviewListView(QWidget* window) : table_(new QTableView(window))
{
    table_->setObjectName(QStringLiteral("PreviewList"));
    model_ = new ResultListModel(table_);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(false);
}

PreviewListView::~PreviewListView()
{
    // The model is a child of the table, so its rows must be taken away before the table is
    // deleted.
    model_->SetRows(nullptr);
    delete table_.data();
}

AttributeTemplate* PreviewListView::GetCatalogue() const
{
    // Any missing link, be it the result, its root or the root's attributes, gives null.
    const TreeNode* root = shown_ != nullptr ? shown_->GetRoot() : nullptr;
    return root != nullptr && root->GetAttributes() != nullptr ? root->GetAttributes()->GetTemplate() : nullptr;
}

TreeNode* PreviewListView::GetTitleNode() const
{
    return shown_ != nullptr ? shown_->GetRoot() : nullptr;
}

void PreviewListView::ShowAllFiles(QWidget*, InspectionResult* root)
{
    // Null empties the list here, while ShowResult keeps the old result.
    shown_ = root;
    allFiles_ = true;
    UpdateColumns(nullptr);
    ListRows();
}

void PreviewListView::ShowResult(QWidget*, InspectionResult* root)
{
    if (root != nullptr)
        shown_ = root;
    allFiles_ = false;
    UpdateColumns(nullptr);
    ListRows();
}

void PreviewListView::UpdateColumns(QWidget*)
{
    std::vector<int32_t> ids;
    std::vector<QString> headers;
    std::vector<Qt::Alignment> alignments;
    std::vector<int> widths;
    const AttributeTemplate* catalogue = GetCatalogue();
    for (AttributeTemplateNode* node = catalogue != nullptr ? catalogue->GetSelectedHead() : nullptr; node != nullptr;
         node = node->GetNextSelected()) {
        const AttributeDefinition& definition = node->GetDefinition();
        ids.push_back(definition.GetId());
        headers.push_back(QString::fromStdString(definition.GetDisplayName()));
        // Text is aligned left, values of other types right.
        alignments.push_back(definition.GetValueType() == PropertyType::Text ? Qt::AlignLeft : Qt::AlignRight);
        widths.push_back(definition.GetPixelWidth());
    }
    // Copied before the move below, as GetColumnIds still has to supply the ids.
    columnIds_ = ids;
    model_->SetColumns(std::move(ids), std::move(headers), std::move(alignments));
    // Widths can be set only once the model has its new columns.
    for (std::size_t column = 0; column < widths.size(); ++column)
        table_->setColumnWidth(static_cast<int>(column), widths[column]);
}

void PreviewListView::Paint()
{
    table_->viewport()->update();
}

// Concerns the filter alone. Which nodes are candidates depends on allFiles_, so every file can be
// listed and still be filtered.
void PreviewListView::SetShowAll(bool showAll)
{
    showAll_ = showAll;
    ListRows();
}

int32_t PreviewListView::ShowRoot(InspectionResult* root, int32_t)
{
    if (root == nullptr) {
        FrontEndState& state = TheFrontEndState();
        // Release takes the result from the Anchor, leaving one owner. Without a pending result
        // the first held one is shown again.
        if (TheAnchor->PendingResult)
            state.FirstHeldRoot = OwnedPtr<InspectionResult>(TheAnchor->PendingResult.Release());
        root = state.FirstHeldRoot.Get();
    }
    // Whatever was shown before may be gone with the result it belonged to.
    shown_ = root;
    allFiles_ = false;
    UpdateColumns(nullptr);
    ListRows();
    return root != nullptr ? 1 : 0;
}

// Keeps the result and its columns and only walks the tree and filter anew.
void PreviewListView::Refresh()
{
    ListRows();
}

void PreviewListView::ChooseAttributes(QWidget* owner)
{
    AttributeTemplate* catalogue = GetCatalogue();
    if (catalogue == nullptr)
        return;
    CAttributeSelectorDialog dialog(owner, *catalogue, TheAnchor->InspectionKind == InspectionKinds::Outlook);
    dialog.DoModal();
}

bool PreviewListView::Accepted(const TreeNode& node) const
{
    const Filter* filter = KeptPostInspectionFilter();
    if (showAll_ || filter == nullptr || !filter->HoldsConditions())
        return true;
    const FATFile* object = node.GetAttributes();
    // Once a filter with conditions applies, a node without attributes is left out.
    return object != nullptr && filter->PassesAs(*object, node.GetKind() == NodeKind::Folder);
}

void PreviewListView::ListRows()
{
    std::vector<TreeNode*> rows;
    TreeNode* root = shown_ != nullptr ? shown_->GetRoot() : nullptr;
    if (root != nullptr && allFiles_) {
        AllFilesCountIterator counter(root);
        counter.Run();
        // The collector fills a vector sized beforehand, hence the counting walk. A negative count
        // becomes 0 instead of a huge unsigned size.
        rows.resize(static_cast<std::size_t>(std::max(counter.GetCount(), 0)));
        AllFilesCollectIterator collector(root, rows);
        collector.Run();
        // Cuts off unfilled places, so that no null reaches Accepted below: 5 counted and 4
        // collected leave 4 rows.
        rows.resize(collector.GetCollected());
    } else if (root != nullptr) {
        for (TreeNode* child = root->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            // Children with a nonzero flag are skipped in this mode.
            if (child->GetFlag() == 0)
                rows.push_back(child);
        }
    }
    std::erase_if(rows, [this](const TreeNode* node) { return !Accepted(*node); });
    rows_ = std::move(rows);
    order_.resize(rows_.size());
    // The display order equals the row order: three rows give 0, 1, 2.
    std::iota(order_.begin(), order_.end(), 0);
    model_->SetRows(&rows_);
}

PreviewListView* ThePreviewListView()
{
    // The cast gives null both when no view is held and when it is of another type.
    return dynamic_cast<PreviewListView*>(ShownPreviewView());
}
