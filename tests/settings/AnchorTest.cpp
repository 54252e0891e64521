#include "AnchorFixture.h"

#include "settings/ComInitialization.h"
#include "settings/KnownExtensions.h"
#include "settings/Parser.h"
#include "platform/sync/NamedMutex.h"
#include "settings/SetupFile.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/exportfields/ExportMaster.h"
#include "model/kinds/FATFile.h"
#include "model/attributes/ModelSettings.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/ExceptionLog.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace std::string_literals;

namespace {

std::vector<std::string> EntriesOf(const std::string& text)
{
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0');
    std::vector<std::string> entries;
    std::istringstream lines(text.substr(0, text.size() - 1));
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.back(), ';') << line;
        entries.push_back(line.substr(0, line.size() - 1));
    }
    return entries;
}

} // namespace

TEST(FolderRule, ResolvesAgainstTheApplicationFolder)
{
    struct Case {
        const char* value;
        const char* resolved;
    };
    const Case cases[] = {
        {".", "/App"},
        {"./", "/App"},
        {"./Home", "/App/Home"},
        {"./Work/../Data", "/App/Data"},
        {"/srv/a/../b/", "/srv/b"},
        {"/srv//x/./y", "/srv/x/./y"},
        {"data/../other", "other"},
        {"/srv/..hidden/x", "/srv/..hidden/x"},
        {".config/x", ".config/x"},
        {"/..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveFolderPath("/App/", c.value), c.resolved) << c.value;
}

TEST(FolderRule, ApplicationFolderIsTheProgramsFolder)
{
    struct Case {
        const char* program;
        const char* folder;
    };
    const Case cases[] = {
        {"/opt/qdx/quiddex", "/opt/qdx/"},
        {"/opt/qdx/Debug/quiddex", "/opt/qdx/"},
        {"/opt/qdx/Release/quiddex", "/opt/qdx/"},
        {"/opt/qdx/debug/quiddex", "/opt/qdx/debug/"},
        {"quiddex", "/current/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationFolderOf(c.program, "/current"), c.folder) << c.program;
}

TEST(KnownExtensions, BuiltInsFirstThenNewRegistryKeysLastToFirst)
{
    std::vector<KnownExtension> list;
    FillKnownExtensions(list, {".DOC", ".new", "NoDot", ".averyverylongext", ".new2", ".NEW"});
    ASSERT_EQ(list.size(), 107u);
    for (std::size_t i = 0; i < BuiltInExtensions.size(); ++i) {
        EXPECT_EQ(list[i].Extension, BuiltInExtensions[i]);
        EXPECT_EQ(list[i].Kind, KnownExtensionBuiltIn);
    }
    EXPECT_EQ(list[105].Extension, ".NEW");
    EXPECT_EQ(list[106].Extension, ".new2");
    EXPECT_EQ(list[106].Kind, KnownExtensionRegistry);

    std::set<std::string> folded;
    for (const KnownExtension& known : list) {
        std::string lower = known.Extension;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(lower).second) << known.Extension;
    }
}

TEST_F(AnchorTest, StartWithoutSetupFileGivesTheDefaults)
{
    anchor = MakeAnchor();
    EXPECT_EQ(TheAnchor, anchor.get());
    EXPECT_EQ(anchor->HomeFolder, Folder("Home") + "/");
    EXPECT_EQ(anchor->WorkFolder, Folder("Work") + "/");
    EXPECT_EQ(anchor->RootFolder, temp.Path());
    EXPECT_EQ(anchor->CurrentFolder, anchor->RootFolder);
    EXPECT_EQ(anchor->ApplicationFolder, std::filesystem::path(QDX_APP_DIR).parent_path().string() + "/tests/");
    EXPECT_EQ(anchor->SetupFilePath, SetupPath());
    EXPECT_EQ(anchor->ExceptionLogPath, anchor->ApplicationFolder + logName);
    EXPECT_EQ(ExceptionLogPath(), anchor->ExceptionLogPath);
    EXPECT_EQ(std::filesystem::file_size(anchor->ExceptionLogPath), 0u);
    EXPECT_EQ(anchor->ExportDataPath, Folder("Home") + "/Export/Export.txt");
    EXPECT_EQ(anchor->HelpPath, Folder("Home") + "/Help/Quiddex.hlp");
    EXPECT_EQ(anchor->FolderViewPagePath, Folder("Work") + "/Quiddex Folder View.htm");
    EXPECT_EQ(anchor->KnownExtensions.size() >= 105, true);
    ASSERT_TRUE(anchor->TaskMutex && anchor->TaskMutex->IsValid());
    EXPECT_EQ(anchor->ExportMaster->Count, 200);

    // The destructor writes the settings.
    anchor.reset();
    EXPECT_EQ(TheAnchor, nullptr);
    EXPECT_FALSE(ExceptionLogPath().has_value());
    EXPECT_TRUE(std::filesystem::exists(SetupPath()));
}

TEST_F(AnchorTest, DefaultSetupTextEntryByEntry)
{
    anchor = MakeAnchor();
    const std::string t = temp.Path();
    const std::vector<std::string> expected = {
        "$ROOT_FOLDER=" + t,
        "$HOME_FOLDER=" + t + "/Home/",
        "$WORK_FOLDER=" + t + "/Work/",
        "$IMPORT_FILE=Import.txt",
        "$DEBUG_FILE=DebugReport.txt",
        "$HELP_FILE=Quiddex.hlp",
        "$TRAVERSAL_MODE=RECURSIVE",
        "$OUTLOOK_TRAVERSAL_MODE=RECURSIVE",
        "$OUTLOOK_ATTACHMENT_SCAN_MODE=FALSE",
        "$EXECUTION_MODE=SMART",
        "$ACCESS_RIGHT=OVERWRITE",
        "$MAIL_DOWNLOAD_OPT=FALSE",
        "$DEBUG=OFF",
        "$ALL_FILE_CHECKED=ON",
        "$FOLDER_SIZE_INDICATOR=ON",
        "$DB_VIEW_OPT=YES",
        "$BLANK_FOLDER_OPT=ON",
        "$OL_DISPLAY_LENGTH=48",
        "$OL_MAX_PATH_WARN=FALSE",
        "$OL_MULTIPLE_MAIL_WARN=FALSE",
        "$LOCATION_OPT=OMIT",
        "$SHOW_FILETYPE_OPT=ON",
        "$SHOW_WORDFT_OPT=ON",
        "$SHOW_PARAM_SHEET=ON",
        "$SHOW_NEST_SHEET=ON",
        "$SHOW_RAW_SHEET=OFF",
        "$SHOW_TABLE_VIEW=ON",
        "$SHOW_FILES_INXML=OFF",
        "$EXTRACT_MD5=OFF",
        "$COMPUTE_CRC=OFF",
        "$IMPOSE_ERROR_ALERT=ON",
        "$EXTRACT_PDF=ON",
        "$SUPPRESS_PDF_ERROR=ON",
        "$VIEW_EXLOG=OFF",
        "$EXPORT_FIELD=0",
        "$EXPORT_FIELD=196",
        "$EXPORT_FIELD=197",
        "$EXPORT_FIELD=198",
        "$EXPORT_FIELD=199",
        "$FL_FILTER_OPT=0",
        "$FLD_FILTER_OPT=0",
        "$PRN_FIELDS_COUNT=0",
        "$FONT_POINT=0",
        "$PG_ORIENTATION=1",
        "$PAPER_NAME=0",
        "$OUTLOOK_SHOWTIP=TRUE",
        "$OUTLOOK_SHOWINFO=TRUE",
        "$OUTLOOK_LASTVISITEDPATH=",
        "$INSPECTION_ID=0",
        "$FOLDER_NAME_OPT=ON",
        "$FOLDER_TYPE_OPT=ON",
        "$INSP_DATE_OPT=ON",
        "$FOLDER_COUNT_OPT=ON",
        "$CUST_HEADER_OPT=OFF",
        "$SAVE_BUTTON_OPT=ON",
        "$PRINT_BUTTON_OPT=ON",
        "$OL_SECURITY_FLAG=OFF",
        "$XML_DOWNLOAD_FLAG=OFF",
        "$HDR_BK_COLOR_XML=16748688#16761024",
        "$WORD_FONT_COLOR=Arial#255#100",
        "$XML_FONT_COLOR=Times New Roman#0#120",
    };
    const std::vector<std::string> entries = EntriesOf(anchor->BuildSetupText());
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(entries[i], expected[i]) << "entry " << i + 1;

    EXPECT_EQ(anchor->SaveSetupFile(), 0);
    EXPECT_EQ(testsupport::ReadFile(SetupPath()), ScrambleBytes(anchor->BuildSetupText()));
}

namespace {

// Every stored setting away from its default.
void ChangeEverySetting(Anchor& a, const std::function<std::string(const std::string&)>& folder)
{
    a.RootFolder = folder("Root");
    a.HomeFolder = folder("Home2") + "/";
    a.WorkFolder = folder("Work2") + "/";
    a.ImportFileName = "In.txt";
    a.DebugFileName = "Dbg.txt";
    a.HelpFileName = "Help.htm";
    a.FilterFilePath = "/filters/post.txt";
    a.PreFilterFilePath = "/filters/pre.txt";
    a.TraversalMode = 1;
    a.OutlookTraversalMode = 1;
    a.AttachmentScan = true;
    a.MailDownload = true;
    a.DebugFlag = true;
    a.AllFilesChecked = false;
    a.FolderSizeIndicator = false;
    a.ViewAfterExport = false;
    a.IncludeBlankFolders = false;
    a.MailDisplayLength = 30;
    a.MaxPathWarning = true;
    a.MultipleMailWarning = true;
    a.LocationOption = 2;
    a.ShowFileTypeInXml = false;
    a.ShowWordFileType = false;
    a.ShowParameterSheet = false;
    a.ShowNestedSheet = false;
    a.ShowRawSheet = true;
    a.ShowTableView = false;
    a.ShowFilesInXml = true;
    a.ComputeMd5 = true;
    a.ComputeCrc = true;
    a.ImposeErrorAlert = false;
    a.ExtractPdf = false;
    a.SuppressPdfErrors = false;
    a.ViewExceptionLog = true;
    a.ExportMaster->GetField(3)->Flags |= ExportFieldFlag::Chosen;
    a.ExportMaster->GetField(197)->Flags &= ~ExportFieldFlag::Chosen;
    a.ChosenExtensions.Extensions = {".a", ".b"};
    a.AppendKnownExtension({".qdx", KnownExtensionUser});
    a.FileNameFilterMode = 1;
    a.FolderNameFilterMode = 2;
    a.FileNameFilters.Append("abc");
    a.FileNameFilters.Append("def");
    a.FolderNameFilters.Append("tmp");
    a.MinSizeFilterOn = true;
    a.MinSizeKb = 10;
    a.MaxSizeFilterOn = true;
    a.MaxSizeKb = 2000;
    a.CreationDateFilterOn = true;
    a.CreationDateFilterType = DateFilterBetween;
    a.CreationDateFrom = "2024/01/01";
    a.CreationDateTo = "2024/12/31";
    a.ModifyDateFilterOn = true;
    a.ModifyDateFilterType = DateFilterDays;
    a.ModifyDateFrom = "30";
    a.PrinterName = "Printer";
    a.DriverName = "Driver";
    a.PortName = "Port";
    a.PrintFieldCount = 2;
    a.AppendPrintField({"File Name", 30, 1});
    a.AppendPrintField({"Size", 10, 2});
    a.PageMargins = std::array<int32_t, 4>{500, 600, 700, 800};
    FontDescription font;
    font.Height = -13;
    font.Width = 7;
    font.Weight = 700;
    font.Italic = 1;
    font.CharSet = 238;
    font.Quality = 2;
    font.PitchAndFamily = 0; // cannot stand as a character of its own
    font.FaceName = "Courier, New";
    a.PrintFont = font;
    a.PrintFontPoint = 100;
    a.PageOrientation = 2;
    a.PaperSize = std::array<int32_t, 2>{8270, 11690};
    a.PaperCode = 9;
    a.OutlookShowTip = false;
    a.OutlookShowInfo = false;
    a.OutlookLastVisitedPath = "/mail/archive.pst";
    a.OutlookFolderId = "0000ABCD";
    a.MailProfileFolder = "/mail/profile";
    a.ImposePreview = true;
    a.InspectionId = 17;
    a.ShowFolderName = false;
    a.ShowInspectionType = false;
    a.ShowInspectionDate = false;
    a.ShowFolderCount = false;
    a.ShowCustomHeader = true;
    a.CustomHeader = "My header";
    a.ShowSaveButton = false;
    a.ShowPrintButton = false;
    a.OutlookSecurityFlag = true;
    a.XmlDownloadFlag = true;
    a.XmlHeaderColourA.Colour = 1;
    a.XmlHeaderColourB.Colour = 2;
    a.WordFont.Font.FaceName = "Verdana";
    a.WordFont.Colour = 123;
    a.WordFont.PointSize = 90;
    a.XmlFont.Font.FaceName = "Georgia";
    a.XmlFont.Colour = 456;
    a.XmlFont.PointSize = 110;
    a.AccessRight = 1;
    a.ExecutionMode = 1;
}

} // namespace

TEST_F(AnchorTest, EverySettingSurvivesWriteAndRead)
{
    for (const char* name : {"Root", "Home2", "Work2"})
        std::filesystem::create_directories(Folder(name));
    anchor = MakeAnchor();
    ChangeEverySetting(*anchor, [this](const std::string& name) { return Folder(name); });
    EXPECT_EQ(anchor->SaveSetupFile(), 0);
    const std::string written = anchor->BuildSetupText();
    anchor.reset();

    anchor = MakeAnchor();
    const Anchor& b = *anchor;
    EXPECT_TRUE(ui.TextsOf("error").empty());
    EXPECT_EQ(b.RootFolder, Folder("Root"));
    EXPECT_EQ(b.CurrentFolder, Folder("Root"));
    EXPECT_EQ(b.HomeFolder, Folder("Home2") + "/");
    EXPECT_EQ(b.WorkFolder, Folder("Work2") + "/");
    EXPECT_EQ(b.ExportDataPath, Folder("Home2") + "/Export/Export.txt");
    EXPECT_EQ(b.ImportFileName, "In.txt");
    EXPECT_EQ(b.ImportPath, Folder("Home2") + "/Import/In.txt");
    EXPECT_EQ(b.DebugFileName, "Dbg.txt");
    EXPECT_EQ(b.DebugPath, Folder("Home2") + "/Debug/Dbg.txt");
    EXPECT_TRUE(std::filesystem::is_directory(Folder("Home2") + "/Debug"));
    EXPECT_EQ(b.HelpPath, Folder("Home2") + "/Help/Help.htm");
    EXPECT_EQ(b.FilterFilePath, "/filters/post.txt");
    EXPECT_EQ(b.PreFilterFilePath, "/filters/pre.txt");
    EXPECT_EQ(b.TraversalMode, 1);
    EXPECT_EQ(b.OutlookTraversalMode, 1);
    EXPECT_TRUE(b.AttachmentScan);
    EXPECT_EQ(b.ExecutionMode, 0); // both words read as 0
    EXPECT_EQ(b.AccessRight, 0);   // always stored as "OVERWRITE"
    EXPECT_TRUE(b.MailDownload);
    EXPECT_TRUE(b.DebugFlag);
    EXPECT_FALSE(b.AllFilesChecked);
    EXPECT_FALSE(b.FolderSizeIndicator);
    EXPECT_FALSE(b.ViewAfterExport);
    EXPECT_FALSE(b.IncludeBlankFolders);
    EXPECT_EQ(b.MailDisplayLength, 30);
    EXPECT_TRUE(b.MaxPathWarning);
    EXPECT_TRUE(b.MultipleMailWarning);
    EXPECT_EQ(b.LocationOption, 2);
    EXPECT_FALSE(b.ShowFileTypeInXml);
    EXPECT_FALSE(b.ShowWordFileType);
    EXPECT_FALSE(b.ShowParameterSheet);
    EXPECT_FALSE(b.ShowNestedSheet);
    EXPECT_TRUE(b.ShowRawSheet);
    EXPECT_FALSE(b.ShowTableView);
    EXPECT_TRUE(b.ShowFilesInXml);
    EXPECT_TRUE(b.ComputeMd5);
    EXPECT_TRUE(b.ComputeCrc);
    EXPECT_FALSE(b.ImposeErrorAlert);
    EXPECT_FALSE(b.ExtractPdf);
    EXPECT_FALSE(b.SuppressPdfErrors);
    EXPECT_TRUE(b.ViewExceptionLog);
    EXPECT_TRUE(b.ExportMaster->GetField(3)->IsChosen());
    // A field the file does not name keeps the master's default.
    EXPECT_TRUE(b.ExportMaster->GetField(197)->IsChosen());
    // The chosen extensions keep their order through a save and a read.
    EXPECT_EQ(b.ChosenExtensions.Extensions, (std::vector<std::string>{".a", ".b"}));
    ASSERT_FALSE(b.KnownExtensions.empty());
    EXPECT_EQ(b.KnownExtensions.back().Extension, ".qdx");
    EXPECT_EQ(b.KnownExtensions.back().Kind, KnownExtensionUser);
    EXPECT_EQ(b.FileNameFilterMode, 1);
    EXPECT_EQ(b.FolderNameFilterMode, 2);
    EXPECT_EQ(b.FileNameFilters.Strings(), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(b.FolderNameFilters.Strings(), (std::vector<std::string>{"tmp"}));
    EXPECT_TRUE(b.MinSizeFilterOn);
    EXPECT_EQ(b.MinSizeKb, 10);
    EXPECT_TRUE(b.MaxSizeFilterOn);
    EXPECT_EQ(b.MaxSizeKb, 2000);
    EXPECT_TRUE(b.CreationDateFilterOn);
    EXPECT_EQ(b.CreationDateFilterType, DateFilterBetween);
    EXPECT_EQ(b.CreationDateFrom, "2024/01/01");
    EXPECT_EQ(b.CreationDateTo, "2024/12/31");
    EXPECT_TRUE(b.ModifyDateFilterOn);
    EXPECT_EQ(b.ModifyDateFilterType, DateFilterDays);
    EXPECT_EQ(b.ModifyDateFrom, "30");
    EXPECT_EQ(b.PrinterName, "Printer");
    EXPECT_EQ(b.DriverName, "Driver");
    EXPECT_EQ(b.PortName, "Port");
    EXPECT_EQ(b.PrintFieldCount, 2);
    ASSERT_EQ(b.PrintFields.size(), 2u);
    EXPECT_EQ(b.PrintFields[0].Name, "File Name");
    EXPECT_EQ(b.PrintFields[0].Width, 30);
    EXPECT_EQ(b.PrintFields[1].Order, 2);
    EXPECT_EQ(b.PageMargins, (std::array<int32_t, 4>{500, 600, 700, 800}));
    ASSERT_TRUE(b.PrintFont.has_value());
    EXPECT_EQ(b.PrintFont->Height, -13);
    EXPECT_EQ(b.PrintFont->Width, 7);
    EXPECT_EQ(b.PrintFont->Weight, 700);
    EXPECT_EQ(b.PrintFont->Italic, 1);
    EXPECT_EQ(b.PrintFont->CharSet, 238);
    EXPECT_EQ(b.PrintFont->Quality, 2);
    EXPECT_EQ(b.PrintFont->PitchAndFamily, 0);
    EXPECT_EQ(b.PrintFont->FaceName, "Courier, New");
    EXPECT_EQ(b.PrintFontPoint, 100);
    EXPECT_EQ(b.PageOrientation, 2);
    EXPECT_EQ(b.PaperSize, (std::array<int32_t, 2>{8270, 11690}));
    EXPECT_EQ(b.PaperCode, 9);
    EXPECT_FALSE(b.OutlookShowTip);
    EXPECT_FALSE(b.OutlookShowInfo);
    EXPECT_EQ(b.OutlookLastVisitedPath, "/mail/archive.pst");
    EXPECT_EQ(b.OutlookFolderId, "0000ABCD");
    EXPECT_EQ(b.MailProfileFolder, "/mail/profile");
    EXPECT_TRUE(b.ImposePreview);
    EXPECT_EQ(b.InspectionId, 17);
    EXPECT_FALSE(b.ShowFolderName);
    EXPECT_FALSE(b.ShowInspectionType);
    EXPECT_FALSE(b.ShowInspectionDate);
    EXPECT_FALSE(b.ShowFolderCount);
    EXPECT_TRUE(b.ShowCustomHeader);
    EXPECT_EQ(b.CustomHeader, "My header");
    EXPECT_FALSE(b.ShowSaveButton);
    EXPECT_FALSE(b.ShowPrintButton);
    EXPECT_TRUE(b.OutlookSecurityFlag);
    EXPECT_TRUE(b.XmlDownloadFlag);
    EXPECT_EQ(b.XmlHeaderColourA.Colour, 1u);
    EXPECT_EQ(b.XmlHeaderColourB.Colour, 2u);
    EXPECT_EQ(b.XmlHeaderColourA.RecordSize, 36);
    EXPECT_EQ(b.WordFont.Font.FaceName, "Verdana");
    EXPECT_EQ(b.WordFont.Colour, 123u);
    EXPECT_EQ(b.WordFont.PointSize, 90);
    EXPECT_EQ(b.XmlFont.Font.FaceName, "Georgia");
    EXPECT_EQ(b.XmlFont.Colour, 456u);
    EXPECT_EQ(b.XmlFont.PointSize, 110);
    EXPECT_EQ(b.XmlFont.Flags, FontChoiceFlags);

    // Reading the same file once more adds no extension and no print column twice.
    const std::size_t known = b.KnownExtensions.size();
    Parser again(*anchor);
    EXPECT_EQ(again.Load(SetupPath()), 1);
    again.Dispatch();
    EXPECT_EQ(b.KnownExtensions.size(), known);
    EXPECT_EQ(b.PrintFields.size(), 2u);
    (void)written;
}

TEST_F(AnchorTest, StatesTheWriterCannotExpressDoNotCutOffLaterEntries)
{
    anchor = MakeAnchor();
    anchor->FileNameFilterMode = 5;
    anchor->CreationDateFilterOn = true;
    anchor->CreationDateFilterType = DateFilterNone;
    anchor->InspectionId = 42;
    const std::vector<std::string> entries = EntriesOf(anchor->BuildSetupText());
    EXPECT_EQ(entries.back(), "$XML_FONT_COLOR=Times New Roman#0#120");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "$FL_FILTER_OPT=5"), 0);
    anchor->SaveSetupFile();
    anchor.reset();

    anchor = MakeAnchor();
    EXPECT_EQ(anchor->FileNameFilterMode, 0);
    EXPECT_FALSE(anchor->CreationDateFilterOn);
    EXPECT_EQ(anchor->InspectionId, 42);
}

TEST_F(AnchorTest, HalfBuiltAnchorLeavesTheSetupFileAlone)
{
    ScrambleSetupText("$INSPECTION_ID=5;\n\0"s, SetupPath(), false);
    const std::string before = testsupport::ReadFile(SetupPath());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> saved = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    // The named mutex cannot be created there, so construction fails at its last step.
    ::setenv("XDG_RUNTIME_DIR", "/no/such/folder", 1);
    EXPECT_THROW(MakeAnchor(), Exception);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(TheAnchor, nullptr);
    EXPECT_EQ(testsupport::ReadFile(SetupPath()), before);
}

TEST_F(AnchorTest, ExtensionFilterLinesGoLastToFirst)
{
    anchor = MakeAnchor();
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&text, &size);
    anchor->WriteExtensionFilter(stream, "EXT=");
    anchor->ChosenExtensions.Extensions = {".a", ".b"};
    anchor->WriteExtensionFilter(stream, "EXT=");
    anchor->WriteExtensionFilter(nullptr, "EXT=");
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "EXT=\" \"EXT=\".b\"EXT=\".a\"");
    EXPECT_EQ(anchor->ChosenExtensions.ReadCursor, 0);
    std::free(text);
}

