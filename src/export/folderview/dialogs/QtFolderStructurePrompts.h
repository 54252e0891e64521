// The folder-structure dialogs as the windowed program shows them: modal, without a parent.
#pragma once

#include "export/folderview/FolderStructurePrompts.h"

class QtFolderStructurePrompts : public FolderStructurePrompts {
public:
    std::optional<bool> ChooseFolderStructureKind(WindowHandle owner) override;
    bool AskStaticFolderView() override;
    bool AskDynamicFolderView() override;
    bool AskCreateFolderStructure(WindowHandle owner) override;
};
