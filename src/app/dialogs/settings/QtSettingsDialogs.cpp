/*
 * Puts Qt windows behind the settings operations: two file choosers, the settings sheet and the
 * about box. Each method turns the owner handle into a widget, runs its window modally and
 * translates the outcome into the caller's terms. Both choosers share Run, which sets the file
 * filter and hands back a path or nothing.
 */
#include "app/dialogs/settings/QtSettingsDialogs.h"

#include "ResourceIds.h"
#include "app/dialogs/about/AboutDialogProc.h"
#include "app/dialogs/settings/SettingsSheet.h"
#include "platform/widgets/QtText.h"

#include <QFileDialog>

namespace {

const QString SettingsFiles = QStringLiteral("isf (*.isf *.ISF)");

// The cast checks nothing, so a handle that is not null must have come from a QWidget pointer.
QWidget* Widget(WindowHandle handle)
{
    return static_cast<QWidget*>(handle);
}

std::optional<std::string> Run(QFileDialog& dialog)
{
    dialog.setNameFilter(SettingsFiles);
    // A cancelled dialog and an accepted one without a file both give no value; otherwise the
    // first file counts.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToUtf8(dialog.selectedFiles().front());
}

} // namespace

std::optional<std::string> QtSettingsDialogs::ChooseSaveFile(std::string_view initialFolder, WindowHandle owner)
{
    QFileDialog dialog(Widget(owner), QStringLiteral("Select File To Save Inspection Settings"),
                       ToQString(initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks no question about an existing file, so its path comes back just like that of a new
    // one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(QStringLiteral("Setup"));
    return Run(dialog);
}

std::optional<std::string> QtSettingsDialogs::ChooseLoadFile(std::string_view initialFolder, WindowHandle owner)
{
    QFileDialog dialog(Widget(owner), QStringLiteral("Select File To Load Inspection Settings"),
                       ToQString(initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only the folder must exist: a file that cannot be read is told by the import itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    return Run(dialog);
}

int QtSettingsDialogs::RunSettingsSheet(WindowHandle parent, FilesFoldersRecord& files, OutlookMailsRecord& mails)
{
    SettingsSheet sheet(Widget(parent), files, mails);
    return sheet.DoModal() == IDOK ? 1 : 0;
}

int QtSettingsDialogs::RunAboutDialog(WindowHandle owner)
{
    // Anything but IDOK gives -1 here, whereas RunSettingsSheet gives 0, so callers cannot test
    // both results the same way.
    return AboutDialogProc(Widget(owner)) == IDOK ? 1 : -1;
}
