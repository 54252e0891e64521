// Export to Word settings (dialog 206): the location and file-type choices, and the data font
// and page of the document. It opens from the program run's choices, not from the settings; OK
// and the two setting buttons write both.
#pragma once

#include <QDialog>

#include "export/frame/ExportOptionsState.h"

class QButtonGroup;

class CWordExportSettingsDialog : public QDialog {
    Q_OBJECT

public:
    CWordExportSettingsDialog(WordExportOptionsState& state, QWidget* parent = nullptr);

    int DoModal();

    void OnFontSettings();
    void OnPageSettings();
    void OnOK();

    // The choices as the radio groups hold them: -1 when none is ticked.
    int LocationChoice() const;
    int ShowFileTypeChoice() const; // 0 Yes, 1 No

private:
    QButtonGroup* location_;
    QButtonGroup* showFileType_;
    WordExportOptionsState& state_;
};
