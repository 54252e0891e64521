// Dialog 143 "Re-Folder": the target folder, the root folder name and the choices of the run.
#pragma once

#include "operations/refolder/ReFolderChoices.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CReFolderDialog : public QDialog {
public:
    CReFolderDialog(QWidget* parent, ReFolderChoices& choices);

    void accept() override;

private:
    void UpdateMoveOnlyBoxes();

    ReFolderChoices& choices_;
    QLineEdit* target_;
    QLineEdit* rootName_;
    QRadioButton* overwrite_;
    QRadioButton* append_;
    QRadioButton* move_;
    QRadioButton* copy_;
    QRadioButton* link_;
    QCheckBox* reverseLink_;
    QCheckBox* clean_;
    QCheckBox* desktop_;
    QCheckBox* viewAfter_;
};

// The Re-Folder command's editor: true for "&Re-Folder".
bool EditReFolder(ReFolderChoices& choices, WindowHandle owner);
