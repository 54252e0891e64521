// Dialog 214 "Filter" of the older front end: the pre- and post-inspection filter edited condition
// by condition over two levels. The logic lives in FilterDlgState; this class holds the widgets.
#pragma once

#include "operations/filter/FilterDlgState.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class InspectionFilterDialog : public QDialog {
    Q_OBJECT
public:
    // Throws Exception "Filter Object Not Found" when the holder has no filter.
    InspectionFilterDialog(QWidget* owner, FilterHolder& holder);
    ~InspectionFilterDialog() override;

protected:
    void reject() override { done(0); }

private:
    struct Level {
        QRadioButton* Any;
        QRadioButton* All;
        QComboBox* ApplyTo;
        QComboBox* Field;
        QComboBox* Operator;
        QLineEdit* Low;
        QPushButton* LowPicker;
        QLineEdit* High;
        QPushButton* HighPicker;
        QListWidget* List;
        QPushButton* Add;
        QPushButton* Delete;
        QPushButton* Modify;
        QPushButton* ClearAll;
        FilterValueKind Kind = FilterValueKind::Other;
        uint32_t Type = 0;
        bool Edited = false;
    };

    QWidget* BuildLevel(int level);
    void Connect(int level);
    void ChooseField(int level);
    void ChooseOperator(int level);
    void EnableValues(int level);
    void DisplayLine(int level);
    void ResetFieldControls(int level);
    void OpenPicker(int level, QLineEdit* edit);
    void AddOrModify(int level, bool modify);
    void DeleteLine(int level);
    void ClearLevel(int level);
    void EnableButtons(int level);
    void ApplyNextLevel();
    void Refresh();
    void ShowLines(int level, int select);
    ConditionEntry EntryOf(int level) const;
    FilterDlgChoices Choices() const;
    std::optional<int32_t> RowOf(int level) const;
    // Runs a handler; an Exception becomes a box instead of leaving the event loop.
    template <typename F>
    void Guarded(F&& handler);

    std::unique_ptr<FilterDlgState> state_;
    std::array<Level, 2> levels_{};
    QCheckBox* nextLevel_;
    QRadioButton* and_;
    QRadioButton* or_;
    bool quiet_ = false;
};

// IDOK (1) after Ok, 0 after Cancel or when the dialog could not open (its reason is shown).
int FilterDlgProc(QWidget* owner, FilterHolder& holder);
