/*
 * Lets the user type or pick the folder to inspect and checks it when Inspect is pressed. The edit
 * field feeds m_text through its textChanged signal, and accept and Browse work from m_text rather
 * than from the widget. A valid choice is written to the Anchor before the dialog closes, so the
 * caller reads it from there after DoModal gives IDOK.
 */
#include "app/dialogs/inspection/CInspectFolderDialog.h"

#include "ResourceIds.h"
#include "platform/fs/Entries.h"
#include "platform/widgets/BrowseForFolder.h"
#include "app/dialogs/settings/CInspectionSettingsDialog.h"
#include "platform/widgets/QtText.h"
#include "app/boxes/QtUserInterface.h"
#include "settings/Anchor.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MessageBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int MaxFolderLength = 256;

} // namespace

CInspectFolderDialog::CInspectFolderDialog(QWidget* parent)
    : QDialog(parent), m_folder(new QLineEdit(this)), m_text(TheAnchor->Inspection.CurrentFolder)
{
    setObjectName(QString::number(IDD_INSPECT_FOLDER));
    setWindowTitle("Inspect A Folder");
    m_folder->setObjectName(QString::number(IDC_INSPECT_FOLDER_EDIT));
    m_folder->setMaxLength(MaxFolderLength);
    m_folder->setText(ToQString(m_text));
    m_folder->setMinimumWidth(380);
    // Connected after the first setText, so opening the dialog does not write back: a stored path
    // longer than 256 characters is shown cut, but stays whole in m_text until the field changes.
    connect(m_folder, &QLineEdit::textChanged, this, [this](const QString& text) { m_text = ToUtf8(text); });

    auto* browse = new QPushButton("...", this);
    browse->setObjectName(QString::number(IDC_INSPECT_FOLDER_BROWSE));
    browse->setAutoDefault(false);
    auto* settings = new QPushButton("&Settings", this);
    settings->setObjectName(QString::number(IDC_INSPECT_FOLDER_SETTINGS));
    settings->setAutoDefault(false);
    auto* inspect = new QPushButton("&Inspect", this);
    inspect->setObjectName(QString::number(IDOK));
    inspect->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName(QString::number(IDCANCEL));
    cancel->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(settings, &QPushButton::clicked, this, [this] { OpenSettings(); });
    // QDialog::accept is virtual, so this reaches the override below with its check of the folder.
    connect(inspect, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Select a Folder to Inspect", this), 0, 0, 1, 2);
    layout->addWidget(m_folder, 1, 0);
    layout->addWidget(browse, 1, 1);
    layout->addWidget(settings, 2, 0, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(inspect);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
}

int CInspectFolderDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// The volume flag is decided afresh for every choice, so an ordinary folder chosen after a volume
// root is not inspected as a volume. A file is no folder to inspect: it is refused like a missing one.
void CInspectFolderDialog::accept()
{
    // A volume root is accepted on this test alone; the folder tests run only for other paths.
    const bool volume = IsVolumeRoot(m_text);
    if (volume || (FolderExists(m_text) && platform::fs::IsFolder(m_text))) {
        TheAnchor->Inspection.InspectRootIsVolume = volume;
        TheAnchor->Inspection.CurrentFolder = TheAnchor->ResolveFolderPath(m_text);
        QDialog::accept();
        return;
    }
    // A refused path does not leave the old choice standing: CurrentFolder falls back to the
    // resolved RootFolder, while InspectRootIsVolume keeps its value. The dialog then closes with
    // reject, so DoModal gives IDCANCEL and the user has to start the command again.
    TheAnchor->Inspection.CurrentFolder = TheAnchor->ResolveFolderPath(TheAnchor->Folders.RootFolder);
    ShowMessageBox("Inspection", "\r\n\tInvalid path or folder name", ToHandle(this));
    QDialog::reject();
}

void CInspectFolderDialog::Browse()
{
    // No value means that nothing was chosen, and the field stays as it was. Otherwise setText
    // raises textChanged, which brings m_text up to date as well.
    if (const std::optional<std::string> chosen = BrowseForFolder(this, m_text)) {
        m_folder->setText(ToQString(*chosen));
    }
}

void CInspectFolderDialog::OpenSettings()
{
    // The settings dialog stores its choices on its own OK, so cancelling the folder dialog
    // afterwards does not take them back.
    CInspectionSettingsDialog settings(this);
    settings.DoModal();
}
