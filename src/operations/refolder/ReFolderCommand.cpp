/*
 * Takes one Re-Folder command from its checks to its exit code. The result must exist and be of a
 * supported kind before the editor opens. Once the editor has stored the user's choices and
 * target, the target is checked for write access and a ReFolder is built, which does the whole run
 * in its constructor.
 */
#include "operations/refolder/ReFolder.h"

#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MessageBoxes.h"

#include <string>

namespace {

constexpr std::string_view Caption = "Re-Folder";

void ReportNoDocument()
{
    const std::string text = std::string("Re-Folder has experienced some problem. ")
        + "Please try to Re-Folder to a different Root Folder.\r\n\r\n"
        + "If the problem continues, re-start the application, inspect and Re-Folder again.\r\n\r\n";
    ShowMessageBox(Caption, text, nullptr);
    LogError(text);
}

} // namespace

int RunReFolder(TreeNode* root, int32_t inspectionKind, WindowHandle owner, FolderSettings& folders,
                const ReFolderEditor& edit, WindowHandle mainWindow)
{
    if (root == nullptr) {
        ReportNoDocument();
        return 1;
    }
    if (inspectionKind == 2) {
        ShowMessageBox(Caption, "Refoldering is not supported with Outlook Inspection.", owner);
        return 1;
    }
    ReFolderChoices& choices = LastReFolderChoices();
    InitialReFolderTarget(folders);
    if (!edit(choices, owner))
        return 1;
    // The run gets its own copy because `choices` is the remembered object. After a Move with
    // reverse links, a Copy run clears the flag here only, and the next Move still finds it set.
    ReFolderChoices run = choices;
    if (run.Mode != ReFolderMode::Move) {
        run.ReverseLink = false;
        run.CleanBlankFolders = false;
    }
    // Read only after the editor returns, since accepting the dialog may replace the target.
    const std::string target = folders.ReFolderTarget.value_or("");
    if (!CheckFolderAccess(target, FolderAccessWritable)) {
        std::string text = "Path:\n\n\t\t" + target
            + "\n\ngiven for Target Root Folder is invalid (non-existent or readonly).\n\nNo Re-Folder will be done.";
        ShowMessageBox(Caption, text, owner);
        return 1;
    }
    try {
        const ReFolder folder(root, target, run, owner,
                              ReFolderRunSettings{folders.ReFolderRootName, folders.ExceptionLogPath, mainWindow});
        return folder.Succeeded() ? 0 : 1;
    } catch (const Exception& problem) {
        // No failure of a run ends the program: its text is shown and the run counts as cancelled.
        ShowMessageBox(Caption, problem.Message(), owner);
        LogError(problem.Message());
        return 1;
    }
}
