// Dialog 142 "Inspection Settings": subfolders, blank folders and the two digests. It shows the
// Anchor's settings (as the setup file restored them or as last chosen) and OK stores them there,
// the one place the digest question and the walk read them from.
#pragma once

#include "settings/SettingsSheetRecords.h"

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

    FilesFoldersRecord m_shown;
    QCheckBox* m_subfolders;
    QCheckBox* m_blankFolders;
    QCheckBox* m_md5;
    QCheckBox* m_crc;
};
