/*
 * Fills the left tree with the containers of the result and reports which node is selected. Each
 * item carries a plain pointer to its TreeNode, which TreeItemNode reads back, so the nodes must
 * outlive the items. OnInitialUpdate fills the tree first and then makes the root current; the
 * selection change that follows sets CurrentNode before NodeSelected is emitted. A selection made
 * through SelectChildOfSelection takes the same path.
 */
#include "app/views/CLeftView.h"

#include "app/documents/CQuiddexDoc.h"
#include "app/views/NodeIcons.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeIterator.h"
#include "model/tree/TreeNode.h"

#include <QHash>
#include <QHeaderView>

namespace {

constexpr qsizetype MaxItemText = 259;

QString ItemText(const TreeNode& node)
{
    QString text = QString::fromUtf8(node.GetName().data(), static_cast<qsizetype>(node.GetName().size()));
    // Each character is replaced by one blank, so a name with CR LF in it shows two blanks. The
    // cut comes afterwards.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.left(MaxItemText);
}

// An item showing the node, which it remembers for TreeItemNode.
QTreeWidgetItem* NewTreeItem(TreeNode& node)
{
    auto* item = new QTreeWidgetItem(QStringList(ItemText(node)));
    // Stored as void*, the very type TreeItemNode asks the variant for.
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&node)));
    item->setIcon(0, TreeItemIcon(node));
    return item;
}

} // namespace

// Walks the result depth first and inserts every node that is not a file as the last child of
// its parent's item; children keep the result's order.
class TreeViewFillIterator : public TreeIteratorDFS {
public:
    TreeViewFillIterator(TreeNode* root, QTreeWidget& tree) : TreeIteratorDFS(root), tree_(tree) {}

    // Relies on a parent being visited before its children, so that its item is already in items_.
    // A node whose parent has no item, as the root, becomes a top-level item.
    void Visit() override
    {
        TreeNode* node = GetCurrent();
        if (node == nullptr || node->GetKind() == NodeKind::Leaf)
            return;
        QTreeWidgetItem* item = NewTreeItem(*node);
        if (QTreeWidgetItem* parent = items_.value(node->GetParent()))
            parent->addChild(item);
        else
            tree_.addTopLevelItem(item);
        items_.insert(node, item);
    }

private:
    QTreeWidget& tree_;
    QHash<const TreeNode*, QTreeWidgetItem*> items_;
};

TreeNode* TreeItemNode(const QTreeWidgetItem* item)
{
    return item != nullptr ? static_cast<TreeNode*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

CLeftView::CLeftView(CQuiddexDoc& document, QWidget* parent) : QTreeWidget(parent), document_(document)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CLeftView::OnSelectionChanged);
}

void CLeftView::OnInitialUpdate()
{
    FillTree();
    if (QTreeWidgetItem* root = topLevelItem(0))
        setCurrentItem(root);
}

// Adds to what the tree holds and clears nothing, so it expects an empty tree.
void CLeftView::FillTree()
{
    const InspectionResult* result = document_.GetResult();
    if (result == nullptr || result->GetRoot() == nullptr)
        return;
    TreeNode* root = result->GetRoot();
    if (result->GetOrigin() == ResultOrigin::Search) {
        // A search result is a flat list of copies under its root, which the list shows.
        addTopLevelItem(NewTreeItem(*root));
        return;
    }
    TreeViewFillIterator(root, *this).Run();
    if (QTreeWidgetItem* rootItem = topLevelItem(0))
        rootItem->setExpanded(true);
}

// Looks only at direct children of the current item. Files have no item in the tree, so for a file
// the current item is expanded but the selection stays.
void CLeftView::SelectChildOfSelection(const TreeNode* node)
{
    QTreeWidgetItem* selected = currentItem();
    if (selected == nullptr)
        return;
    selected->setExpanded(true);
    for (int i = 0; i < selected->childCount(); ++i) {
        if (TreeItemNode(selected->child(i)) == node) {
            setCurrentItem(selected->child(i));
            return;
        }
    }
}

// An empty selection emits nothing and leaves CurrentNode on the last selected node.
void CLeftView::OnSelectionChanged()
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    if (items.isEmpty())
        return;
    CurrentNode = TreeItemNode(items.front());
    emit NodeSelected(CurrentNode);
}
