// The program's folders laid out in a temporary folder (Home/Export/ and Work/) and an Anchor over
// them. Header-only: only tests that link the settings library include it.
#pragma once

#include "settings/Anchor.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

inline void MakeProgramFolders(const TempFolder& temp)
{
    std::filesystem::create_directories(temp.File("Home/Export"));
    std::filesystem::create_directories(temp.File("Work"));
}

// The exception log named `logName` lives in the application folder, the test programs' own.
inline std::unique_ptr<Anchor> MakeTemporaryAnchor(const TempFolder& temp, const std::string& setupFile,
                                                 const std::string& logName)
{
    return std::make_unique<Anchor>(temp.File(setupFile), "DefaultSetup.txt", temp.Path(), temp.File("Home"),
                                    temp.File("Work"), "Export.txt", "Import.txt", "Quiddex Folder View.htm",
                                    "DebugReport.txt", logName, "Quiddex.html");
}

} // namespace testsupport
