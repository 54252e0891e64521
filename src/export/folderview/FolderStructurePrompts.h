// The dialogs of Publish > Folder Structure and Tools > Create Folder Structure, as the commands
// ask them. The windowed program installs Qt dialogs; tests install a script. Each dialog keeps
// nothing itself: what it chooses goes into the Anchor.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <optional>

class FolderStructurePrompts {
public:
    virtual ~FolderStructurePrompts() = default;
    // Dialog 210 (with its Settings dialog 236): true for Static, false for Dynamic, nothing when
    // cancelled.
    virtual std::optional<bool> ChooseFolderStructureKind(WindowHandle owner) = 0;
    // Dialog 225: on OK the static page path is set; false when cancelled.
    virtual bool AskStaticFolderView() = 0;
    // Dialog 216: on OK the XML file path and the show-files switch are set; false when cancelled.
    virtual bool AskDynamicFolderView() = 0;
    // Dialog 211: the XML file path and the destination folder are set as they are chosen; true
    // for OK.
    virtual bool AskCreateFolderStructure(WindowHandle owner) = 0;
};

// The installed prompts, or null (then no command gets past its first dialog).
FolderStructurePrompts* TheFolderStructurePrompts();
// Installs `prompts` (not owned; null: none) and returns the ones installed before.
FolderStructurePrompts* SetFolderStructurePrompts(FolderStructurePrompts* prompts);
