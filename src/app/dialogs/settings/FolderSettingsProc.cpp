/*
 * Edits the program's folders in place: browsing writes straight into the Anchor, and a remembered
 * copy holds what to go back to. The constructor takes that copy, Apply renews it, and Reset and
 * Cancel write it back through ShowCurrentFolders. Apply and OK first make sure that the Work
 * folder exists, then move the Home folder on disk if it differs from the remembered one. OK
 * closes without renewing the copy, since the Anchor already holds the result and the next opening
 * takes a new copy.
 */
#include "app/dialogs/settings/FolderSettingsProc.h"

#include "ResourceIds.h"
#include "app/documents/AppServices.h"
#include "platform/fs/Entries.h"
#include "platform/fs/Path.h"
#include "platform/widgets/BrowseForFolder.h"
#include "platform/widgets/ReadOnlyField.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/UserInterface.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

using platform::fs::PathSeparator;
using platform::fs::WithoutTrailingSeparator;
using platform::fs::WithTrailingSeparator;

// The folders as they were at opening or at the last Apply.
struct RememberedFolders {
    std::string Root;
    std::string Home;
    std::string Work;
};

// One copy serves every opening of the dialog; the constructor overwrites whatever the previous
// one left.
RememberedFolders& Remembered()
{
    static RememberedFolders remembered;
    return remembered;
}

// Both setters are called without a name. Run this after writing the Home or Work folder, as the
// callers do, so that the setters see the new folder.
void RebuildHomePaths(Anchor& a)
{
    a.SetExportFileName(std::nullopt);
    a.SetHelpFileName(std::nullopt);
}

class FolderSettingsDialog : public QDialog {
public:
    explicit FolderSettingsDialog(QWidget* owner);
    void reject() override;

private:
    // Browsing changes only the text in edit; current keeps its text until ShowCurrentFolders runs
    // again.
    struct FolderRow {
        QLabel* current;
        QLineEdit* edit;
        QPushButton* browse;
    };
    FolderRow AddRow(QGridLayout* grid, int row, int currentId, int editId, int browseId, const char* browseText);
    void ShowCurrentFolders();
    void BrowseRoot();
    void BrowseBelow(FolderRow& row, std::string& folder, const char* name, bool report);
    bool EnsureWorkFolder();
    void MoveHomeFolder();
    void Apply();
    void Ok();

    FolderRow root_{};
    FolderRow work_{};
    FolderRow home_{};
};

FolderSettingsDialog::FolderSettingsDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QString::number(IDD_FOLDER_SETTINGS));
    setWindowTitle(QStringLiteral("Folder Settings"));
    setWindowIcon(GetAppIcon());
    auto* grid = new QGridLayout;
    // Each AddRow call fills two grid rows, the label above the field and its button, so the
    // starting rows go 0, 2, 4.
    root_ = AddRow(grid, 0, IDC_FOLDERS_ROOT_CURRENT, IDC_FOLDERS_ROOT_EDIT, IDC_FOLDERS_ROOT_BROWSE, "Browse &Root");
    work_ = AddRow(grid, 2, IDC_FOLDERS_WORK_CURRENT, IDC_FOLDERS_WORK_EDIT, IDC_FOLDERS_WORK_BROWSE, "Browse  &Work");
    home_ = AddRow(grid, 4, IDC_FOLDERS_HOME_CURRENT, IDC_FOLDERS_HOME_EDIT, IDC_FOLDERS_HOME_BROWSE, "Browse &Home");
    // The Home controls are hidden but must still be created, because ShowCurrentFolders writes to
    // them as it does to the others.
    for (QWidget* hidden : {static_cast<QWidget*>(home_.current), static_cast<QWidget*>(home_.edit),
                            static_cast<QWidget*>(home_.browse)}) {
        hidden->setEnabled(false);
        hidden->setVisible(false);
    }
    connect(root_.browse, &QPushButton::clicked, this, [this] { BrowseRoot(); });
    connect(work_.browse, &QPushButton::clicked, this,
            [this] { BrowseBelow(work_, TheAnchor->Folders.WorkFolder, "Work", true); });
    connect(home_.browse, &QPushButton::clicked, this,
            [this] { BrowseBelow(home_, TheAnchor->Folders.HomeFolder, "Home", false); });

    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), this), IDOK);
    auto* reset = Named(new QPushButton(QStringLiteral("R&eset"), this), IDC_FOLDERS_RESET);
    auto* apply = Named(new QPushButton(QStringLiteral("&Apply"), this), IDC_FOLDERS_APPLY);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), IDCANCEL);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(reset, &QPushButton::clicked, this, [this] { ShowCurrentFolders(); });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ok, reset, apply, cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    const Anchor& a = *TheAnchor;
    // The copy must be taken before ShowCurrentFolders, which writes it back into the Anchor: the
    // other way round, the first opening would put empty strings through it. The values follow the
    // field order Root, Home, Work; as all are strings, a mix-up would compile.
    Remembered() = {a.Folders.RootFolder, a.Folders.HomeFolder, a.Folders.WorkFolder};
    ShowCurrentFolders();
}

