// Dialog 178, the "Files && Folders" page of the settings sheet. It works on the sheet's record:
// each entry holds its check box's id while the box is set and 0 while it is clear, written on
// every click; the two PDF boxes follow "Extract PDF properties".
#pragma once

#include "settings/SettingsSheetRecords.h"

#include <QWidget>

class QCheckBox;

class FilesFoldersPage : public QWidget {
public:
    // The record outlives the page.
    FilesFoldersPage(QWidget* parent, FilesFoldersRecord& record);

private:
    QCheckBox* suppressPdfErrors_ = nullptr;
    QCheckBox* viewExceptionLog_ = nullptr;
};
