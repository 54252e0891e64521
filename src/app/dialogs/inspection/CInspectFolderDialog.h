// Dialog 139 "Inspect A Folder": the folder to inspect, a picker and the inspection settings.
// Inspect accepts an existing folder or a volume root and makes it the Anchor's CurrentFolder.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

class CInspectFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit CInspectFolderDialog(QWidget* parent);

    // IDOK when a folder was accepted, IDCANCEL otherwise.
    int DoModal();

    void accept() override;

private:
    void Browse();
    void OpenSettings();

    QLineEdit* m_folder;
    std::string m_text;
};
