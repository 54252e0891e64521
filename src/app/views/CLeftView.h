// The left pane of a document window: the tree of the result's containers (folders, mail
// folders, virtual folders and mails). Selecting an item shows that node's children in the list.
#pragma once

#include <QTreeWidget>

class CQuiddexDoc;
class TreeNode;

class CLeftView : public QTreeWidget {
    Q_OBJECT
public:
    CLeftView(CQuiddexDoc& document, QWidget* parent);

    CQuiddexDoc& GetDocument() const { return document_; }
    // Fills the tree and selects the root (which fills the list through the selection change).
    void OnInitialUpdate();
    void FillTree();
    // Expands the selected item and selects its direct child showing the node, when there is one.
    void SelectChildOfSelection(const TreeNode* node);

    TreeNode* CurrentNode = nullptr;

signals:
    void NodeSelected(TreeNode* node);

private:
    void OnSelectionChanged();

    CQuiddexDoc& document_;
};

// The node an item of the tree stands for.
TreeNode* TreeItemNode(const QTreeWidgetItem* item);
