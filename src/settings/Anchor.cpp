/*
 * Starts and ends the application's settings object. The constructor publishes itself as
 * TheAnchor, then finds the application folder, opens a fresh exception log there, resolves the
 * folders and reads the setup file; later steps use paths set by earlier ones, so the order
 * matters. What went wrong with the setup file is gathered in SetupReport, which the destructor
 * consults before it saves the settings back. A failure that escapes a construction step withdraws
 * TheAnchor again.
 */
#include "settings/Anchor.h"

#include "settings/KnownExtensions.h"
#include "settings/Parser.h"
#include "settings/RegistryExtensions.h"
#include "model/exportfields/ExportMaster.h"
#include "model/objects/FileAttributesList.h"
#include "platform/fs/Path.h"
#include "platform/sync/NamedMutex.h"
#include "shared/automation/ComReportSettings.h"
#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/boxes/UserInterface.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

Anchor* TheAnchor = nullptr;

namespace {

using platform::fs::JoinPath;
using platform::fs::WithTrailingSeparator;

std::string Given(std::optional<std::string_view> value, std::string_view fallback)
{
    return std::string(value ? *value : fallback);
}

// A name that is a full path is used as it is; a plain name lives in the folder.
std::string InFolder(const std::string& folder, const std::string& name)
{
    return !name.empty() && name.front() == platform::fs::PathSeparator ? name : JoinPath(folder, name);
}

// Falls back to "/" on failure, so callers still get an absolute folder.
std::string CurrentDirectory()
{
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return error ? std::string(1, platform::fs::PathSeparator) : current.string();
}

// Follows the Linux link to the running executable. An empty result makes ApplicationFolderOf use
// the current directory instead.
std::string ProgramPath()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

// Reads TheAnchor at the time of each call, so later changes to VerboseCom or OwnerWindow are
// seen, and gives defaults while there is no Anchor.
ComReportSettings AnchorComReportSettings()
{
    return TheAnchor ? ComReportSettings{TheAnchor->VerboseCom, TheAnchor->OwnerWindow} : ComReportSettings{};
}

} // namespace

Anchor::Anchor(std::optional<std::string_view> setupFileName, std::optional<std::string_view>,
               std::optional<std::string_view> root, std::optional<std::string_view> home,
               std::optional<std::string_view> work, std::optional<std::string_view> exportFileName,
               std::optional<std::string_view> importFileName, std::optional<std::string_view> folderViewPageName,
               std::optional<std::string_view> debugFileName, std::optional<std::string_view> exceptionLogName,
               std::optional<std::string_view> helpFileName)
{
    TheAnchor = this;
    try {
        // Must come first: the exception log, the setup file and "./" folder values are all placed
        // relative to the application folder.
        FindApplicationFolder();
        EmptyExceptionLog(exceptionLogName);
        Folders.SetupFilePath = InFolder(Folders.ApplicationFolder, Given(setupFileName, "Setup.isf"));
        Folders.ExportFileName = Given(exportFileName, "");
        Folders.ImportFileName = Given(importFileName, "");
        Folders.DebugFileName = Given(debugFileName, "");
        Folders.HelpFileName = Given(helpFileName, "");
        ResolveFolders(root, home, work);
        // Plain concatenation works because ResolveFolders gave WorkFolder its trailing separator;
        // with no work folder the name stands alone.
        Folders.FolderViewPagePath = Folders.WorkFolder + Given(folderViewPageName, "");
        ExportMaster = std::make_unique<::ExportMaster>();
        FillKnownExtensions(Inspection.KnownExtensions, RegistryExtensionKeys());
        ReadSetupFile();
        // Taken after the setup file is read, so a root folder changed by its entries would be the
        // one used.
        Inspection.CurrentFolder = Folders.RootFolder;
        FileAttributesList.Reset(new ::FileAttributesList);
        TaskMutex = std::make_unique<platform::sync::NamedMutex>(platform::sync::DefaultLockFolder(), "TaskMutex");
        if (!TaskMutex->IsValid())
            throw Exception("Cannot create Mutext ", ExceptionSeverity::Fatal, "Anchor", 260);
    } catch (...) {
        // No half-built Anchor stays reachable.
        ClearExceptionLogPath();
        // C++ does not run the destructor of an object whose constructor throws, so the global
        // pointer and the log path have to be undone here.
        TheAnchor = nullptr;
        throw;
    }
    ConstructionFinished = true;
    SetComReportSettingsSource(&AnchorComReportSettings);
}

