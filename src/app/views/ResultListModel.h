// The list's data: a virtual table over the rows of the view, one column per selected attribute
// (the check-box column has the id -1). It keeps no texts; every cell is asked of its node.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <vector>

class TreeNode;

inline constexpr int32_t CheckBoxColumnId = -1;

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

    void SetColumns(std::vector<int32_t> ids, std::vector<QString> headers, std::vector<Qt::Alignment> alignments);
    void SetRows(const std::vector<TreeNode*>* rows);
    // Every cell may have changed (a sort, the check boxes of all rows).
    void RefreshAll();
    void RefreshRow(int row);

    int32_t ColumnId(int column) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Folders and mails are never marked for impose: their check box is inactive.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // An edit of a cell ends with a text: the view stores it (Escape never gets here).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Set by the view: whether a cell is editable now (tinted and offered to the editor), and
    // what an ended edit does with its text.
    std::function<bool(int row, int column)> IsEditable;
    std::function<bool(int row, int column, const QString& text)> StoreEdit;

private:
    QString CellText(const TreeNode& node, int32_t id) const;

    std::vector<int32_t> ids_;
    std::vector<QString> headers_;
    std::vector<Qt::Alignment> alignments_;
    const std::vector<TreeNode*>* rows_ = nullptr;
};

// The value text of a cell: line breaks and tabs as blanks, file sizes with thousands separators.
QString CellText(const TreeNode& node, int32_t id);
// The whole value, with its tabs and line ends, as the editor of the cell starts from it.
QString EditText(const TreeNode& node, int32_t id);
bool IsImposeMarked(const TreeNode& node);
void SetImposeMark(TreeNode& node, bool marked);
