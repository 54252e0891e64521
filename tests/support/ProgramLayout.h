// The program's folders laid out in a temporary folder (Home/Export/ and Work/) and an Anchor over
// them. Header-only: only tests that link the settings library include it.
#pragma once

#include "settings/Anchor.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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

// The result goes before the anchor whose catalogue its values belong to, then the anchor's log.
inline void DropTemporaryAnchor(std::unique_ptr<Anchor>& anchor)
{
    std::error_code ignored;
    const std::string log = anchor->Folders.ExceptionLogPath;
    anchor->PendingResult.Reset();
    anchor.reset();
    std::filesystem::remove(log, ignored);
}

} // namespace testsupport
