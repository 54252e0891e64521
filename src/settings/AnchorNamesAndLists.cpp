// The Anchor's derived file names: set by the setup tags, needing no other part of the program
// (the setup file's fuzzer builds them with a least Anchor).
#include "settings/Anchor.h"

#include "settings/KnownExtensions.h"
#include "platform/fs/Path.h"

#include <cstdio>
#include <utility>

void Anchor::SetExportFileName(std::optional<std::string_view> name)
{
    if (name)
        Folders.ExportFileName = *name;
    Folders.ExportDataPath = Folders.HomeFolder + "Export" + platform::fs::PathSeparator + Folders.ExportFileName;
}

void Anchor::SetHelpFileName(std::optional<std::string_view> name)
{
    if (name)
        Folders.HelpFileName = *name;
    Folders.HelpPath = Folders.HomeFolder + "Help" + platform::fs::PathSeparator + Folders.HelpFileName;
}
