// The single application object: the settings, a record for each behaviour, the export-field
// master and the hand-over state between a command that produces a result and the document that
// shows it. The commands, the dialogs and the facade reach it through TheAnchor; the work they
// start takes the records it needs as arguments.
#pragma once

#include "settings/HeldObject.h"
#include "settings/SettingsRecords.h"
#include "settings/SetupFileReport.h"
#include "settings/records/AccessExportSettings.h"
#include "settings/records/ExcelExportSettings.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/ImposeSettings.h"
#include "settings/records/InspectionSettings.h"
#include "settings/records/MailSettings.h"
#include "settings/records/PreFilterSettings.h"
#include "settings/records/PrintSettings.h"
#include "settings/records/WordExportSettings.h"
#include "settings/records/XmlExportSettings.h"
#include "shared/base/Base.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ExportMaster;
class FileAttributesList;
class InspectionParameters;
class InspectionResult;
struct StoredSetupText;

namespace platform::sync {
class NamedMutex;
}

class Anchor : public Base {
public:
    // Any of the folder arguments may be absent: that folder is then left empty.
    Anchor(std::optional<std::string_view> setupFileName, std::optional<std::string_view> secondSetupFileName,
           std::optional<std::string_view> root, std::optional<std::string_view> home,
           std::optional<std::string_view> work, std::optional<std::string_view> exportFileName,
           std::optional<std::string_view> importFileName, std::optional<std::string_view> folderViewPageName,
           std::optional<std::string_view> debugFileName, std::optional<std::string_view> exceptionLogName,
           std::optional<std::string_view> helpFileName);
    ~Anchor() override;
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;

    // Writes every setting to the setup file; 0 on success, the number the setup file writer has
    // always given. Failures of the write throw, so no other number comes back. A setup file the
    // start could not read is left as it is (0 as well).
    int32_t SaveSetupFile();
    // The plain setup text of every setting, its terminating NUL included.
    std::string BuildSetupText() const;
    // The text restored from a stored setup file, or why it was not read.
    StoredSetupText UnscrambleSetupFile(std::string_view path);

    // Initialises the object services for the calling thread before any automation use.
    void InitializeCom();

    void SetExportFileName(std::optional<std::string_view> name);
    void SetHelpFileName(std::optional<std::string_view> name);

    // Settings files of the user's choice, in the setup file's form (".isf"), chosen in the Work
    // folder with dialogs owned by `owner` (none: PreviewWindow). True when saved or loaded, false
    // when cancelled or (import) unreadable, in which case nothing changed; failures throw Exception.
    bool ExportSettings(WindowHandle owner = nullptr);
    bool ImportSettings(WindowHandle owner = nullptr);
    // Extension, name, date and size filters back to off.
    void ResetFilters();
    // The settings a settings file may set back to what a fresh start gives them, before one is read.
    void ResetBeforeSettingsFile();
    // The sheet "Settings" over the inspection and mail options; true when it ended with OK.
    bool ShowSettingsSheet(WindowHandle parent);
    // The older front end's About box; throws "Dialog Box Fails" when it cannot be shown.
    void ShowAboutDialog();

    // The absolute form of a folder path by the folder rule.
    std::string ResolveFolderPath(std::string_view value) const;

    // A word kept for the facade's hosts; nothing sets it.
    int32_t GetFacadeStatus() const { return FacadeStatus; }
    int32_t FacadeStatus = 0;

    // The settings, a record for each behaviour; the setup file's tables say which are stored.
    FolderSettings Folders;
    InspectionSettings Inspection;
    PreFilterSettings PreFilter;
    ExcelExportSettings ExcelExport;
    AccessExportSettings AccessExport;
    XmlExportSettings XmlExport;
    WordExportSettings WordExport;
    ImposeSettings Impose;
    MailSettings Mail;
    PrintSettings Print;

    // The hand-over between a command that produces a result and the document that shows it.
    HeldObject<InspectionResult> PendingResult;
    int32_t InspectionKind = 0;
    HeldObject<InspectionParameters> CurrentParameters;
    bool AbortRequested = false;

    // Objects the settings hold for the whole run.
    std::unique_ptr<platform::sync::NamedMutex> TaskMutex;
    std::unique_ptr<::ExportMaster> ExportMaster;
    HeldObject<::FileAttributesList> FileAttributesList;

    // Windows and diagnostics.
    WindowHandle OwnerWindow = nullptr;
    WindowHandle Instance = nullptr;
    WindowHandle PreviewWindow = nullptr;
    WindowHandle PrintPreviewWindow = nullptr;
    bool VerboseCom = false;
    bool SetupDump = false;

    // Older front end: its child windows, the mutex-probe result and two command states.
    WindowHandle PreviewListWindow = nullptr;
    WindowHandle PreviewStatusWindow = nullptr;
    bool TaskMutexProbeFailed = false;
    bool PreviewInspectEnabled = false;
    bool PreviewExportEnabled = false;

    // Whether the destructor may write the setup file: the setup file was read, or the
    // construction finished. A half-built Anchor never overwrites the user's settings.
    bool SetupFileRead = false;
    bool ConstructionFinished = false;
    // What the start could not take of the setup file, for the program to tell the user.
    SetupFileReport SetupReport;

private:
    void FindApplicationFolder();
    void EmptyExceptionLog(std::optional<std::string_view> name);
    void ResolveFolders(std::optional<std::string_view> root, std::optional<std::string_view> home,
                        std::optional<std::string_view> work);
    void ReadSetupFile();
    void KeepUnreadableSetupFile(const std::string& reason);
    void KeepSetupFileWithoutEntries();
};

// The fixed default files of the export, import and folder-structure commands (in the Work folder).
inline constexpr std::string_view DefaultExcelFileName = "Qdx.xlsx";
inline constexpr std::string_view DefaultAccessFileName = "Qdx.db";
inline constexpr std::string_view DefaultXmlFileName = "Qdx.xml";

// The one Anchor, valid from the first step of its constructor until its destructor ends.
extern Anchor* TheAnchor;

// One setting of one record, for tables that name a setting to read or set (the export commands).
template <auto Record, auto Setting>
auto& SettingOf(Anchor& anchor)
{
    return (anchor.*Record).*Setting;
}

// The item-field file: the chosen export fields of `master` for every attribute object, oldest
// first, or a line end alone when either is null. 1 written, 0 when it cannot be made (the old
// file stays).
int32_t WriteItemFieldFile(std::string_view path, FileAttributesList* objects, const ExportMaster* master);

// Whether an export file may stand at the path for the hyperlink type: a relative link (1) needs the
// file directly in RootFolder (while one is set); every other type allows any path.
bool IsExportPathAllowed(std::string_view path, int32_t hyperlinkType);

// The folder rule: a value "." or beginning with "./" is taken below the application folder; the
// components ".." step up; the result has no trailing separator.
std::string ResolveFolderPath(std::string_view applicationFolder, std::string_view value);

// The application folder for a program path: the folder of the program with a trailing separator,
// one level up when that folder is a Debug or Release build folder; a relative program path gives
// the current directory.
std::string ApplicationFolderOf(std::string_view programPath, std::string_view currentDirectory);
