// The sheet "Settings" of the older front end: the "Files && Folders" and "Outlook Mails" pages
// over their records, OK and Cancel (no Apply).
#pragma once

#include "settings/SettingsSheetRecords.h"

#include <QDialog>

class SettingsSheet : public QDialog {
public:
    SettingsSheet(QWidget* parent, FilesFoldersRecord& files, OutlookMailsRecord& mails);

    // IDOK or IDCANCEL.
    int DoModal();
};
