// The single application object: the program's folders and file names, every setting that the
// setup file stores, the pre-inspection filters, the export, impose, Outlook and print options, the
// export-field master and the hand-over state between a command that produces a result and the
// document that shows it. Every part of the program reaches it through TheAnchor.
#pragma once

#include "model/results/ChosenExtensionList.h"
#include "settings/HeldObject.h"
#include "settings/NameFilterList.h"
#include "settings/SettingsRecords.h"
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
class Filter;
class InspectionParameters;
class InspectionResult;
class TreeNode;
class PreviewView;
class PrintJob;

namespace platform::sync {
class NamedMutex;
}

// A NameFilterMode.
enum NameFilterMode : int32_t { NameFilterNone = 0, NameFilterInclude = 1, NameFilterExclude = 2 };

// A DateFilterType.
enum DateFilterType : int32_t {
    DateFilterBefore = 0,
    DateFilterAfter = 1,
    DateFilterBetween = 2,
    DateFilterDays = 3,
    DateFilterNone = 4,
};

// Closes the export data file when the Anchor goes.
struct FileStreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using FileStream = std::unique_ptr<std::FILE, FileStreamCloser>;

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

    // Writes every setting to SetupFilePath; 0 on success, the number the setup file writer has
    // always given. Failures of the write throw, so no other number comes back.
    int32_t SaveSetupFile();
    // The plain setup text of every setting, its terminating NUL included.
    std::string BuildSetupText();
    // Appends "tag=value;\n" to the text; false (and nothing appended) when either is absent.
    static bool AppendSetupLine(std::string& text, std::optional<std::string_view> tag,
                                std::optional<std::string_view> value);
    // The text restored from a stored setup file, or nothing when the file does not exist.
    std::optional<std::string> UnscrambleSetupFile(std::string_view path);

    // Initialises the object services for the calling thread before any automation use.
    void InitializeCom();

    void SetExportFileName(std::optional<std::string_view> name);
    void SetHelpFileName(std::optional<std::string_view> name);
    void SetVolumeLabel(std::optional<std::string_view> label);

    void AppendKnownExtension(KnownExtension extension);
    bool IsKnownExtension(std::string_view extension) const;
    void AppendPrintField(PrintField field);
    void ClearPrintFields();

    // Frees every chosen extension; count and read cursor go to 0.
    void ClearExtensionFilter();

    // Settings files of the user's choice, in the setup file's form (".isf"), chosen in the Work
    // folder with dialogs owned by `owner` (none: PreviewWindow). True when saved or loaded, false
    // when cancelled or (import) unreadable, in which case nothing changed; failures throw Exception.
    bool ExportSettings(WindowHandle owner = nullptr);
    bool ImportSettings(WindowHandle owner = nullptr);
    // Extension, name, date and size filters back to off.
    void ResetFilters();
    // The sheet "Settings" over the inspection and mail options; true when it ended with OK.
    bool ShowSettingsSheet(WindowHandle parent);
    // The older front end's About box; throws "Dialog Box Fails" when it cannot be shown.
    void ShowAboutDialog();
    // Writes the extension filter lines of the parameters file with the prefix.
    void WriteExtensionFilter(std::FILE* stream, std::string_view prefix);

    // Puts "[label]" in front of the root's FILE_NAME for an export, and takes it off again.
    void AddVolumeLabelTag(TreeNode* root);
    void RemoveVolumeLabelTag(TreeNode* root);

    // A file of the Work folder: where the commands' fixed default files ("Qdx.xlsx", "Qdx.db",
    // "Qdx.xml") live.
    std::string WorkFilePath(std::string_view name) const { return WorkFolder + std::string(name); }

    // The absolute form of a folder path by the folder rule.
    std::string ResolveFolderPath(std::string_view value) const;

    // Services of the programming facade. The item-field file gets the chosen export fields of
    // every attribute object, oldest first: 1 written, 0 when it cannot be made (the old file stays).
    int32_t WriteItemFieldFile(std::string_view path);
    // A word kept for the facade's hosts; nothing sets it.
    int32_t GetFacadeStatus() const { return FacadeStatus; }
    int32_t FacadeStatus = 0;

    // Handles, owned objects and hand-over state.
    WindowHandle OwnerWindow = nullptr;
    WindowHandle Instance = nullptr;
    HeldObject<::PreviewView> PreviewView;
    WindowHandle PreviewWindow = nullptr;
    std::unique_ptr<platform::sync::NamedMutex> TaskMutex;
    std::unique_ptr<::ExportMaster> ExportMaster;
    HeldObject<::FileAttributesList> FileAttributesList;
    HeldObject<InspectionResult> PendingResult;
    HeldObject<InspectionParameters> CurrentParameters;
    int32_t InspectionKind = 0;
    bool AbortRequested = false;
    std::string CurrentFolder;
    bool InspectRootIsVolume = false;
    bool InspectHomeFolder = true;
    std::optional<std::string> ItemFieldFilePath;
    FileStream ExportDataStream;
    ::PrintJob* PrintJob = nullptr;
    WindowHandle PrintPreviewWindow = nullptr;
    bool VerboseCom = false;
    bool SetupDump = false;
    bool DebugFlag = false;

    // Older front end: its child windows, the mutex-probe result and two command states.
    WindowHandle PreviewListWindow = nullptr;
    WindowHandle PreviewStatusWindow = nullptr;
    bool TaskMutexProbeFailed = false;
    bool PreviewInspectEnabled = false;
    bool PreviewExportEnabled = false;

    // Folders and file names.
    std::string ApplicationFolder;
    std::string RootFolder;
    std::string HomeFolder;
    std::string WorkFolder;
    std::string SetupFilePath;
    std::string ExceptionLogName;
    std::string ExceptionLogPath;
    std::string ExportFileName;
    std::string ExportDataPath;
    std::string ImportFileName;
    std::string ImportPath;
    std::string DebugFileName;
    std::string DebugPath;
    std::string HelpFileName;
    std::string HelpPath;
    std::string FolderViewPagePath;
    std::optional<std::string> UserExportFile;
    std::optional<std::string> ExcelFile;
    std::optional<std::string> AccessFile;
    std::optional<std::string> XmlFile;
    std::optional<std::string> WordFile;
    std::optional<std::string> StructureFolderName;
    std::optional<std::string> ReFolderTarget;
    std::optional<std::string> ReFolderRootName;
    std::optional<std::string> VolumeLabel;
    std::optional<std::string> FilterFilePath;
    std::optional<std::string> PreFilterFilePath;
    std::optional<std::string> OutlookFolderId;
    std::string OutlookLastVisitedPath;
    std::optional<std::string> OutlookFolderPath;
    std::optional<std::string> MailProfileFolder; // none: the mail layer's default folder

    // Inspection options.
    int32_t TraversalMode = 2;
    int32_t OutlookTraversalMode = 2;
    int32_t ExecutionMode = 0;
    bool AllFilesChecked = true;
    ChosenExtensionList ChosenExtensions;
    std::vector<KnownExtension> KnownExtensions;
    bool FolderSizeIndicator = true;
    bool IncludeBlankFolders = true;
    bool ComputeMd5 = false;
    bool ComputeCrc = false;
    bool ExtractPdf = true;
    bool SuppressPdfErrors = true;
    bool ViewExceptionLog = false;
    int32_t InspectionId = 0;

    // Pre-inspection options.
    int32_t FileNameFilterMode = NameFilterNone;
    int32_t FolderNameFilterMode = NameFilterNone;
    NameFilterList FileNameFilters;
    NameFilterList FolderNameFilters;
    bool MinSizeFilterOn = false;
    int32_t MinSizeKb = 0;
    bool MaxSizeFilterOn = false;
    int32_t MaxSizeKb = 0;
    bool CreationDateFilterOn = false;
    int32_t CreationDateFilterType = DateFilterNone;
    std::optional<std::string> CreationDateFrom;
    std::optional<std::string> CreationDateTo;
    bool ModifyDateFilterOn = false;
    int32_t ModifyDateFilterType = DateFilterNone;
    std::optional<std::string> ModifyDateFrom;
    std::optional<std::string> ModifyDateTo;
    HeldObject<Filter> PostInspectionFilter;
    HeldObject<Filter> PreInspectionFilter;
    bool PreInspectionMode = false;
    // Header values of the last filter file loaded.
    int32_t FilterMirrorCombinationOr = 1;
    int32_t FilterMirrorLevel0Any = 1;
    int32_t FilterMirrorLevel1Any = 1;
    bool FilterMirrorSecondLevel = false;
    // The texts that the date, time and size pickers read and write back.
    std::optional<std::string> PickerDate;
    std::optional<std::string> PickerTime;
    std::optional<std::string> PickerSize;

    // Export options.
    int32_t AccessRight = 0;
    int32_t WordAccessRight = 0;
    bool ViewAfterExport = true;
    int32_t ExcelHyperlink = 0;
    int32_t AccessHyperlink = 0;
    int32_t XmlHyperlink = 0;
    int32_t WordHyperlink = 0;
    bool ShowParameterSheet = true;
    bool ShowNestedSheet = true;
    bool ShowRawSheet = false;
    bool ShowFilesInXml = false;
    bool ShowFileTypeInXml = true;
    bool ShowTableView = true;
    bool BrowserIsVersion6 = false;
    bool XmlDownloadFlag = false;
    int32_t LocationOption = 0;
    bool ShowWordFileType = true;
    FontChoice WordFont;
    FontChoice XmlFont;
    ColourChoice XmlHeaderColourA;
    ColourChoice XmlHeaderColourB;
    bool ShowFolderName = true;
    bool ShowInspectionType = true;
    bool ShowInspectionDate = true;
    bool ShowFolderCount = true;
    bool ShowCustomHeader = false;
    std::optional<std::string> CustomHeader;
    bool ShowSaveButton = true;
    bool ShowPrintButton = true;

    // Impose options.
    bool ImposePreview = false;
    bool ImposeErrorAlert = true;
    bool OpenLogAfterImpose = true;
    bool KeepModifyTime = true;

    // Outlook options.
    bool MailDownload = false;
    int32_t MailDownloadType = 0;
    int32_t MailDisplayLength = 48;
    bool OutlookShowTip = true;
    bool OutlookShowInfo = true;
    bool AttachmentScan = false;
    bool MaxPathWarning = false;
    bool MultipleMailWarning = false;
    bool OutlookSecurityFlag = false;

    // Print setup.
    PageSetupRecord PageSetup;
    std::optional<std::string> PrinterName;
    std::optional<std::string> DriverName;
    std::optional<std::string> PortName;
    std::optional<FontDescription> PrintFont;
    int32_t PrintFontPoint = 0;
    std::optional<std::array<int32_t, 4>> PageMargins;
    int32_t PageOrientation = 1;
    int32_t PaperCode = 0;
    std::optional<std::array<int32_t, 2>> PaperSize;
    std::vector<PrintField> PrintFields;
    int32_t PrintFieldCount = 0;

    // Whether the destructor may write the setup file: the setup file was read, or the
    // construction finished. A half-built Anchor never overwrites the user's settings.
    bool SetupFileRead = false;
    bool ConstructionFinished = false;

private:
    void FindApplicationFolder();
    void EmptyExceptionLog(std::optional<std::string_view> name);
    void ResolveFolders(std::optional<std::string_view> root, std::optional<std::string_view> home,
                        std::optional<std::string_view> work);
    void FillKnownExtensions();
    void SetPrintAndFontDefaults();
    void ReadSetupFile();
    void KeepUnreadableSetupFile() const;
};

// The fixed default files of the export, import and folder-structure commands (in the Work folder).
inline constexpr std::string_view DefaultExcelFileName = "Qdx.xlsx";
inline constexpr std::string_view DefaultAccessFileName = "Qdx.db";
inline constexpr std::string_view DefaultXmlFileName = "Qdx.xml";

// The one Anchor, valid from the first step of its constructor until its destructor ends.
extern Anchor* TheAnchor;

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