Anchor::~Anchor()
{
    // Saving here would replace the user's file with settings that never came from it, so the file
    // is left and only a message is given.
    if (SetupReport.Keeps(Folders.SetupFilePath)) {
        ReportMessage("The setup file " + Folders.SetupFilePath
                          + " was not written: it could not be read at the start and is kept as it was.",
                      "Anchor", 280);
    } else if (SetupFileRead || ConstructionFinished) {
        // An exception leaving a destructor would terminate the program, so a failed save ends
        // here.
        try {
            SaveSetupFile();
        } catch (const Exception&) {
            // Already in the exception log; the program is ending.
        }
    }
    ClearExceptionLogPath();
    // The pointer is cleared only if it still names this object, so destroying one Anchor does not
    // withdraw another that has taken its place.
    if (TheAnchor == this) {
        TheAnchor = nullptr;
        SetComReportSettingsSource(nullptr);
    }
}

void Anchor::FindApplicationFolder()
{
    const std::string current = CurrentDirectory();
    Folders.ApplicationFolder = ApplicationFolderOf(ProgramPath(), current);
    ReportMessage("Location for Quiddex Application = \n\t" + WithTrailingSeparator(current), "Anchor", 330);
}

void Anchor::EmptyExceptionLog(std::optional<std::string_view> name)
{
    Folders.ExceptionLogName = Given(name, "ExceptionLog.txt");
    Folders.ExceptionLogPath = InFolder(Folders.ApplicationFolder, Folders.ExceptionLogName);
    // Mode "w" cuts an existing log to zero length, so it starts empty for this run. If the open
    // fails, the path is still set below.
    if (std::FILE* log = std::fopen(Folders.ExceptionLogPath.c_str(), "w"))
        std::fclose(log);
    SetExceptionLogPath(Folders.ExceptionLogPath);
}

void Anchor::ResolveFolders(std::optional<std::string_view> root, std::optional<std::string_view> home,
                            std::optional<std::string_view> work)
{
    if (home)
        Folders.HomeFolder = WithTrailingSeparator(ResolveFolderPath(*home));
    // Passing no name keeps the current one and only rebuilds the full path from HomeFolder, so
    // this has to follow the assignment above.
    SetExportFileName(std::nullopt);
    SetHelpFileName(std::nullopt);
    // Unlike the home and work folders, the root keeps no trailing separator; IsExportPathAllowed
    // compares it with a path cut before its last separator.
    if (root)
        Folders.RootFolder = ResolveFolderPath(*root);
    if (work)
        Folders.WorkFolder = WithTrailingSeparator(ResolveFolderPath(*work));
    SetExportFileName(std::nullopt);
    SetHelpFileName(std::nullopt);
}

void Anchor::ReadSetupFile()
{
    SetupReport.Path = Folders.SetupFilePath;
    try {
        Parser parser(*this);
        if (parser.Load(Folders.SetupFilePath))
            SetupFileRead = true;
        // The order of these tests matters: a refused file is left alone, one without entries is
        // copied aside, and only one with entries reaches Dispatch.
        if (parser.Refusal())
            return KeepUnreadableSetupFile(*parser.Refusal());
        // A file of nothing but damage is kept whole rather than named piece by piece.
        if (parser.Lines().empty())
            return KeepSetupFileWithoutEntries();
        // If an Exception stops this, the start goes on with the settings applied so far and
        // UnusedEntries is not filled.
        parser.Dispatch();
        SetupReport.UnusedEntries = parser.Unused();
    } catch (const Exception&) {
        // The settings read so far stay.
    }
}

void Anchor::KeepUnreadableSetupFile(const std::string& reason)
{
    // Its settings are unknown, so the defaults of this run must not replace them.
    SetupReport.Unreadable = reason;
    ReportError("The setup file " + Folders.SetupFilePath + " could not be read: " + reason
                    + "; it is kept as it is and the settings start from their defaults.",
                "Anchor", 265);
}

void Anchor::KeepSetupFileWithoutEntries()
{
    // A setup file that gives no entry at all would be overwritten by the defaults on exit: a copy
    // beside it keeps what the user had.
    std::error_code error;
    // A missing or empty file holds nothing to keep, so a first run without a setup file returns
    // here with no error reported. If the size can't be read, file_size gives a value other than 0
    // and the copy is still tried.
    if (!std::filesystem::is_regular_file(Folders.SetupFilePath, error)
        || std::filesystem::file_size(Folders.SetupFilePath, error) == 0)
        return;
    const std::string kept = Folders.SetupFilePath + ".bad";
    // "Setup.isf" is copied to "Setup.isf.bad", replacing an earlier copy. The error_code form
    // does not throw on a file system error, so a failed copy is recorded and reported below while
    // the start continues.
    std::filesystem::copy_file(Folders.SetupFilePath, kept, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        SetupReport.CopyFailure = error.message();
    else
        SetupReport.KeptCopy = kept;
    ReportError(error ? "The setup file " + Folders.SetupFilePath
                        + " could not be read, and could not be kept: " + error.message()
                      : "The setup file " + Folders.SetupFilePath + " could not be read; it was kept as " + kept
                        + " and the settings start from their defaults.",
                "Anchor", 270);
}
