// Dialog 210, "Folder Structure": Static or Dynamic, with Settings for the views' options. It
// opens on Static every time.
#pragma once

#include <QDialog>

class QRadioButton;

class CFolderStructureDialog : public QDialog {
    Q_OBJECT
public:
    // After OK `choice` is 1 for Static, else 0.
    CFolderStructureDialog(QWidget* parent, int* choice);
    int DoModal() { return exec(); }

private:
    QRadioButton* m_static = nullptr;
    int* m_choice;
};
