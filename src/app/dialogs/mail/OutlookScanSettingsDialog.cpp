/*
 * Shows the scan settings held in the Anchor and writes them back in one go on OK. The constructor
 * fills the controls, EnableDownloadControls greys those that depend on the download box, and
 * ChooseProfileFolder changes just the shown path. Store then moves the values to the Anchor and,
 * if the folder differs, switches the mail code to it and sets the flag behind ProfileChanged. The
 * caller reads that flag after DoModal to decide whether the profile must be opened again.
 */
#include "app/dialogs/mail/OutlookScanSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cstdlib>

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "platform/mail/store/MailProfile.h"
#include "platform/widgets/BrowseForFolder.h"
#include "platform/widgets/QtText.h"
#include "platform/widgets/ReadOnlyField.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"

namespace {

template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// The box starts from the given value and has no handler that writes settings, so a tick has no
// effect on the Anchor until Store reads it.
QCheckBox* Check(QWidget* parent, const char* text, int id, bool ticked)
{
    auto* box = Named(new QCheckBox(QString::fromUtf8(text), parent), id);
    box->setChecked(ticked);
    return box;
}

// The folder set in the Anchor, or the one in use when none is set. The constructor shows this
// value and Store compares against it, so both must use the same rule for an untouched field to
// count as unchanged.
std::string ShownProfileFolder()
{
    return TheAnchor->Mail.MailProfileFolder.value_or(platform::mail::ProfileFolder().string());
}

} // namespace

COutlookScanSettingsDialog::COutlookScanSettingsDialog(QWidget* parent) : QDialog(parent)
{
    Anchor& a = *TheAnchor;
    setObjectName(QString::number(IDD_OUTLOOK_SCAN_SETTINGS));
    setWindowTitle("Quiddex - Outlook Folder Scan Settings");
    // Mode 2 stands for a scan with subfolders; any other value leaves the box unticked, and Store
    // then writes 1.
    subfolders_ = Check(this, "Include &Subfolders", IDC_SCAN_SUBFOLDERS, a.Mail.OutlookTraversalMode == 2);
    attachments_ = Check(this, "&Look Recursively into Attachments", IDC_SCAN_ATTACHMENTS, a.Mail.AttachmentScan);
    md5_ = Check(this, "Extract &MD5 # Value for Files", IDC_SCAN_MD5, a.Inspection.ComputeMd5);
    crc_ = Check(this, "Compute &CRC-32 Value for Files", IDC_SCAN_CRC, a.Inspection.ComputeCrc);
    showTip_ = Check(this, "S&how Start Up Information", IDC_SCAN_SHOW_TIP, a.Mail.OutlookShowTip);
    showInfo_ = Check(this, "Show Security &Information", IDC_SCAN_SHOW_INFO, a.Mail.OutlookShowInfo);
    download_ =
        Check(this, "&Extract Mails and Attachments for Outlook Inspection", IDC_SCAN_DOWNLOAD, a.Mail.MailDownload);
    subjectLabel_ = Named(new QLabel("Maximum Subject Length in Download", this), IDC_SCAN_SUBJECT_LENGTH_LABEL);
    subjectLength_ = Named(new QLineEdit(QString::number(a.Mail.MailDisplayLength), this), IDC_SCAN_SUBJECT_LENGTH);
    // Admits digits only, but also an empty field, which Store turns into 0. The line edit owns
    // the validator.
    subjectLength_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), subjectLength_));
    formatLabel_ = Named(new QLabel("Message Download Format", this), IDC_SCAN_FORMAT_LABEL);
    format_ = Named(new QComboBox(this), IDC_SCAN_FORMAT);
    format_->addItems({"Text", "EML", "Html"}); // the saved form of a mail is an .eml here
    // The stored number is the index in the list above, so the order of the items must not change.
    // A value outside 0 to 2, such as 5, shows Text; without the test the box would have no
    // selection. OK then stores the 0 shown.
    format_->setCurrentIndex(a.Mail.MailDownloadType >= 0 && a.Mail.MailDownloadType <= 2 ? a.Mail.MailDownloadType
                                                                                          : 0);
    maxPath_ = Check(this, "Suppress MAX_PATH Warning", IDC_SCAN_MAX_PATH, a.Mail.MaxPathWarning);
    multipleMails_ =
        Check(this, "Suppress Multiple Mails Warning", IDC_SCAN_MULTIPLE_MAILS, a.Mail.MultipleMailWarning);
    profile_ = ReadOnlyField(Named(new QLineEdit(ToQString(ShownProfileFolder()), this), IDC_SCAN_PROFILE_FOLDER));
    auto* browse = Named(new QPushButton("...", this), IDC_SCAN_PROFILE_BROWSE);
    // Keeps Enter with OK; otherwise a focused browse button would take over as the default.
    browse->setAutoDefault(false);
    auto* ok = Named(new QPushButton("OK", this), IDOK);
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton("Cancel", this), IDCANCEL);
    cancel->setAutoDefault(false);
    connect(download_, &QCheckBox::clicked, this, [this] { EnableDownloadControls(); });
    connect(browse, &QPushButton::clicked, this, [this] { ChooseProfileFolder(); });
    // Store runs before accept, so the Anchor and the changed flag are complete when DoModal
    // returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    // The counter advances once per grid row, on the last widget placed in it, so a new row can be
    // put in between without renumbering the rest.
    int row = 0;
    for (QCheckBox* box : {subfolders_, attachments_, md5_, crc_, showTip_, showInfo_, download_})
        layout->addWidget(box, row++, 0, 1, 3);
    layout->addWidget(subjectLabel_, row, 0);
    layout->addWidget(subjectLength_, row++, 1, 1, 2);
    layout->addWidget(formatLabel_, row, 0);
    layout->addWidget(format_, row++, 1, 1, 2);
    layout->addWidget(maxPath_, row++, 0, 1, 3);
    layout->addWidget(multipleMails_, row++, 0, 1, 3);
    // The mnemonic opens the chooser, the one way to change the folder.
    auto* profileLabel = new QLabel("Mail &Profile Folder", this);
    profileLabel->setBuddy(browse);
    layout->addWidget(profileLabel, row, 0);
    layout->addWidget(profile_, row, 1);
    layout->addWidget(browse, row++, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, row, 0, 1, 3);
    // The clicked signal does not fire for the state set in code, so the first enabling has to be
    // done by hand.
    EnableDownloadControls();
}

int COutlookScanSettingsDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Disabled controls keep their values, and Store writes these as well, so switching the download
// off loses none of them.
void COutlookScanSettingsDialog::EnableDownloadControls()
{
    const bool on = download_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{subjectLength_, subjectLabel_, formatLabel_, format_,
                                                           maxPath_, multipleMails_})
        widget->setEnabled(on);
}

// A folder without mail at any depth is refused: the profile would have no default folder.
void COutlookScanSettingsDialog::ChooseProfileFolder()
{
    // The chooser starts at the folder shown, which may be one picked earlier in this dialog and
    // not yet stored. No value means that nothing was chosen.
    const std::optional<std::string> folder = BrowseForFolder(this, ToUtf8(profile_->text()));
    if (!folder)
        return;
    if (!platform::mail::HoldsMail(*folder)) {
        ShowMessageBox("Outlook", "The folder " + *folder + " holds no mail folder", ToHandle(this));
        return;
    }
    // Only the field changes here; Cancel therefore drops the choice, and Store applies it on OK.
    profile_->setText(ToQString(*folder));
}

void COutlookScanSettingsDialog::Store()
{
    Anchor& a = *TheAnchor;
    a.Mail.OutlookTraversalMode = subfolders_->isChecked() ? 2 : 1;
    a.Mail.AttachmentScan = attachments_->isChecked();
    a.Inspection.ComputeMd5 = md5_->isChecked();
    a.Inspection.ComputeCrc = crc_->isChecked();
    a.Mail.OutlookShowTip = showTip_->isChecked();
    a.Mail.OutlookShowInfo = showInfo_->isChecked();
    a.Mail.MailDownload = download_->isChecked();
    // Reads nine digits at most so that the number fits in an int: "1234567890" is stored as
    // 123456789.
    a.Mail.MailDisplayLength = std::atoi(ToUtf8(subjectLength_->text()).substr(0, 9).c_str());
    a.Mail.MailDownloadType = format_->currentIndex();
    a.Mail.MaxPathWarning = maxPath_->isChecked();
    a.Mail.MultipleMailWarning = multipleMails_->isChecked();

    const std::string folder = ToUtf8(profile_->text());
    // An unchanged folder ends the method here, so settings without a tie to the folder must be
    // stored above this line. The comparison has to come before the assignments below, because
    // they change what ShownProfileFolder returns.
    if (folder == ShownProfileFolder())
        return;
    // the default folder is kept as no setting, so the setup file names it only when changed
    if (folder == platform::mail::DefaultProfileFolder().string())
        a.Mail.MailProfileFolder.reset();
    else
        a.Mail.MailProfileFolder = folder;
    // Needed for the default folder too: with the setting removed, ShownProfileFolder falls back
    // to the folder in use, which must then be this one.
    platform::mail::SetProfileFolder(folder);
    // Set only on this path, so the browse dialog reopens the profile, and lets go of a loaded
    // file, only after a real change of folder.
    profileChanged_ = true;
}
