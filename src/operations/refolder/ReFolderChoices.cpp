/*
 * Keeps two objects for the life of the program: the choices last made and the installed prompts.
 * Both are handed out by reference, so an edit or a later install shows through references already
 * held. The starting target is worked out from the folder settings and written back there.
 */
#include "operations/refolder/ReFolderChoices.h"

#include "platform/shell/Trash.h"
#include "shared/boxes/MessageBoxes.h"

#include <chrono>
#include <thread>

namespace {

ReFolderPrompts DefaultPrompts()
{
    ReFolderPrompts prompts;
    prompts.ConfirmOverwrite = [](std::string_view text, WindowHandle owner) {
        return TheUserInterface().ShowConfirm("Warning", text, owner, "Ok", "Cancel") == 1;
    };
    prompts.Pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2000)); };
    prompts.MoveToTrash = [](std::string_view folder) { return platform::shell::MoveToTrash(folder); };
    return prompts;
}

ReFolderPrompts& Installed()
{
    static ReFolderPrompts prompts = DefaultPrompts();
    return prompts;
}

} // namespace

ReFolderChoices& LastReFolderChoices()
{
    static ReFolderChoices choices;
    return choices;
}

const ReFolderPrompts& CurrentReFolderPrompts()
{
    return Installed();
}

void SetReFolderPrompts(const ReFolderPrompts* prompts)
{
    // Starts from the defaults, not from what is installed, so a prompt set by an earlier call
    // doesn't survive a call that leaves it empty.
    ReFolderPrompts next = DefaultPrompts();
    if (prompts != nullptr) {
        if (prompts->ConfirmOverwrite)
            next.ConfirmOverwrite = prompts->ConfirmOverwrite;
        if (prompts->Pause)
            next.Pause = prompts->Pause;
        if (prompts->MoveToTrash)
            next.MoveToTrash = prompts->MoveToTrash;
    }
    Installed() = std::move(next);
}

std::string InitialReFolderTarget(FolderSettings& folders)
{
    if (!folders.ReFolderTarget || folders.ReFolderTarget->empty()) {
        std::string work = folders.WorkFolder;
        // Drops the last character unchecked, so WorkFolder must end in '/': "/data/work/" gives
        // "/data/work". An empty one stays empty.
        if (!work.empty())
            work.pop_back();
        folders.ReFolderTarget = work;
    }
    return *folders.ReFolderTarget;
}
