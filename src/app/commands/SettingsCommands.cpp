/*
 * Starts the dialogs and file operations behind the options commands, and does nothing while there
 * is no Anchor. Exporting and importing settings go through ShowingFailure; the other commands
 * call their dialog directly.
 */
#include "app/commands/SettingsCommands.h"

#include "app/dialogs/settings/FolderSettingsProc.h"
#include "app/dialogs/inspection/FolderStructureDlgProc.h"
#include "app/dialogs/inspection/VolLabelDlgProc.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

namespace {

// Runs the operation on the Anchor and turns a thrown Exception into a box over the owner.
// Exceptions of other types are not caught here and reach the caller.
template <typename Operation>
void ShowingFailure(QWidget* owner, Operation operation)
{
    if (TheAnchor == nullptr)
        return;
    try {
        operation(*TheAnchor);
    } catch (const Exception& failure) {
        MemoBox("Settings", failure.Message(), owner);
    }
}

} // namespace

void FolderOptionsCommand()
{
    if (TheAnchor != nullptr)
        FolderSettingsProc(nullptr);
}

void ExportSettingsCommand(QWidget* owner)
{
    ShowingFailure(owner, [owner](Anchor& anchor) { anchor.ExportSettings(owner); });
}

void ImportSettingsCommand(QWidget* owner)
{
    ShowingFailure(owner, [owner](Anchor& anchor) { anchor.ImportSettings(owner); });
}

void FolderStructureOptionsCommand(QWidget* owner)
{
    if (TheAnchor != nullptr)
        FolderStructureDlgProc(owner);
}

void VolumeLabelCommand(QWidget* owner)
{
    if (TheAnchor != nullptr)
        VolLabelDlgProc(owner);
}
