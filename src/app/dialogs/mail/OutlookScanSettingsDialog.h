// Dialog 177, the Outlook scan settings opened from the browse dialog: traversal, attachments,
// digests, the start-up and security notes, downloads and the mail profile folder. Nothing
// changes before OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class COutlookScanSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit COutlookScanSettingsDialog(QWidget* parent);
    // IDOK or IDCANCEL.
    int DoModal();
    // Whether OK changed the mail profile folder (the browse dialog then shows its default folder).
    bool ProfileChanged() const { return profileChanged_; }

private:
    void EnableDownloadControls();
    void ChooseProfileFolder();
    void Store();

    QCheckBox* subfolders_;
    QCheckBox* attachments_;
    QCheckBox* md5_;
    QCheckBox* crc_;
    QCheckBox* showTip_;
    QCheckBox* showInfo_;
    QCheckBox* download_;
    QLineEdit* subjectLength_;
    QLabel* subjectLabel_;
    QLabel* formatLabel_;
    QComboBox* format_;
    QCheckBox* maxPath_;
    QCheckBox* multipleMails_;
    QLineEdit* profile_;
    bool profileChanged_ = false;
};