FolderSettingsDialog::FolderRow FolderSettingsDialog::AddRow(QGridLayout* grid, int row, int currentId, int editId,
                                                             int browseId, const char* browseText)
{
    FolderRow built{Named(new QLabel(this), currentId), Named(new QLineEdit(this), editId),
                    Named(new QPushButton(QString::fromUtf8(browseText), this), browseId)};
    ReadOnlyField(built.edit);
    built.edit->setMinimumWidth(360);
    // Keeps Enter on the default OK button even when a browse button has the focus.
    built.browse->setAutoDefault(false);
    grid->addWidget(built.current, row, 0, 1, 2);
    grid->addWidget(built.edit, row + 1, 0);
    grid->addWidget(built.browse, row + 1, 1);
    return built;
}

// Puts the remembered folders back into the Anchor and shows them.
void FolderSettingsDialog::ShowCurrentFolders()
{
    Anchor& a = *TheAnchor;
    const RememberedFolders& r = Remembered();
    a.Folders.RootFolder = a.ResolveFolderPath(r.Root);
    root_.current->setText(QStringLiteral("Current Root Folder: ") + ToQString(a.Folders.RootFolder));
    root_.edit->setText(ToQString(r.Root));

    // Home and Work are kept with a trailing separator, while Root is stored just as it was
    // resolved. The label shows the resolved path and the field the remembered text.
    a.Folders.HomeFolder = WithTrailingSeparator(a.ResolveFolderPath(r.Home));
    RebuildHomePaths(a);
    home_.current->setText(QStringLiteral("Current Home Folder: ") + ToQString(a.Folders.HomeFolder));
    home_.edit->setText(ToQString(r.Home));

    a.Folders.WorkFolder = WithTrailingSeparator(a.ResolveFolderPath(r.Work));
    RebuildHomePaths(a);
    work_.current->setText(QStringLiteral("Current Work Folder: ") + ToQString(a.Folders.WorkFolder));
    work_.edit->setText(ToQString(r.Work));
}

void FolderSettingsDialog::BrowseRoot()
{
    Anchor& a = *TheAnchor;
    const std::optional<std::string> chosen = BrowseForFolder(this, a.Folders.RootFolder);
    // A cancelled browser changes nothing. A chosen folder goes into the Anchor at once, before
    // Apply or OK, which is why Cancel has to restore it.
    if (!chosen)
        return;
    a.Folders.RootFolder = a.ResolveFolderPath(*chosen);
    root_.edit->setText(ToQString(*chosen));
    ReportMessage("", "FolderSettings", 120);
    ReportMessage("Root Folder set to " + *chosen, "FolderSettings", 121);
}

// The Work and Home folders are always the subfolder "Work" or "Home" of the folder chosen, unless
// the folder chosen is that subfolder itself (the browser starts in it, so picking it must not make
// "Work/Work"); only a new Work folder is reported.
void FolderSettingsDialog::BrowseBelow(FolderRow& row, std::string& folder, const char* name, bool report)
{
    Anchor& a = *TheAnchor;
    const std::optional<std::string> chosen = BrowseForFolder(this, folder);
    if (!chosen)
        return;
    // The separator is cut off first so that a choice of "/data/Work/" is still recognised. With
    // "/" as separator, "/data" becomes "/data/Work", "/data/Work" stays, and "/data/MyWork"
    // becomes "/data/MyWork/Work", because the ending compared includes the separator.
    const std::string picked = WithoutTrailingSeparator(*chosen);
    const std::string ending = std::string(1, PathSeparator) + name;
    const bool isTheSubfolder = picked.size() > ending.size() && picked.ends_with(ending);
    const std::string text = isTheSubfolder ? picked : picked + ending;
    row.edit->setText(ToQString(text));
    // folder refers to the Anchor's own field, so this assignment is already the change; the field
    // on screen shows the unresolved text.
    folder = WithTrailingSeparator(a.ResolveFolderPath(text));
    RebuildHomePaths(a);
    if (!report)
        return;
    // The message names the Work folder outright, so report may be true only for that row.
    ReportMessage("", "FolderSettings", 140);
    ReportMessage("Work Folder set to " + text, "FolderSettings", 141);
}

