// Dialog 142 "Inspection Settings": subfolders, blank folders and the two digests. It opens with
// the choices stored last in this run; OK stores them there and in the Anchor.
#pragma once

#include <QDialog>

class QCheckBox;

class CInspectionSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CInspectionSettingsDialog(QWidget* parent);

    // IDOK or IDCANCEL.
    int DoModal();

    void accept() override;

private:
    QCheckBox* AddBox(int id, const char* text, bool ticked);

    QCheckBox* m_subfolders;
    QCheckBox* m_blankFolders;
    QCheckBox* m_md5;
    QCheckBox* m_crc;
};
