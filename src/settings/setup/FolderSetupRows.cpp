// The folders and files of the setup file. Folders and file names are checked before they are
// taken: each names a place the program later writes to or opens.
#include "settings/setup/SetupRows.h"

#include "settings/Anchor.h"
#include "settings/Parser.h"
#include "platform/fs/Entries.h"
#include "platform/fs/Path.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/UserInterface.h"
#include "shared/log/Exception.h"

#include <cstdio>
#include <filesystem>

namespace {

using platform::fs::PathSeparator;
using platform::fs::WithTrailingSeparator;
using Row = SetupRow<FolderSettings>;

// A plain file name: the paths built from it stay inside their folder.
bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find(PathSeparator) == std::string_view::npos;
}

// Whether the path lies inside the folder, with ".." folded and links of the existing part resolved.
bool IsInside(std::string_view path, std::string_view folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(std::string(path)), error);
    if (error)
        return false;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::path(std::string(folder)), error);
    if (error)
        return false;
    const std::string inner = resolved.string();
    const std::string outer = WithTrailingSeparator(base.string());
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0;
}

// $HOME_FOLDER, $WORK_FOLDER: an unknown folder is reported and refused, without stopping. The
// value is written with a trailing separator, which the first test drops (the root's alone is
// kept); the folder kept must exist too, or a value without one ("/home2" where "/home" exists)
// would be taken and refused at the next start.
void FolderTag(Parser& p, std::string& field, std::string_view value, std::string_view report)
{
    Anchor& a = p.Target();
    const std::string_view tested = value.size() > 1 ? value.substr(0, value.size() - 1) : value;
    const std::string resolved = a.ResolveFolderPath(value);
    if (!platform::fs::EntryExists(tested) || !platform::fs::IsFolder(resolved)) {
        ReportError(report, "Parser", 498);
        return p.Reject();
    }
    field = WithTrailingSeparator(resolved);
    a.SetExportFileName(std::nullopt);
    a.SetHelpFileName(std::nullopt);
}

void HomeFolder(Parser& p, FolderSettings& f, std::string_view v)
{
    FolderTag(p, f.HomeFolder, v, "Invalid HOME folder");
}
void WorkFolder(Parser& p, FolderSettings& f, std::string_view v)
{
    FolderTag(p, f.WorkFolder, v, "Invalid WORK folder");
}

void RootFolder(Parser& p, FolderSettings& f, std::string_view v)
{
    if (!FolderExists(v))
        return p.Reject();
    f.RootFolder = p.Target().ResolveFolderPath(v);
}

// $EXPORT_FILE: a workbook path, taken only inside the Work or the Home folder, since testing
// whether it is in use opens it.
void ExportFile(Parser& p, FolderSettings& f, std::string_view v)
{
    const std::string path =
        v.find(PathSeparator) != std::string_view::npos ? std::string(v) : f.WorkFolder + std::string(v);
    std::printf("Excel Path: %s\n\n", path.c_str());
    if (!IsInside(path, f.WorkFolder) && !IsInside(path, f.HomeFolder))
        return p.Reject();
    const auto parent = GetParentFolder(path);
    if (!parent || !FolderExists(*parent))
        return p.Reject();
    if (platform::fs::EntryExists(path) && (platform::fs::IsOwnerReadOnly(path) || IsFileInUse(path)))
        return p.Reject();
    f.UserExportFile = path;
}

void ImportFile(Parser&, FolderSettings& f, std::string_view v)
{
    f.ImportFileName = v;
    f.ImportPath = f.HomeFolder + "Import" + PathSeparator + f.ImportFileName;
}

// $DEBUG_FILE: a plain name below Home's Debug folder, which is created for it.
void DebugFile(Parser& p, FolderSettings& f, std::string_view v)
{
    if (!IsPlainFileName(v))
        return p.Reject();
    f.DebugFileName = v;
    f.DebugPath = f.HomeFolder + "Debug";
    if (!PathExists(f.DebugPath) && !CreateFolder(f.DebugPath))
        throw Exception("Cannot create folder", ExceptionSeverity::Fatal, "Parser", 560);
    f.DebugPath += PathSeparator + f.DebugFileName;
}

// $HELP_FILE: a plain name, so that the Help command opens only files inside Home's Help folder.
void HelpFile(Parser& p, FolderSettings&, std::string_view v)
{
    if (!IsPlainFileName(v))
        return p.Reject();
    p.Target().SetHelpFileName(v);
}

constexpr Row Rows[] = {
    {.Tag = "$ROOT_FOLDER",
     .Position = 1,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::RootFolder,
     .Read = RootFolder},
    {.Tag = "$HOME_FOLDER",
     .Position = 2,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::HomeFolder,
     .Read = HomeFolder},
    {.Tag = "$WORK_FOLDER",
     .Position = 3,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::WorkFolder,
     .Read = WorkFolder},
    {.Tag = "$IMPORT_FILE",
     .Position = 4,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::ImportFileName,
     .Read = ImportFile},
    {.Tag = "$DEBUG_FILE",
     .Position = 5,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::DebugFileName,
     .Read = DebugFile},
    {.Tag = "$HELP_FILE",
     .Position = 6,
     .Form = SetupForm::Text,
     .Field = &FolderSettings::HelpFileName,
     .Read = HelpFile},
    {.Tag = "$FILTER_FILE", .Position = 7, .Form = SetupForm::Text, .Field = &FolderSettings::FilterFilePath},
    {.Tag = "$PREFILTER_FILE", .Position = 8, .Form = SetupForm::Text, .Field = &FolderSettings::PreFilterFilePath},
    // Read alone: the workbook file is chosen again by every export.
    {.Tag = "$EXPORT_FILE", .Read = ExportFile},
};

} // namespace

const std::span<const SetupRow<FolderSettings>> FolderSetupRows = Rows;
