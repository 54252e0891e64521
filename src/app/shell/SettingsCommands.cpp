/*
 * Carries out the settings commands, which do nothing while TheAnchor is null. Export and import
 * run through one wrapper that shows a failure in a box over the owner window; the others call
 * their dialog procedures directly.
 */
#include "app/shell/SettingsCommands.h"

#include "app/dialogs/FolderSettingsProc.h"
#include "app/dialogs/FolderStructureDlgProc.h"
#include "app/dialogs/VolLabelDlgProc.h"
#include "settings/Anchor.h"
#include "shared/Exception.h"
#include "shared/MemoBox.h"

namespace {

// Hands the anchor over by reference, so operations need no null check of their own. Exceptions
// not derived from Exception pass on to the caller.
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
