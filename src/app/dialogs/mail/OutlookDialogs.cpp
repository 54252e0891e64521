/*
 * Builds the modal dialogs that lead to a mail folder scan, and the tree from which a folder is
 * picked. Constructors create the widgets and connect their signals; DoModal then runs the dialog
 * and gives IDOK or IDCANCEL. The browse dialog works directly on the OutlookInspection it is
 * given: its buttons attach a file, pick a folder or reopen the profile, and ShowFolder copies the
 * resulting folder into the field and the Anchor. Those changes happen at once, so Cancel does not
 * take them back. The hide ticks of the two information dialogs reach the Anchor only through the
 * accepting button.
 */
#include "app/dialogs/mail/OutlookDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "app/dialogs/mail/OutlookScanSettingsDialog.h"
#include "inspection/OutlookInspection.h"
#include "platform/mail/store/MailProfile.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "platform/widgets/ReadOnlyField.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"

namespace {

// The control id becomes the object name, by which the widget can be found. The dialog owns the
// button through its parent.
QPushButton* Button(QDialog* dialog, const char* text, int id, bool isDefault = false)
{
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setObjectName(QString::number(id));
    // Qt makes a dialog's push buttons auto-default, so Enter would go to whichever has the focus.
    // With that off, Enter in a field stays with the one button created with isDefault.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QCheckBox* Check(QDialog* dialog, const char* text, int id)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), dialog);
    box->setObjectName(QString::number(id));
    return box;
}

// The stretch takes index 0 and pushes the buttons to the right. The browse dialog relies on this
// when it inserts Settings in front of it.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

// Escape and the window's close button end exec as rejected, so they give IDCANCEL just as the
// Cancel button does.
int ModalResult(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// What the program reads on this system and where it looks; the fourth line names the profile
// folder in use.
constexpr const char* StartupLines[] = {
    "IMPORTANT NOTE: Before Inspecting Mail Folders please read the following ... ",
    "    1. This program reads Maildir folders, mbox files and personal folders (.pst) files itself.",
    "    2. No other mail program is needed, and the mail stores are only read, never changed.",
    "    3. Mail folders are looked for in the Mail Profile Folder (Settings in the next dialog):",
    nullptr,
    "        Maildir folders, mbox files and their subfolders below it are inspected.",
    "    4. A personal folders (.pst) file or an mbox file elsewhere can be loaded for the",
    "        inspection in the next dialog; it is let go again after the Inspection is over.",
    "    5. Inspection works ONLY for mails. So if a store has folders containing",
    "        other items (like Contacts, Appointments, Tasks, Journals, Documents etc),",
    "        those will be ignored.",
};

// "%s\r\n\r\n%s\r\n\r\n%s\r\n\r\n%s\r\n%s\r\n%s\r\n\r\n%s\r\n%s\r\n\r\n%s\r\n%s\r\n%s\r\n"
QString StartupText()
{
    // One line ending for each entry of StartupLines, matched by index, so both arrays must keep
    // the same length. Entry 3, for example, ends in a single break, which puts the profile folder
    // of entry 4 directly below it, while entry 5 ends in a blank line before point 4.
    static constexpr const char* After[] = {"\r\n\r\n", "\r\n\r\n", "\r\n\r\n", "\r\n", "\r\n", "\r\n\r\n",
                                            "\r\n",     "\r\n\r\n", "\r\n",     "\r\n", "\r\n"};
    std::string text;
    // The folder set in the Anchor goes first; without one, the folder the mail code uses at
    // present is named. The leading blanks line it up with the text under point 3.
    const std::string profile =
        "        " + TheAnchor->Mail.MailProfileFolder.value_or(platform::mail::ProfileFolder().string());
    // The null entry is the place of the profile line. It has to be tested before a std::string is
    // made from it, because a string cannot be built from a null pointer.
    for (size_t i = 0; i < std::size(StartupLines); ++i)
        text += (StartupLines[i] ? std::string(StartupLines[i]) : profile) + After[i];
    return QString::fromUtf8(text.c_str());
}

constexpr const char* SecurityText =
    "Quiddex reads the mail stores of the Mail Profile Folder and the files loaded for the "
    "inspection itself: no mail program is started, and no other program asks you to confirm "
    "access while mails & attachments are scanned. The stores are opened for reading only; "
    "mails and attachments are written only to the Work Folder, and only when their download "
    "is on in the Settings.";

constexpr const char* MoreInfoText =
    "\r\n 1. Maildir folders and mbox files are read where they lie, below the Mail Profile Folder; "
    " a personal folders (.pst) file or an mbox file loaded for the inspection is read "
    " from its own place and let go when the inspection ends.\r\n\r\n"
    " 2. A personal folders file that is password protected cannot be read. The folders "
    " of a store that hold other items than mails (Contacts, Calendar, Tasks) are left out.";

} // namespace

COutlookStartupDialog::COutlookStartupDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_OUTLOOK_STARTUP));
    setWindowTitle("Outlook Folder Scan - Some Important Information");
    auto* text = new QPlainTextEdit(StartupText(), this);
    text->setObjectName(QString::number(IDC_OUTLOOK_STARTUP_TEXT));
    text->setReadOnly(true);
    text->setMinimumSize(560, 260);
    QCheckBox* hide = Check(this, "&Do not show this dialog in future", IDC_OUTLOOK_STARTUP_HIDE);
    QPushButton* next = Button(this, "&Next ", IDOK, true);
    QPushButton* cancel = Button(this, "&Cancel", IDCANCEL);
    // The tick is read when Next is pressed, so leaving by Cancel keeps the stored choice even if
    // the box was ticked. The value is inverted: a ticked box stores false.
    connect(next, &QPushButton::clicked, this, [this, hide] {
        TheAnchor->Mail.OutlookShowTip = !hide->isChecked(); // the older front end's menu text follows it there
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(hide);
    layout->addLayout(ButtonRow({next, cancel}));
}

int COutlookStartupDialog::DoModal()
{
    return ModalResult(*this);
}

// Keeps a reference to the inspection, which must outlive the dialog. Both line edits are made in
// the initializer list, so they exist before the body names them and sets them read-only.
COutlookBrowseDialog::COutlookBrowseDialog(QWidget* parent, OutlookInspection& inspection)
    : QDialog(parent), inspection_(inspection), file_(new QLineEdit(this)), folder_(new QLineEdit(this))
{
    setObjectName(QString::number(IDD_OUTLOOK_BROWSE));
    setWindowTitle("Outlook");
    // Both show what the buttons beside them chose.
    ReadOnlyField(Named(file_, IDC_OUTLOOK_FILE))->setMinimumWidth(420);
    ReadOnlyField(Named(folder_, IDC_OUTLOOK_FOLDER));
    QPushButton* chooseFile = Button(this, "...", IDC_OUTLOOK_FILE_BROWSE);
    QPushButton* clear = Button(this, "X", IDC_OUTLOOK_FILE_CLEAR);
    clear->hide(); // the template leaves it hidden
    QPushButton* pick = Button(this, "...", IDC_OUTLOOK_FOLDER_PICK);
    QPushButton* settings = Button(this, "Settings", IDC_OUTLOOK_SETTINGS);
    // Kept as a member, unlike the other buttons, because ChooseFile and ChooseFolder switch it
    // off while they work.
    inspect_ = Button(this, "&Inspect", IDOK, true);
    QPushButton* cancel = Button(this, "&Cancel", IDCANCEL);
    connect(chooseFile, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(clear, &QPushButton::clicked, this, [this] { ResetFolder(); });
    connect(pick, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    connect(settings, &QPushButton::clicked, this, [this] { ShowSettings(); });
    connect(inspect_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Select a Personal Folders (.pst) or mbox File to Load", this), 0, 0, 1, 3);
    layout->addWidget(file_, 1, 0);
    layout->addWidget(chooseFile, 1, 1);
    layout->addWidget(clear, 1, 2);
    layout->addWidget(new QLabel("Choose a Mail Folder to Inspect", this), 2, 0, 1, 3);
    layout->addWidget(folder_, 3, 0);
    layout->addWidget(pick, 3, 1);
    auto* buttons = ButtonRow({inspect_, cancel});
    // Index 0 lies before the row's stretch, so Settings stands at the left edge while Inspect and
    // Cancel stay at the right.
    buttons->insertWidget(0, settings);
    layout->addLayout(buttons, 4, 0, 1, 3);
    // Shows the folder the inspection already has, so Inspect can be pressed without choosing
    // anything. It needs folder_ in place and also writes a known folder path to the Anchor on
    // opening.
    ShowFolder();
}

int COutlookBrowseDialog::DoModal()
{
    return ModalResult(*this);
}

// Called after each step that can change the inspection's folder, so the field and the remembered
// path follow the inspection and not the other way round.
void COutlookBrowseDialog::ShowFolder()
{
    folder_->setText(ToQString(inspection_.DisplayPath()));
    // An empty chain means there is no path to remember; the one stored earlier in the Anchor is
    // then kept instead of being overwritten with nothing.
    if (!inspection_.ParentChain().empty())
        TheAnchor->Mail.OutlookFolderPath = inspection_.ParentChain();
}

// Loads a chosen store file into the inspection. Inspect is off from the first line to the last,
// and both branches run to the end, so an early return added here would leave the button disabled.
void COutlookBrowseDialog::ChooseFile()
{
    inspect_->setEnabled(false);
    const std::string path = BrowsePstFile();
    if (!path.empty()) {
        file_->setText(ToQString(path));
        // The inspection gets the name before the attach is tried, so a failed attach has to take
        // it back below.
        inspection_.SetPersonalFoldersFile(path);
        // A store attached before goes first; the box says so only when the file was open already.
        inspection_.DetachPstFile();
        if (!inspection_.AttachPstFile(path)) {
            if (inspection_.LastAttachWasOpenAlready())
                ShowMessageBox("Outlook", "The selected file is already loaded in the mail profile", ToHandle(this));
            // The earlier store is detached by now and is not attached again, so the field and the
            // stored name are emptied rather than set back to the earlier file.
            file_->clear();
            inspection_.SetPersonalFoldersFile("");
        }
        // Needed after success and failure alike, because the detach has taken place in both cases
        // and the shown folder may no longer be the current one.
        ShowFolder();
    } else {
        // Nothing usable was chosen, so the inspection is untouched and the field shows the file
        // name it still holds.
        file_->setText(ToQString(inspection_.PersonalFoldersFile()));
    }
    inspect_->setEnabled(true);
}

// Returns the path only when the file can be opened; in the other cases the remembered directory
// stays as it was and the caller gets an empty string.
std::string COutlookBrowseDialog::BrowsePstFile()
{
    QFileDialog dialog(this, "Select pst File");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Personal Folders File (*.pst)", "All Files (*)"}); // an mbox has no extension
    dialog.selectNameFilter("All Files (*)");
    dialog.setDirectory(ToQString(TheAnchor->Mail.OutlookLastVisitedPath));
    // The check for an empty selection guards the call of front() below, which needs at least one
    // entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const std::string path = ToUtf8(dialog.selectedFiles().front());
    // Opens the file for reading as a test; the temporary stream closes again at once, before the
    // inspection attaches the file. A missing or unreadable file ends here with the message.
    if (!std::ifstream(path)) {
        ShowMessageBox("Error", "Invalid path or file name", ToHandle(this));
        return {};
    }
    // Keeps the directory with its final slash, so "/home/a/mail.pst" gives "/home/a/". Qt returns
    // paths with forward slashes on each platform. Without a slash, npos + 1 wraps to 0 and the
    // result is empty.
    TheAnchor->Mail.OutlookLastVisitedPath = path.substr(0, path.find_last_of('/') + 1);
    return path;
}

void COutlookBrowseDialog::ChooseFolder()
{
    inspect_->setEnabled(false);
    // When PickFolder gives false, the field and the path in the Anchor stay as they are.
    if (inspection_.PickFolder())
        ShowFolder();
    inspect_->setEnabled(true);
}

void COutlookBrowseDialog::ShowSettings()
{
    COutlookScanSettingsDialog dialog(this);
    // The other settings need no work here, since the settings dialog has stored them in the
    // Anchor by the time it returns. Only a changed profile folder makes the current folder and
    // file outdated.
    if (dialog.DoModal() != IDOK || !dialog.ProfileChanged())
        return;
    // a new profile has its own default folder; a file attached to the old one is let go
    file_->clear();
    // Emptied together with the field: ChooseFile copies this name back after a cancelled choice
    // and would otherwise show the old file again.
    inspection_.SetPersonalFoldersFile("");
    inspection_.ReopenProfile();
    // Comes last because it reads the folder that ReopenProfile has left current.
    ShowFolder();
}

void COutlookBrowseDialog::ResetFolder()
{
    file_->clear();
    inspection_.SetPersonalFoldersFile("");
    inspection_.ResetToDefaultFolder();
    inspection_.DetachPstFile();
    ShowFolder();
}

COutlookSecurityDialog::COutlookSecurityDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_OUTLOOK_SECURITY));
    setWindowTitle("Outlook Inspection - Important Information for the User");
    auto* text = new QLabel(QString::fromUtf8(SecurityText), this);
    text->setObjectName(QString::number(IDC_OUTLOOK_SECURITY_TEXT));
    text->setWordWrap(true);
    text->setMinimumWidth(600);
    QCheckBox* hide = Check(this, "&Do not show this dialog in future", IDC_OUTLOOK_SECURITY_HIDE);
    QPushButton* inspect = Button(this, "&Inspect", IDOK, true);
    QPushButton* cancel = Button(this, "&Cancel", IDCANCEL);
    QPushButton* more = Button(this, "&More Info >>", IDC_OUTLOOK_MORE_INFO);
    // The page is a temporary that lives until its DoModal returns, and it is gone again before
    // this dialog. Its result is not used, so this dialog stays open and its tick is kept.
    connect(more, &QPushButton::clicked, this, [this] { CMoreInfoDialog(this).DoModal(); });
    // As in the start-up dialog, the inverted tick is stored only on the way to IDOK; More Info
    // and Cancel leave the Anchor alone.
    connect(inspect, &QPushButton::clicked, this, [this, hide] {
        TheAnchor->Mail.OutlookShowInfo = !hide->isChecked();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(hide);
    layout->addLayout(ButtonRow({inspect, cancel, more}));
}

int COutlookSecurityDialog::DoModal()
{
    return ModalResult(*this);
}

CMoreInfoDialog::CMoreInfoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_MORE_INFO));
    setWindowTitle("More Info");
    auto* text = new QLabel(QString::fromUtf8(MoreInfoText), this);
    text->setObjectName(QString::number(IDC_MORE_INFO_TEXT));
    text->setWordWrap(true);
    text->setMinimumWidth(560);
    QPushButton* close = Button(this, "&Close", IDC_MORE_INFO_CLOSE, true);
    // Close accepts, so DoModal gives IDOK for it and IDCANCEL for Escape.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(ButtonRow({close}));
}

