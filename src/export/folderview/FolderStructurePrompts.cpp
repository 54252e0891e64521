/*
 * Keeps one program-wide pointer to the prompts, null until set; the setter returns the previous
 * one so that a caller can restore it.
 */
#include "export/folderview/FolderStructurePrompts.h"

namespace {

FolderStructurePrompts*& Installed()
{
    static FolderStructurePrompts* prompts = nullptr;
    return prompts;
}

} // namespace

FolderStructurePrompts* TheFolderStructurePrompts()
{
    return Installed();
}

FolderStructurePrompts* SetFolderStructurePrompts(FolderStructurePrompts* prompts)
{
    FolderStructurePrompts* previous = Installed();
    Installed() = prompts;
    return previous;
}
