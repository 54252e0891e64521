/*
 * Shows four inspection settings as check boxes and stores them back in the Anchor when the dialog
 * is accepted. The constructor reads the settings into m_shown once and AddBox turns each entry
 * into a ticked or clear box. While the dialog is open nothing is written; accept does all the
 * storing, and Cancel goes to reject, which leaves the Anchor as it was.
 */
#include "app/dialogs/settings/CInspectionSettingsDialog.h"

#include "ResourceIds.h"
#include "platform/widgets/OnOkButton.h"
#include "settings/Anchor.h"
#include "settings/SettingsSheetRecords.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so m_shown must stay declared
// ahead of the boxes, whose starting ticks are read from it.
CInspectionSettingsDialog::CInspectionSettingsDialog(QWidget* parent)
    : QDialog(parent), m_shown(FilesFoldersOf(TheAnchor->Inspection)),
      m_subfolders(AddBox(IDC_INCLUDE_SUBFOLDERS, "Include &Subfolders", m_shown.subfolders != 0)),
      m_blankFolders(AddBox(IDC_INCLUDE_BLANK_FOLDERS, "Include &Blank Folders", m_shown.blankFolders != 0)),
      m_md5(AddBox(IDC_EXTRACT_MD5, "Extract &MD5 # Value for Files", m_shown.md5 != 0)),
      m_crc(AddBox(IDC_COMPUTE_CRC, "Compute CRC-32 Value for Files", m_shown.crc != 0))
{
    setObjectName(QString::number(IDD_INSPECTION_SETTINGS));
    setWindowTitle("Inspection Settings");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(QString::number(IDC_SETTINGS_OK));
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(QString::number(IDC_SETTINGS_CANCEL));
    connect(ok, &QPushButton::clicked, this, [this] { OnOkButton(*this); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {m_subfolders, m_blankFolders, m_md5, m_crc}) {
        layout->addWidget(box);
    }
    layout->addLayout(buttons);
}

QCheckBox* CInspectionSettingsDialog::AddBox(int id, const char* text, bool ticked)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setChecked(ticked);
    return box;
}

int CInspectionSettingsDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CInspectionSettingsDialog::accept()
{
    // The sheet's record carries the four boxes; the settings it does not show stay as they were.
    FilesFoldersRecord chosen = FilesFoldersOf(TheAnchor->Inspection);
    using R = FilesFoldersRecord;
    // A ticked box is stored as its own id, not as 1, and a clear one as 0; the constructor only
    // tests for nonzero when it shows them again.
    chosen.subfolders = m_subfolders->isChecked() ? R::SubfoldersId : 0;
    chosen.blankFolders = m_blankFolders->isChecked() ? R::BlankFoldersId : 0;
    chosen.md5 = m_md5->isChecked() ? R::Md5Id : 0;
    chosen.crc = m_crc->isChecked() ? R::CrcId : 0;
    // Stored before the dialog closes, so a caller that gets IDOK from DoModal already finds the
    // new settings in the Anchor.
    TakeFilesFolders(TheAnchor->Inspection, chosen);
    QDialog::accept();
}
