#include "settings/Anchor.h"

#include "settings/KnownExtensions.h"
#include "settings/Parser.h"
#include "settings/RegistryExtensions.h"
#include "model/exportfields/ExportMaster.h"
#include "model/attributes/FileAttributesList.h"
#include "model/attributes/ModelSettings.h"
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

std::string CurrentDirectory()
{
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return error ? std::string(1, platform::fs::PathSeparator) : current.string();
}

std::string ProgramPath()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.string();
}

// The model's settings are read for every node: a text is copied only when it changed.
template <typename Text>
void Follow(Text& copy, const Text& original)
{
    if (copy != original)
        copy = original;
}

void FillOwnerSettings(OwnerSettings& owner, Anchor& anchor)
{
    Follow(owner.HomeFolder, anchor.HomeFolder);
    Follow(owner.WorkFolder, anchor.WorkFolder);
    Follow(owner.CurrentFolder, anchor.CurrentFolder);
    owner.TraversalMode = anchor.TraversalMode;
    owner.AllFilesChecked = anchor.AllFilesChecked;
    Follow(owner.OutlookFolderPath, anchor.OutlookFolderPath);
    owner.OutlookTraversalMode = anchor.OutlookTraversalMode;
    owner.ComputeMd5 = anchor.ComputeMd5;
    owner.ComputeCrc = anchor.ComputeCrc;
    owner.SuppressPdfErrors = anchor.SuppressPdfErrors;
    owner.AttachmentScan = anchor.AttachmentScan;
    owner.MailDownload = anchor.MailDownload;
    owner.ChosenExtensions = &anchor.ChosenExtensions;
    owner.Master = anchor.ExportMaster.get();
    owner.SetVolumeLabel = [](std::optional<std::string_view> label) {
        if (TheAnchor)
            TheAnchor->SetVolumeLabel(label);
    };
    owner.InitializeCom = [] {
        if (TheAnchor)
            TheAnchor->InitializeCom();
    };
}

// The attribute model reads what it needs of the settings through its own, which follow the
// Anchor's.
void FillModelSettings(ModelSettings& settings)
{
    if (TheAnchor == nullptr)
        return;
    settings.CurrentInspectionId = TheAnchor->InspectionId;
    settings.InspectionKind = TheAnchor->InspectionKind;
    settings.KeepModifyTime = TheAnchor->KeepModifyTime;
    Follow(settings.ExportDataFilePath, TheAnchor->ExportDataPath);
    if (!settings.Owner)
        settings.Owner.emplace();
    FillOwnerSettings(*settings.Owner, *TheAnchor);
}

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
        FindApplicationFolder();
        EmptyExceptionLog(exceptionLogName);
        SetupFilePath = InFolder(ApplicationFolder, Given(setupFileName, "Setup.isf"));
        ExportFileName = Given(exportFileName, "");
        ImportFileName = Given(importFileName, "");
        DebugFileName = Given(debugFileName, "");
        HelpFileName = Given(helpFileName, "");
        ResolveFolders(root, home, work);
        FolderViewPagePath = WorkFolder + Given(folderViewPageName, "");
        ExportMaster = std::make_unique<::ExportMaster>();
        FillKnownExtensions();
        SetPrintAndFontDefaults();
        ReadSetupFile();
        CurrentFolder = RootFolder;
        FileAttributesList.Reset(new ::FileAttributesList);
        TaskMutex = std::make_unique<platform::sync::NamedMutex>(platform::sync::DefaultLockFolder(), "TaskMutex");
        if (!TaskMutex->IsValid())
            throw Exception("Cannot create Mutext ", ExceptionSeverity::Fatal, "Anchor", 260);
    } catch (...) {
        // No half-built Anchor stays reachable.
        ClearExceptionLogPath();
        TheAnchor = nullptr;
        throw;
    }
    ConstructionFinished = true;
    SetModelSettingsSource(&FillModelSettings);
    SetComReportSettingsSource(&AnchorComReportSettings);
}

Anchor::~Anchor()
{
    if (SetupFileRead || ConstructionFinished) {
        try {
            SaveSetupFile();
        } catch (const Exception&) {
            // Already in the exception log; the program is ending.
        }
    }
    ClearExceptionLogPath();
    if (TheAnchor == this) {
        TheAnchor = nullptr;
        SetModelSettingsSource(nullptr);
        SetComReportSettingsSource(nullptr);
    }
}

void Anchor::FindApplicationFolder()
{
    const std::string current = CurrentDirectory();
    ApplicationFolder = ApplicationFolderOf(ProgramPath(), current);
    ReportMessage("Location for Quiddex Application = \n\t" + WithTrailingSeparator(current), "Anchor", 330);
}

void Anchor::EmptyExceptionLog(std::optional<std::string_view> name)
{
    ExceptionLogName = Given(name, "ExceptionLog.txt");
    ExceptionLogPath = InFolder(ApplicationFolder, ExceptionLogName);
    if (std::FILE* log = std::fopen(ExceptionLogPath.c_str(), "w"))
        std::fclose(log);
    SetExceptionLogPath(ExceptionLogPath);
}

void Anchor::ResolveFolders(std::optional<std::string_view> root, std::optional<std::string_view> home,
                            std::optional<std::string_view> work)
{
    if (home)
        HomeFolder = WithTrailingSeparator(ResolveFolderPath(*home));
    SetExportFileName(std::nullopt);
    SetHelpFileName(std::nullopt);
    if (root)
        RootFolder = ResolveFolderPath(*root);
    if (work)
        WorkFolder = WithTrailingSeparator(ResolveFolderPath(*work));
    SetExportFileName(std::nullopt);
    SetHelpFileName(std::nullopt);
}

void Anchor::FillKnownExtensions()
{
    ::FillKnownExtensions(KnownExtensions, RegistryExtensionKeys());
}

void Anchor::SetPrintAndFontDefaults()
{
    PageSetup = PageSetupRecord{};
    WordFont = FontChoice{};
    WordFont.Font.FaceName = "Arial";
    WordFont.Colour = RgbColour(255, 0, 0);
    WordFont.PointSize = 100;
    XmlHeaderColourA.Colour = RgbColour(144, 144, 255);
    XmlHeaderColourB.Colour = RgbColour(192, 192, 255);
    XmlFont = FontChoice{};
    XmlFont.Font.FaceName = "Times New Roman";
    XmlFont.Colour = 0;
    XmlFont.PointSize = 120;
}

void Anchor::ReadSetupFile()
{
    try {
        Parser parser;
        if (parser.Load(SetupFilePath))
            SetupFileRead = true;
        if (parser.Lines().empty())
            KeepUnreadableSetupFile();
        parser.Dispatch();
    } catch (const Exception&) {
        // The settings read so far stay.
    }
}

void Anchor::KeepUnreadableSetupFile() const
{
    // A setup file that gives no entry at all would be overwritten by the defaults on exit: a copy
    // beside it keeps what the user had.
    std::error_code error;
    if (!std::filesystem::is_regular_file(SetupFilePath, error)
        || std::filesystem::file_size(SetupFilePath, error) == 0)
        return;
    const std::string kept = SetupFilePath + ".bad";
    std::filesystem::copy_file(SetupFilePath, kept, std::filesystem::copy_options::overwrite_existing, error);
    ReportError(error ? "The setup file " + SetupFilePath
                        + " could not be read, and could not be kept: " + error.message()
                      : "The setup file " + SetupFilePath + " could not be read; it was kept as " + kept
                        + " and the settings start from their defaults.",
                "Anchor", 270);
}
