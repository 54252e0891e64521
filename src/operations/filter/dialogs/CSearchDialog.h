// Dialog 169 "Search": a list of condition rows that a search combines with All.
#pragma once

#include "operations/filter/Filter.h"
#include "operations/filter/dialogs/ConditionRowEditor.h"

#include <QDialog>

class QPushButton;

class CSearchDialog : public QDialog {
    Q_OBJECT
public:
    CSearchDialog(QWidget* parent, Filter& filter, AttributeTemplate& catalogue);

    // IDOK once OK filled the filter, IDCANCEL otherwise.
    int DoModal();

    void accept() override;

private:
    void Add();
    void UpdateButtons();

    Filter& filter_;
    AttributeTemplate& catalogue_;
    ConditionRowEditor* editor_;
    QPushButton* add_;
    QPushButton* delete_;
};

// The Search command's editor.
int EditSearch(Filter& filter, AttributeTemplate& catalogue, WindowHandle owner);