int CMoreInfoDialog::DoModal()
{
    return ModalResult(*this);
}

namespace {

// Adds the subfolders depth first below the given item. Each item carries the path of its store in
// UserRole and its own folder key in UserRole + 1. The path is handed down unchanged, so a folder
// three levels deep still names its store, and PickMailFolder can read both values from the chosen
// item alone.
void AddFolders(QTreeWidgetItem* parent, const platform::mail::MailFolder& folder, const std::string& storePath)
{
    for (const auto& child : folder.children) {
        auto* item = new QTreeWidgetItem(parent, {ToQString(child->name)});
        item->setData(0, Qt::UserRole, ToQString(storePath));
        item->setData(0, Qt::UserRole + 1, ToQString(child->key));
        AddFolders(item, *child, storePath);
    }
}

} // namespace

// Shows the stores as top-level items and returns the store path and folder key of the item
// chosen, or nullopt.
std::optional<platform::mail::PickedFolder>
PickMailFolder(const std::vector<std::shared_ptr<platform::mail::MailStore>>& stores)
{
    // No owner is passed in, so the active window serves as parent. It can be null, and the dialog
    // is then a window of its own.
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QString::number(IDD_MAIL_FOLDER_PICKER));
    dialog.setWindowTitle("Select Folder");
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QString::number(IDC_MAIL_FOLDER_TREE));
    tree->setHeaderHidden(true);
    for (const auto& store : stores) {
        // The root carries the same two values as a subfolder, so the store itself can be chosen
        // too.
        auto* top = new QTreeWidgetItem(tree, {ToQString(store->Root().name)});
        top->setData(0, Qt::UserRole, ToQString(store->Path()));
        top->setData(0, Qt::UserRole + 1, ToQString(store->Root().key));
        AddFolders(top, store->Root(), store->Path());
    }
    tree->expandAll();
    QPushButton* ok = Button(&dialog, "OK", IDOK, true);
    QPushButton* cancel = Button(&dialog, "Cancel", IDCANCEL);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    layout->addLayout(ButtonRow({ok, cancel}));
    // OK without a current item, as with an empty list of stores, counts as no choice; this also
    // guards the pointer used below.
    if (dialog.exec() != QDialog::Accepted || !tree->currentItem())
        return std::nullopt;
    const QTreeWidgetItem* chosen = tree->currentItem();
    // The strings are copied out here while the dialog still exists, as the tree and its items go
    // with it on return.
    return platform::mail::PickedFolder{ToUtf8(chosen->data(0, Qt::UserRole).toString()),
                                        ToUtf8(chosen->data(0, Qt::UserRole + 1).toString())};
}
