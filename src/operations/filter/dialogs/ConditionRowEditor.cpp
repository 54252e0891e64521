/*
 * Keeps an entry (field, operator, low and high value) and a list of rows in step. Choosing a
 * field refills the operators and clears the values, choosing an operator switches the edits and
 * pickers, and selecting a row loads it back into the entry. The tree items are the only store of
 * the rows: OverwriteRow writes them and Rows reads them back. Flags separate the user's actions
 * from the code's own: quiet_ mutes the entry's handlers, refreshing_ mutes the list's, and
 * edited_ tells the dialog that the entry has changed.
 */
#include "operations/filter/dialogs/ConditionRowEditor.h"
#include "platform/widgets/NamedWidget.h"

#include "operations/filter/dialogs/ValuePickers.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The picker texts and the Search dialog's rows hold 49 characters; the Filter dialog reads a
// typed value whole, up to 1,023 characters.
constexpr int PickerTextLength = 49;
constexpr int FilterValueLength = 1023;

// The limit is applied to the QString, so it counts UTF-16 units and not bytes: 49 letters of two
// bytes each become 98 bytes of UTF-8.
int RowValueLength(ConditionDialog kind)
{
    return kind == ConditionDialog::Filter ? FilterValueLength : PickerTextLength;
}

// The order must match the header labels set in the constructor, where CodeColumn is the hidden
// last one.
enum Column { FieldColumn = 0, ConditionColumn, LowColumn, HighColumn, CodeColumn };

// The setting through which an edit and its picker exchange text. Null for a kind without a
// picker, which makes OpenPicker stop before it runs anything.
std::optional<std::string>* PickerText(PickerKind kind)
{
    switch (kind) {
    case PickerKind::Size: return &TheAnchor->PreFilter.PickerSize;
    case PickerKind::Date: return &TheAnchor->PreFilter.PickerDate;
    case PickerKind::Time: return &TheAnchor->PreFilter.PickerTime;
    default: return nullptr;
    }
}

int RunPicker(PickerKind kind, QWidget* owner)
{
    switch (kind) {
    case PickerKind::Size: return InputSizeDlgProc(owner);
    case PickerKind::Date: return CalenderDlgProc(owner);
    case PickerKind::Time: return TimeDlgProc(owner);
    default: return 0;
    }
}

} // namespace

ConditionRowEditor::ConditionRowEditor(QDialog& dialog, AttributeTemplate& catalogue, ConditionDialog kind,
                                       ConditionControlIds ids)
    : QObject(&dialog), catalogue_(catalogue), kind_(kind), dialog_(dialog),
      fields_(Named(new QComboBox(&dialog), ids.Field)), operators_(Named(new QComboBox(&dialog), ids.Operator)),
      low_(Named(new QLineEdit(&dialog), ids.Low)), high_(Named(new QLineEdit(&dialog), ids.High)),
      lowPicker_(Named(new QPushButton(QStringLiteral("..."), &dialog), ids.LowPicker)),
      highPicker_(Named(new QPushButton(QStringLiteral("..."), &dialog), ids.HighPicker)),
      list_(Named(new QTreeWidget(&dialog), ids.List))
{
    // Dialog buttons are auto-default unless told otherwise; this keeps Enter from going to a
    // picker.
    for (QPushButton* picker : {lowPicker_, highPicker_})
        picker->setAutoDefault(false);
    list_->setColumnCount(5);
    list_->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Condition"), QStringLiteral("Low Value"),
                            QStringLiteral("High Value"), QStringLiteral("Cond")});
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto& [column, width] : {std::pair{0, 210}, {1, 90}, {2, 100}, {3, 100}})
        list_->setColumnWidth(column, width);
    list_->setColumnHidden(CodeColumn, true);
    FillFields();
    Quietly([this] {
        low_->clear();
        high_->clear();
    });
    connect(fields_, &QComboBox::currentIndexChanged, this, [this] {
        if (quiet_)
            return;
        edited_ = true;
        FillOperators();
    });
    // Unlike a new field, a new operator keeps the typed values and only changes which controls
    // are enabled.
    connect(operators_, &QComboBox::currentIndexChanged, this, [this] {
        if (quiet_)
            return;
        edited_ = true;
        ApplyOperatorRule();
    });
    for (QLineEdit* edit : {low_, high_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!quiet_)
                edited_ = true;
        });
    }
    connect(lowPicker_, &QPushButton::clicked, this, [this] { OpenPicker(low_); });
    connect(highPicker_, &QPushButton::clicked, this, [this] { OpenPicker(high_); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!refreshing_ && item != nullptr)
            ShowRow(item);
    });
    // A click on the row that is already current raises no currentItemChanged, so this handler is
    // what loads it again after the entry was changed. A click on another row raises both signals
    // and loads the same row twice.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!refreshing_)
            ShowRow(item);
    });
    FillOperators();
    edited_ = false;
}

