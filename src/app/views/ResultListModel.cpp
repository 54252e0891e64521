/*
 * Answers the table's questions about cells, headers and flags straight from the nodes, holding
 * only the column descriptions and a pointer to the row list. SetColumns and SetRows reset the
 * attached views; RefreshAll and RefreshRow only announce new contents for an unchanged number of
 * rows and columns. Whether a cell can be edited and what happens to an edited text is left to the
 * two callbacks, and without them the list is read-only.
 */
#include "app/views/ResultListModel.h"

#include "app/views/NodeIcons.h"
#include "model/objects/EditedValue.h"
#include "model/kinds/FATFile.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/PropertyTextOf.h"
#include "model/tree/TreeNode.h"
#include "shared/base/NumberUtilities.h"

#include <QColor>
#include <string>

namespace {

// The pale green of editable cells.
const QColor EditableCellColour(230, 255, 240);

} // namespace

QString CellText(const TreeNode& node, int32_t id)
{
    // The check-box column has a negative id and therefore no text.
    if (id < 0)
        return {};
    std::string value = PropertyTextOf(node, id, true);
    // Up to three characters need no separator, so "999" skips the grouping and "1234" goes
    // through it.
    if (id == FILE_SIZE && value.size() > 3) {
        // A size that cannot be grouped is shown as it is.
        const std::string grouped = InsertThousandsSeparators(value);
        if (!grouped.empty())
            value = grouped;
    }
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QString EditText(const TreeNode& node, int32_t id)
{
    // A node without attributes, or a negative id, starts the editor with an empty text.
    const FATFile* attributes = node.GetAttributes();
    return attributes != nullptr && id >= 0 ? QString::fromStdString(EditStartText(*attributes, id)) : QString();
}

bool IsImposeMarked(const TreeNode& node)
{
    // The mark is a single byte; a node that does not have the property counts as unmarked.
    const auto* raw = static_cast<const uint8_t*>(node.GetProperty(DO_IMPOSE));
    return raw != nullptr && *raw != 0;
}

void SetImposeMark(TreeNode& node, bool marked)
{
    // Clearing stores a 0 byte, which IsImposeMarked reads just like a missing property.
    const uint8_t value = marked ? 1 : 0;
    node.SetProperty(DO_IMPOSE, &value);
}

// The three lists run in parallel and are indexed by the same column. The column count comes from
// the ids alone, so headers and alignments need at least as many entries.
void ResultListModel::SetColumns(std::vector<int32_t> ids, std::vector<QString> headers,
                                 std::vector<Qt::Alignment> alignments)
{
    beginResetModel();
    ids_ = std::move(ids);
    headers_ = std::move(headers);
    alignments_ = std::move(alignments);
    endResetModel();
}

// The model keeps the pointer and does not own the list: the list must outlive its use here, and
// adding or removing rows needs another SetRows. Null means no rows.
void ResultListModel::SetRows(const std::vector<TreeNode*>* rows)
{
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void ResultListModel::RefreshAll()
{
    // An empty table has no corner cells to name, so nothing is announced.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ResultListModel::RefreshRow(int row)
{
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int32_t ResultListModel::ColumnId(int column) const
{
    // A column out of range gets the check-box id, for which CellText and EditText return an empty
    // text.
    return column >= 0 && column < static_cast<int>(ids_.size()) ? ids_[static_cast<std::size_t>(column)]
                                                                 : CheckBoxColumnId;
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent gives 0, as Qt expects of a flat model.
    return parent.isValid() || rows_ == nullptr ? 0 : static_cast<int>(rows_->size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || rows_ == nullptr || index.row() >= rowCount())
        return {};
    const TreeNode& node = *(*rows_)[static_cast<std::size_t>(index.row())];
    const int32_t id = ColumnId(index.column());
    switch (role) {
    // The :: is needed because the class's own CellText hides the free function.
    case Qt::DisplayRole: return ::CellText(node, id);
    case Qt::EditRole: return EditText(node, id);
    case Qt::BackgroundRole:
        if (id == CheckBoxColumnId)
            return {};
        // Views ask for this colour while painting, so IsEditable is called often and should stay
        // cheap and without side effects. CSubItemEdit takes the same colour for its editor.
        return IsEditable && IsEditable(index.row(), index.column()) ? EditableCellColour : QColor(Qt::white);
    case Qt::DecorationRole:
        // The row icon stands in the first attribute column.
        return index.column() == 0 ? QVariant(ListRowIcon(node)) : QVariant();
    case Qt::CheckStateRole:
        // A mark set on a folder or mail is still shown as unchecked. Other columns return an
        // invalid value below, which tells Qt to draw no check box.
        if (id == CheckBoxColumnId)
            return IsImposeMarked(node) && node.GetKind() == NodeKind::Leaf ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignments_[static_cast<std::size_t>(index.column())] | Qt::AlignVCenter);
    default: return {};
    }
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || rows_ == nullptr || index.row() >= rowCount())
        return flags;
    const TreeNode& node = *(*rows_)[static_cast<std::size_t>(index.row())];
    if (ColumnId(index.column()) == CheckBoxColumnId && node.GetKind() != NodeKind::Leaf)
        flags &= ~Qt::ItemIsEnabled;
    // The same callback decides the tint and this flag, so the green cells are the ones Qt lets
    // the user edit.
    if (IsEditable && IsEditable(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ResultListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !StoreEdit)
        return false;
    // The callback's answer goes back to the delegate's caller as it is; no dataChanged is emitted
    // here.
    return StoreEdit(index.row(), index.column(), value.toString());
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return headers_[static_cast<std::size_t>(section)];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments_[static_cast<std::size_t>(section)] | Qt::AlignVCenter);
    return {};
}
