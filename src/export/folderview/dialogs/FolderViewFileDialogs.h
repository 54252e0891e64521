// Dialogs 225 "Static Folder Structure" and 216 "Dynamic Folder Structure": the page or XML file of
// a folder view, chosen with Qt's own file dialog; OK without a choice takes the default file in
// the Work folder.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

// Qt's own open-file dialog on the Work folder; the chosen path, or empty when cancelled.
std::string ChooseFolderViewFile(QWidget* owner, const char* title, const char* filter, const char* suffix);

class CStaticFolderViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit CStaticFolderViewDialog(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

private:
    void OnOk();
    QLineEdit* m_file = nullptr;
    std::string m_chosen;
};

class CDynamicFolderViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDynamicFolderViewDialog(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

private:
    void OnOk();
    QCheckBox* m_showFiles = nullptr;
    QLineEdit* m_file = nullptr;
    std::string m_chosen;
};
