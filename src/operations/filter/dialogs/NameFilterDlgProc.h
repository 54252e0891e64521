// Dialog 162: the "containing" strings of the file-name or the folder-name filter, included or
// excluded; one dialog class for both, set up by which filter it edits.
#pragma once

#include "settings/NameFilterList.h"

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QListWidget;
class QRadioButton;

class NameFilterDialog : public QDialog {
    Q_OBJECT
public:
    enum class Target { FileNames, FolderNames };
    NameFilterDialog(QWidget* owner, Target target);

protected:
    void reject() override { done(0); }

private:
    void AddString();
    void Store();

    int32_t& mode_;
    NameFilterList& strings_;
    const char* caption_;
    QListWidget* list_;
    QRadioButton* include_;
    QRadioButton* exclude_;
    QLineEdit* edit_;
};

// IDOK (1) after OK, 0 after Cancel.
int FileNameFilterDlgProc(QWidget* owner);
int FolderNameFilterDlgProc(QWidget* owner);
