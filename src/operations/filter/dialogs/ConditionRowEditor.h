// The controls of one list of condition rows, shared by the two levels of the Filter dialog and
// by the Search dialog: field and operator lists, low and high value edits with their pickers,
// and the list view of rows (Field Name, Condition, Low Value, High Value, hidden Cond; the
// attribute id as item data).
#pragma once

#include "operations/filter/FilterDialogLogic.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

struct ConditionControlIds {
    int Field;
    int Operator;
    int Low;
    int LowPicker;
    int High;
    int HighPicker;
    int List;
};

class ConditionRowEditor : public QObject {
    Q_OBJECT
public:
    ConditionRowEditor(QDialog& dialog, AttributeTemplate& catalogue, ConditionDialog kind, ConditionControlIds ids);

    QComboBox* FieldList() const { return fields_; }
    QComboBox* OperatorList() const { return operators_; }
    QLineEdit* LowEdit() const { return low_; }
    QLineEdit* HighEdit() const { return high_; }
    QPushButton* LowPicker() const { return lowPicker_; }
    QPushButton* HighPicker() const { return highPicker_; }
    QTreeWidget* List() const { return list_; }

    std::optional<FieldEntry> SelectedField() const;
    std::optional<int32_t> SelectedCode() const;
    // The typed entry as a row (each value at most 1,023 characters in the Filter dialog, 49 in
    // the Search dialog).
    ConditionRow EntryRow() const;

    // Set by a field or operator selection and by typing; Add and Modify act only while set.
    bool IsEdited() const { return edited_; }
    void SetEdited(bool edited) { edited_ = edited; }
    bool IsRefreshing() const { return refreshing_; }

    // The row holding the selection mark, or null.
    QTreeWidgetItem* MarkedRow() const;
    void AppendRow(const ConditionRow& row);
    void OverwriteRow(QTreeWidgetItem* item, const ConditionRow& row);
    void DeleteMarkedRow();
    void ClearRows();
    void FillRows(const std::vector<ConditionRow>& rows);
    std::vector<ConditionRow> Rows() const;
    int RowCount() const;

    // Lays the controls out from the row on: the labels, the entry, then the list over
    // `listRows` rows (the buttons go in column 5 beside it).
    void PlaceControls(QGridLayout& grid, int row, int listRows);

    // The level's enabled state as a whole (the Filter dialog's second level).
    void SetControlsEnabled(bool enabled);

    // Called after a row was selected by the user.
    std::function<void()> OnRowSelected;

private:
    void FillFields();
    void FillOperators();
    void ApplyOperatorRule();
    void OpenPicker(QLineEdit* edit);
    void ShowRow(QTreeWidgetItem* item);
    // Runs a change of the controls that must not count as the user's.
    template <typename F>
    void Quietly(F&& change);

    AttributeTemplate& catalogue_;
    ConditionDialog kind_;
    QDialog& dialog_;
    std::vector<FieldEntry> entries_;
    QComboBox* fields_;
    QComboBox* operators_;
    QLineEdit* low_;
    QLineEdit* high_;
    QPushButton* lowPicker_;
    QPushButton* highPicker_;
    QTreeWidget* list_;
    bool edited_ = false;
    bool refreshing_ = false;
    bool quiet_ = false;
};