template <typename F>
void ConditionRowEditor::Quietly(F&& change)
{
    // Restoring the earlier value instead of false lets a quiet change run inside another without
    // ending the outer one's silence.
    const bool was = std::exchange(quiet_, true);
    change();
    quiet_ = was;
}

// The combo box is filled in the order of entries_, and SelectedField relies on that: box index 2
// means entries_[2]. Sorting one without the other would return the wrong field.
void ConditionRowEditor::FillFields()
{
    entries_ = FieldListOf(catalogue_);
    Quietly([this] {
        fields_->clear();
        for (const FieldEntry& entry : entries_)
            fields_->addItem(ToQString(entry.DisplayName), entry.Id);
        fields_->setCurrentIndex(entries_.empty() ? -1 : 0);
    });
}

void ConditionRowEditor::FillOperators()
{
    const std::optional<FieldEntry> field = SelectedField();
    // Clearing and refilling the box moves its current index and clearing the edits changes their
    // text; done aloud, this would run the handlers and count as a user's edit.
    Quietly([this, &field] {
        operators_->clear();
        if (field) {
            for (const OperatorTableRow& row : OperatorRowsOfType(field->Type))
                operators_->addItem(ToQString(row.OperatorName), row.OperatorCode);
        }
        operators_->setCurrentIndex(operators_->count() > 0 ? 0 : -1);
        // The field's type gives the first state of the edits; ApplyOperatorRule then refines it
        // for the operator just selected.
        const bool editsOn = field && ValueEditsEnabledFor(field->Type, kind_);
        low_->setEnabled(editsOn);
        high_->setEnabled(editsOn);
        low_->clear();
        high_->clear();
    });
    ApplyOperatorRule();
}

void ConditionRowEditor::ApplyOperatorRule()
{
    const std::optional<FieldEntry> field = SelectedField();
    const std::optional<int32_t> code = SelectedCode();
    if (!field || !code)
        return;
    // Without a rule for this field and operator, the edits and pickers stay as they are.
    if (const std::optional<ValueControls> states = OperatorRule(*field, *code, kind_)) {
        low_->setEnabled(states->LowEdit);
        high_->setEnabled(states->HighEdit);
        lowPicker_->setEnabled(states->LowPicker);
        highPicker_->setEnabled(states->HighPicker);
    }
}

// Writes the edit's text to the picker's setting before the picker runs and reads the setting back
// only on a result of 1. Any other result leaves the edit alone. An empty edit is stored as no
// value, not as an empty text.
void ConditionRowEditor::OpenPicker(QLineEdit* edit)
{
    const std::optional<FieldEntry> field = SelectedField();
    const PickerKind kind = field ? PickerFor(*field, kind_) : PickerKind::None;
    std::optional<std::string>* text = PickerText(kind);
    if (text == nullptr)
        return;
    const std::string typed = ToUtf8(edit->text().left(PickerTextLength));
    *text = typed.empty() ? std::nullopt : std::optional<std::string>(typed);
    // Not done quietly, so a picked value that differs from the old text sets edited_ and can be
    // added.
    if (RunPicker(kind, &dialog_) == 1)
        edit->setText(ToQString(text->value_or(std::string())));
}

std::optional<FieldEntry> ConditionRowEditor::SelectedField() const
{
    const int index = fields_->currentIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return std::nullopt;
    return entries_[static_cast<std::size_t>(index)];
}

std::optional<int32_t> ConditionRowEditor::SelectedCode() const
{
    if (operators_->currentIndex() < 0)
        return std::nullopt;
    return operators_->currentData().toInt();
}

// Takes the field's name from the catalogue definition and falls back to the name in the field
// list when there is none. With no operator selected the code is 0; with no field selected the
// name and id keep the defaults of ConditionRow.
ConditionRow ConditionRowEditor::EntryRow() const
{
    ConditionRow row;
    if (const std::optional<FieldEntry> field = SelectedField()) {
        const AttributeDefinition* definition = catalogue_.FindDefinition(field->Id);
        row.FieldName = definition != nullptr ? definition->GetDisplayName() : field->DisplayName;
        row.Id = field->Id;
    }
    row.OperatorName = ToUtf8(operators_->currentText());
    row.Code = SelectedCode().value_or(0);
    row.LowValue = ToUtf8(low_->text().left(RowValueLength(kind_)));
    row.HighValue = ToUtf8(high_->text().left(RowValueLength(kind_)));
    return row;
}

