// Dialog 172 "Filter": the two levels of a document's filter as two lists of condition rows.
// Rows become conditions only when OK applies them; Cancel leaves the filter as it was.
#pragma once

#include "operations/filter/Filter.h"
#include "operations/filter/dialogs/ConditionRowEditor.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

class CFilterDialog : public QDialog {
    Q_OBJECT
public:
    CFilterDialog(QWidget* parent, Filter& filter, AttributeTemplate& catalogue);

    // IDOK after OK, IDCANCEL otherwise.
    int DoModal();

    void accept() override;

private:
    struct LevelButtons {
        QPushButton* Add;
        QPushButton* Delete;
        QPushButton* Modify;
        QPushButton* ClearAll;
    };

    QWidget* BuildLevel(int level, const char* title, QRadioButton* any, QRadioButton* all);
    void AddOrModify(int level, bool modify);
    void UpdateButtons(int level);
    void ApplyNextLevelState();
    FilterDialogRows CollectRows() const;
    void Load();
    void Save();

    Filter& filter_;
    AttributeTemplate& catalogue_;
    std::array<ConditionRowEditor*, 2> editors_{};
    std::array<LevelButtons, 2> buttons_{};
    QRadioButton* level1Any_;
    QRadioButton* level1All_;
    QRadioButton* level2Any_;
    QRadioButton* level2All_;
    QRadioButton* or_;
    QRadioButton* and_;
    QCheckBox* nextLevel_;
    QCheckBox* removeEmpty_;
    bool changed_ = false;
};

// The Filter command's editor: runs the dialog over the filter, parented to the owner window.
int EditDocumentFilter(Filter& filter, AttributeTemplate& catalogue, WindowHandle owner);
