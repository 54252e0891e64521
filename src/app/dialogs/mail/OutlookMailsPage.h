// Dialog 179, the "Outlook Mails" page of the settings sheet. It works on the sheet's record of
// control ids: each entry holds its control's id while the option is on and 0 while it is off;
// the subject length holds the number. The sheet maps the record back on its OK.
#pragma once

#include "settings/SettingsSheetRecords.h"

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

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
