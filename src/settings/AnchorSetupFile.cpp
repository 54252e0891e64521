// The Anchor's setup file: the text its records' tables give, stored in the setup file's form.
#include "settings/Anchor.h"

#include "settings/SetupFile.h"
#include "settings/setup/SetupSchema.h"

std::string Anchor::BuildSetupText() const
{
    return WriteSetupText(*this);
}

int32_t Anchor::SaveSetupFile()
{
    // What the start could not read is the user's still: the defaults of this run never replace it.
    if (SetupReport.Keeps(Folders.SetupFilePath))
        return 0;
    return ScrambleSetupText(BuildSetupText(), Folders.SetupFilePath, SetupDump);
}

StoredSetupText Anchor::UnscrambleSetupFile(std::string_view path)
{
    return ReadStoredSetupFile(path, SetupDump);
}
