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
    return ScrambleSetupText(BuildSetupText(), Folders.SetupFilePath, SetupDump);
}

std::optional<std::string> Anchor::UnscrambleSetupFile(std::string_view path)
{
    return ReadScrambledSetupFile(path, SetupDump);
}