// A browsed Work folder is created when it does not exist yet; when it cannot be, the Work folder
// of before stays and the user is told.
bool FolderSettingsDialog::EnsureWorkFolder()
{
    Anchor& a = *TheAnchor;
    const std::string folder = WithoutTrailingSeparator(a.Folders.WorkFolder);
    std::error_code error;
    // With the error code passed in, a failed lookup does not throw; it counts as "not a
    // directory" and leads to the attempt to create the folder.
    if (std::filesystem::is_directory(folder, error) || CreateFolder(folder))
        return true;
    const RememberedFolders& r = Remembered();
    a.Folders.WorkFolder = WithTrailingSeparator(a.ResolveFolderPath(r.Work));
    RebuildHomePaths(a);
    work_.edit->setText(ToQString(r.Work));
    MemoBox("Folder Settings",
            "\r\n The WORK folder " + folder + " could not be created.\r\n\r\n The WORK folder stays "
                + a.Folders.WorkFolder + ".",
            this);
    return false;
}

void FolderSettingsDialog::MoveHomeFolder()
{
    Anchor& a = *TheAnchor;
    RememberedFolders& r = Remembered();
    // The remembered Home is both the test for a change and the source of the move, so it must
    // still hold the old folder when this runs.
    if (r.Home == a.Folders.HomeFolder)
        return;
    if (!MoveFolder(r.Home, WithoutTrailingSeparator(a.Folders.HomeFolder))) {
        // After a failed move the Anchor points back to the folder that still holds the files. No
        // result is returned, so Apply and OK carry on with the old Home.
        a.Folders.HomeFolder = WithTrailingSeparator(a.ResolveFolderPath(r.Home));
        RebuildHomePaths(a);
        MemoBox(
            "Move Folder",
            "\r\n Access is denied, failed to move the HOME folder.\r\n\r\n Another Application is using the folder  "
            "\r\n or the destination is on a different volume.");
        return;
    }
    // Remembered only once the move has succeeded, so a later Cancel leads to the place where the
    // folder now is, not to the one it left.
    r.Home = a.Folders.HomeFolder;
    a.Folders.HomeFolder = WithTrailingSeparator(a.ResolveFolderPath(r.Home));
    RebuildHomePaths(a);
    ReportMessage("", "FolderSettings", 230);
    ReportMessage("Home Folder moved to " + a.Folders.HomeFolder, "FolderSettings", 231);
}

void FolderSettingsDialog::Apply()
{
    // The result can be ignored here: on failure the Anchor already has the previous Work folder
    // again, and that is what gets remembered below.
    EnsureWorkFolder();
    RememberedFolders& r = Remembered();
    r.Root = TheAnchor->Folders.RootFolder;
    r.Work = TheAnchor->Folders.WorkFolder;
    // Root and Work are remembered above but Home is not, since MoveHomeFolder needs its old
    // value. ShowCurrentFolders has to come last; called earlier, it would overwrite the browsed
    // folders with the remembered ones.
    MoveHomeFolder();
    ShowCurrentFolders();
}

void FolderSettingsDialog::Ok()
{
    // Without a usable Work folder the dialog stays open, showing the previous one, and the Home
    // folder is not touched.
    if (!EnsureWorkFolder())
        return;
    MoveHomeFolder();
    done(IDOK);
}

// Overridden because Qt also calls it for Escape and for closing the window, so these restore the
// folders just as the Cancel button does. Closing through done makes exec return IDCANCEL.
void FolderSettingsDialog::reject()
{
    ShowCurrentFolders();
    done(IDCANCEL);
}

} // namespace

int FolderSettingsProc(QWidget* owner)
{
    FolderSettingsDialog dialog(owner);
    return dialog.exec();
}
