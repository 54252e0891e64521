// Dialog 236, "Folder Structure Settings": the header rows and buttons of the folder views, read
// from and written to the Anchor.
#pragma once

#include <QDialog>

#include <cstddef>
#include <string>

class QCheckBox;
class QLineEdit;

class CFolderStructureSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CFolderStructureSettingsDialog(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // The longest custom header kept, in bytes; a cut never splits a UTF-8 sequence.
    static constexpr size_t MaxHeaderBytes = 127;

private:
    void OnOk();

    QCheckBox* m_folderName = nullptr;
    QCheckBox* m_inspectionType = nullptr;
    QCheckBox* m_inspectionDate = nullptr;
    QCheckBox* m_folderCount = nullptr;
    QCheckBox* m_customHeader = nullptr;
    QLineEdit* m_headerText = nullptr;
    QCheckBox* m_save = nullptr;
    QCheckBox* m_print = nullptr;
};

// The text cut to at most `bytes` bytes at a UTF-8 character boundary.
std::string CutUtf8(std::string text, size_t bytes);