QTreeWidgetItem* ConditionRowEditor::MarkedRow() const
{
    return list_->currentItem();
}

// The id goes into the item's data and the operator code into the hidden column as text. ShowRow
// and Rows look in the same places, so a change here has to be made there too.
void ConditionRowEditor::OverwriteRow(QTreeWidgetItem* item, const ConditionRow& row)
{
    item->setText(FieldColumn, ToQString(row.FieldName));
    item->setData(FieldColumn, Qt::UserRole, row.Id);
    item->setText(ConditionColumn, ToQString(row.OperatorName));
    item->setText(LowColumn, ToQString(row.LowValue));
    item->setText(HighColumn, ToQString(row.HighValue));
    item->setText(CodeColumn, QString::number(row.Code));
}

void ConditionRowEditor::AppendRow(const ConditionRow& row)
{
    // Marking the new item raises currentItemChanged; the flag stops that from loading the row
    // back into the entry.
    refreshing_ = true;
    auto* item = new QTreeWidgetItem(list_);
    OverwriteRow(item, row);
    list_->setCurrentItem(item);
    refreshing_ = false;
}

// Deleting an item also takes it out of the tree, which may then mark a neighbour. The flag keeps
// that neighbour from being loaded over the entry. With no marked row this deletes null, which
// does nothing.
void ConditionRowEditor::DeleteMarkedRow()
{
    refreshing_ = true;
    delete MarkedRow();
    refreshing_ = false;
}

void ConditionRowEditor::ClearRows()
{
    refreshing_ = true;
    list_->clear();
    refreshing_ = false;
}

// Replaces the whole list and marks its first row. The mark is set while refreshing_ is on, so the
// entry does not show that row until the user selects it.
void ConditionRowEditor::FillRows(const std::vector<ConditionRow>& rows)
{
    refreshing_ = true;
    list_->clear();
    for (const ConditionRow& row : rows)
        OverwriteRow(new QTreeWidgetItem(list_), row);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    refreshing_ = false;
}

std::vector<ConditionRow> ConditionRowEditor::Rows() const
{
    std::vector<ConditionRow> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // Filled by position, so this order must follow the members of ConditionRow.
        rows.push_back({ToUtf8(item->text(FieldColumn)), item->data(FieldColumn, Qt::UserRole).toInt(),
                        ToUtf8(item->text(ConditionColumn)), ToUtf8(item->text(LowColumn)),
                        ToUtf8(item->text(HighColumn)), item->text(CodeColumn).toInt()});
    }
    return rows;
}

int ConditionRowEditor::RowCount() const
{
    return list_->topLevelItemCount();
}

void ConditionRowEditor::PlaceControls(QGridLayout& grid, int row, int listRows)
{
    int column = 0;
    // The empty labels stand above the two pickers and keep labels and controls in the same six
    // columns.
    for (const char* label : {"Field Name", "Condition", "Low Value", "", "High Value", ""})
        grid.addWidget(new QLabel(QString::fromLatin1(label), grid.parentWidget()), row, column++);
    column = 0;
    for (QWidget* control : std::initializer_list<QWidget*>{fields_, operators_, low_, lowPicker_, high_, highPicker_})
        grid.addWidget(control, row + 1, column++);
    grid.addWidget(list_, row + 2, 0, listRows, 5);
}

void ConditionRowEditor::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{fields_, operators_, low_, high_, list_})
        control->setEnabled(enabled);
}

// Loads a row into the entry and then calls OnRowSelected, when the controls already show the row.
// Quiet matters twice: a field change would otherwise run FillOperators, which clears the values
// set just before, and looking at a row would count as an edit.
void ConditionRowEditor::ShowRow(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    Quietly([this, item] {
        low_->setText(item->text(LowColumn));
        high_->setText(item->text(HighColumn));
        const int fieldIndex = fields_->findData(item->data(FieldColumn, Qt::UserRole));
        // An id that the field list does not hold leaves the current field selected.
        if (fieldIndex >= 0)
            fields_->setCurrentIndex(fieldIndex);
        const int operatorIndex = operators_->findData(item->text(CodeColumn).toInt());
        if (operatorIndex >= 0)
            operators_->setCurrentIndex(operatorIndex);
    });
    if (OnRowSelected)
        OnRowSelected();
}
