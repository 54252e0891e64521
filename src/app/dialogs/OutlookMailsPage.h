// Dialog 179, the "Outlook Mails" page of the settings sheet. It works on the sheet's record of
// control ids: each entry holds its control's id while the option is on and 0 while it is off;
// the subject length holds the number. The sheet maps the record back on its OK.
#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

struct OutlookMailsRecord {
    int32_t subfolders = 0;
    int32_t download = 0;
    int32_t attachments = 0;
    int32_t subjectLength = 0;
    int32_t format = 0;
    int32_t maxPathWarning = 0;
    int32_t multipleMailWarning = 0;
};

class OutlookMailsPage : public QWidget {
    Q_OBJECT
public:
    // The record outlives the page.
    OutlookMailsPage(QWidget* parent, OutlookMailsRecord& record);

private:
    void ShowDownloadControls();

    OutlookMailsRecord& record_;
    QCheckBox* subfolders_;
    QCheckBox* attachments_;
    QCheckBox* download_;
    QLabel* subjectLabel_;
    QLineEdit* subjectLength_;
    QLabel* formatLabel_;
    QRadioButton* text_;
    QRadioButton* eml_;
    QCheckBox* maxPath_;
    QCheckBox* multipleMails_;
};
