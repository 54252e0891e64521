// The right pane of a document window: the list of the nodes under the folder selected in the
// tree (or of every file of the result), one row per node and one column per attribute chosen in
// the document's catalogue. The rows are grouped: folders, then mails, then files; sorting keeps
// the groups. File rows carry the impose check box of the check-box column.
#pragma once

#include <QStackedWidget>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLeftView;
class CQuiddexDoc;
class QListView;
class QTableView;
class ResultListModel;
class TreeNode;

enum class ListStyle { SmallIcons, List, Report };

class CQuiddexView : public QStackedWidget {
    Q_OBJECT
public:
    CQuiddexView(CQuiddexDoc& document, CLeftView& tree, QWidget* parent);

    CQuiddexDoc& GetDocument() const { return document_; }
    void OnInitialUpdate();
    bool BuildColumns();
    // Rows for the children of the tree's current node (null: the tree of this window).
    void ShowChildren(CLeftView* tree = nullptr);
    void ShowAllFiles();
    void Refresh();

    // Clicks of the column headers: the check-box column marks or clears all file rows, the
    // others sort each group, descending first.
    void OnColumnClick(int column);
    // One click on the check box of a file row toggles its mark once.
    void ToggleImpose(int row);
    // A right click on the header: Column Settings over the document's catalogue; OK rebuilds
    // the columns.
    void OnHeaderRightClick();
    void ActivateRow(int row);

    // Whether the cell (the model's row and logical column) may be edited: 0 no, 1 the attribute
    // is editable but this node's object cannot hold it, 2 yes. With `begin` the attribute
    // becomes chosen for impose and the pending edit id is set. A refusal's text goes to `message`.
    int CanEditCell(int row, int column, bool begin, std::string* message) const;
    // A double click on an attribute cell other than the first: the editor over it, or the
    // refusal in the "Edit Property" box.
    void BeginCellEdit(int row, int column);
    // The ended edit's text: stored when it converts, which marks the file and the document.
    bool EndCellEdit(int row, int column, const QString& text);

    void SetListStyle(ListStyle style);
    ListStyle GetListStyle() const { return style_; }

    QTableView* Table() const { return table_; }
    ResultListModel* Model() const { return model_; }
    const std::vector<TreeNode*>& GetShownNodes() const { return ShownNodes; }

    std::vector<TreeNode*> ShownNodes;
    TreeNode* CurrentNode = nullptr;
    int32_t FolderRows = 0;
    int32_t MailRows = 0;
    int32_t FileRows = 0;
    int32_t RowCount = 0;
    bool SortAscending = true;
    bool CheckAllState = false;
    bool AllFilesMode = false;
    int32_t SortColumn = -1;
    int32_t ColumnCount = 0;
    // The cell being edited (EditColumn 0: none) and the id the edit is for (-1: none).
    int32_t EditItem = 0;
    int32_t EditColumn = 0;
    mutable int32_t PendingEditId = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetRows(std::vector<TreeNode*> rows);
    void SortGroups();
    void ReorderTemplateFromHeader();
    void StoreColumnWidth(int column, int width);
    bool IsOutlook() const;

    CQuiddexDoc& document_;
    CLeftView& tree_;
    ResultListModel* model_;
    QTableView* table_;
    QListView* iconList_;
    ListStyle style_ = ListStyle::Report;
    bool rebuilding_ = false;
};

// Opens the file (its path as bytes, exactly as stored) with the desktop's program for it when it
// is an existing local regular file that is neither executable nor a desktop entry; false when it
// was not handed on.
bool OpenLocalFile(std::string_view path);