namespace {

int32_t InitializedBefore()
{
    return 1;
}
int32_t ChangedModel()
{
    return static_cast<int32_t>(0x80010106u);
}

} // namespace

TEST_F(AnchorTest, ComInitializationSaysWhatHappened)
{
    anchor = MakeAnchor();
    anchor->VerboseCom = true;
    const ComInitializer previous = SetComInitializer(&InitializedBefore);
    anchor->InitializeCom();
    EXPECT_EQ(ui.TextsOf("box"), std::vector<std::string>{"The COM library is already initialized on this thread."});
    SetComInitializer(&ChangedModel);
    EXPECT_THROW(anchor->InitializeCom(), Exception);
    SetComInitializer(previous);
}

TEST_F(AnchorTest, FixedDefaultFilesAreTheWorkFoldersFiles)
{
    anchor = MakeAnchor();
    EXPECT_EQ(anchor->WorkFilePath(DefaultExcelFileName), Folder("Work") + "/Qdx.xlsx");
    EXPECT_EQ(anchor->WorkFilePath(DefaultAccessFileName), Folder("Work") + "/Qdx.db");
    EXPECT_EQ(anchor->WorkFilePath(DefaultXmlFileName), Folder("Work") + "/Qdx.xml");
}

TEST_F(AnchorTest, KnownExtensionsTakeTheDesktopsFileTypesAfterTheBuiltIns)
{
    std::filesystem::create_directories(Folder("data/mime"));
    std::ofstream(Folder("data/mime/globs2")) << "50:text/x-sample:*.qdxsample\n50:application/msword:*.DOC\n";
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string savedHome = home ? home : "", savedDirs = dirs ? dirs : "";
    ::setenv("XDG_DATA_HOME", Folder("none").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", Folder("data").c_str(), 1);
    anchor = MakeAnchor();
    home ? ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    dirs ? ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");

    ASSERT_EQ(anchor->KnownExtensions.size(), 106u);
    EXPECT_EQ(anchor->KnownExtensions[19].Extension, ".doc");
    EXPECT_EQ(anchor->KnownExtensions[105].Extension, ".qdxsample");
    EXPECT_EQ(anchor->KnownExtensions[105].Kind, KnownExtensionRegistry);
}

TEST_F(AnchorTest, AttributeModelReadsTheAnchorsSettingsWhileItExists)
{
    const ModelSettings saved = TheModelSettings();
    anchor = MakeAnchor();
    anchor->InspectionId = 41;
    anchor->InspectionKind = 2;
    anchor->KeepModifyTime = false;
    anchor->SetExportFileName("Other.txt");
    const ModelSettings& settings = TheModelSettings();
    EXPECT_EQ(settings.CurrentInspectionId, 41);
    EXPECT_EQ(settings.InspectionKind, 2);
    EXPECT_FALSE(settings.KeepModifyTime);
    EXPECT_EQ(settings.ExportDataFilePath, Folder("Home") + "/Export/Other.txt");

    // A new attribute object is stamped with the inspection that is running now.
    CountedRef<AttributeTemplate> catalogue(new AttributeTemplate(DefaultTemplateName));
    ++anchor->InspectionId;
    const FATFile file(catalogue.Get(), 0, 0);
    EXPECT_EQ(*static_cast<const int32_t*>(file.GetValue(INSPECTION_ID)->GetRawValue()), 42);

    anchor.reset();
    TheModelSettings().CurrentInspectionId = 5;
    EXPECT_EQ(TheModelSettings().CurrentInspectionId, 5);
    TheModelSettings() = saved;
}

TEST_F(AnchorTest, OneBadEntryInTheMiddleLeavesEveryOtherSettingThroughAStartAndAnExit)
{
    anchor = MakeAnchor();
    anchor->ComputeMd5 = true;
    anchor->ComputeCrc = true;
    anchor->MailDisplayLength = 321;
    anchor->InspectionId = 42;
    std::string text = anchor->BuildSetupText();
    anchor.reset();
    // The folder last inspected is gone, and another entry is garbage.
    const auto mid = text.find("$EXTRACT_MD5=");
    ASSERT_NE(mid, std::string::npos);
    text.insert(mid, "$ROOT_FOLDER=/no/such/folder/;\n$TRAVERSAL_MODE=BOGUS;\n");
    ScrambleSetupText(text, SetupPath(), false);

    anchor = MakeAnchor();
    anchor.reset(); // the exit writes the settings back
    anchor = MakeAnchor();
    EXPECT_TRUE(anchor->ComputeMd5);
    EXPECT_TRUE(anchor->ComputeCrc);
    EXPECT_EQ(anchor->MailDisplayLength, 321);
    EXPECT_EQ(anchor->InspectionId, 42);
    EXPECT_FALSE(std::filesystem::exists(SetupPath() + ".bad"));
}

TEST_F(AnchorTest, ASetupFileWithoutAnyEntryIsKeptBesideTheDefaults)
{
    const std::string garbage = "\x01\x02 not a setup file at all \xff";
    std::ofstream(SetupPath(), std::ios::binary) << garbage;
    anchor = MakeAnchor();
    anchor.reset();
    EXPECT_EQ(testsupport::ReadFile(SetupPath() + ".bad"), garbage);
    EXPECT_NE(testsupport::ReadFile(SetupPath()), garbage);
    EXPECT_EQ(ui.TextsOf("error").size(), 1u);
}
