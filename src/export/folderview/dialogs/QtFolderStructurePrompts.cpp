/*
 * Runs the folder structure dialogs modally and turns their results into plain return values.
 * Apart from the kind of view, what the user entered travels through TheAnchor, so true means only
 * that OK was pressed.
 */
#include "export/folderview/dialogs/QtFolderStructurePrompts.h"

#include "export/folderview/dialogs/CCreateFolderStructureDialog.h"
#include "export/folderview/dialogs/CFolderStructureDialog.h"
#include "export/folderview/dialogs/FolderViewFileDialogs.h"
#include "platform/widgets/QtText.h"

std::optional<bool> QtFolderStructurePrompts::ChooseFolderStructureKind(WindowHandle owner)
{
    int choice = 1;
    // The cast is unchecked: the handle must be null or come from a QWidget.
    CFolderStructureDialog dialog(static_cast<QWidget*>(owner), &choice);
    // Cancel has to stay distinct from Dynamic, which is returned as false, hence the empty
    // optional.
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return choice == 1;
}

bool QtFolderStructurePrompts::AskStaticFolderView()
{
    CStaticFolderViewDialog dialog(nullptr);
    return dialog.DoModal() == QDialog::Accepted;
}

bool QtFolderStructurePrompts::AskDynamicFolderView()
{
    CDynamicFolderViewDialog dialog(nullptr);
    return dialog.DoModal() == QDialog::Accepted;
}

bool QtFolderStructurePrompts::AskCreateFolderStructure(WindowHandle owner)
{
    CCreateFolderStructureDialog dialog(static_cast<QWidget*>(owner));
    return dialog.DoModal() == QDialog::Accepted;
}
