// The choices of the Re-Folder dialog, kept for its next opening while the program runs, and the
// prompts the windowed program installs (tests script them).
#pragma once

#include "settings/records/FolderSettings.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ReFolderMode {
inline constexpr int32_t Move = 0;
inline constexpr int32_t Copy = 1;
inline constexpr int32_t Link = 2;
} // namespace ReFolderMode

namespace ReFolderWriteMode {
inline constexpr int32_t Overwrite = 0;
inline constexpr int32_t Append = 1;
} // namespace ReFolderWriteMode

struct ReFolderChoices {
    int32_t WriteMode = ReFolderWriteMode::Overwrite;
    int32_t Mode = ReFolderMode::Link;
    bool DesktopShortcut = true;
    bool ViewAfter = true;
    bool CleanBlankFolders = false; // Move only
    bool ReverseLink = false;       // Move only
};

// The last choices made, for the next opening of the dialog.
ReFolderChoices& LastReFolderChoices();

struct ReFolderPrompts {
    // The overwrite warning with "Ok" and "Cancel"; true for Ok.
    std::function<bool(std::string_view text, WindowHandle owner)> ConfirmOverwrite;
    // The pause that lets the user read a stop text.
    std::function<void()> Pause;
    // Moves a folder with its content to the desktop trash; true when done.
    std::function<bool(std::string_view folder)> MoveToTrash;
};

// The prompts in force: by default the confirm box of the user interface, a sleep of two seconds
// and the platform's trash.
const ReFolderPrompts& CurrentReFolderPrompts();
// Installs prompts (null restores the default); entries left empty keep the default.
void SetReFolderPrompts(const ReFolderPrompts* prompts);

// The target the dialog starts with: the kept target, else the Work folder without its last '/'
// (which becomes the kept target).
std::string InitialReFolderTarget(FolderSettings& folders);
