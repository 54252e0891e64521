/*
 * Checks how settings are set up at a start, written to the setup file at an exit and read back at
 * the next start. The tests that restart build an Anchor over a temporary folder through the
 * fixture, change its records, destroy it, which saves them, and build another from the same file.
 * A global pointer leads to the Anchor while it lives and is null afterwards, so the old one is
 * destroyed before the next is made. Smaller tests cover the folder rules, the list of known
 * extensions and the settings handed to the model.
 */
#include "AnchorFixture.h"

#include "settings/ComInitialization.h"
#include "settings/KnownExtensions.h"
#include "settings/Parser.h"
#include "platform/sync/NamedMutex.h"
#include "settings/SetupFile.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/exportfields/ExportMaster.h"
#include "model/kinds/FATFile.h"
#include "settings/ModelSettingsOf.h"
#include "model/attributes/PropertyIds.h"
#include "shared/log/ExceptionLog.h"
#include "support/AnchorKindSettings.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace std::string_literals;

namespace {

// Splits a setup text into its entries and checks its form on the way: a NUL at the end, and a
// semicolon before each line end. The line $DEBUG=OFF; comes back as $DEBUG=OFF. A line in the
// wrong form is noted as a failure and the split goes on.
std::vector<std::string> EntriesOf(const std::string& text)
{
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0');
    std::vector<std::string> entries;
    // The final NUL is cut off first, or getline would return it as one more line without a
    // semicolon.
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
    // A lone dot or a leading ./ stands for the application folder. A parent step takes away the
    // part before it and stops at the root, and a final slash is dropped. A single dot in the
    // middle stays, names that just begin with dots are ordinary names, and a relative path
    // without ./ is not joined to the application folder: data/../other gives other.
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
    // The last folder is left out when it is exactly Debug or Release, so both share the folder
    // above; debug in small letters is kept. A program name without any folder falls back to the
    // current one. The result ends in a slash each time.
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
    // Taken from the end, .NEW comes first, then .new2. The very long one and NoDot are passed
    // over, .new is there already as .NEW, and .DOC is a built-in in other letters. So 105
    // built-ins and 2 new ones make 107.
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
    EXPECT_EQ(anchor->Folders.HomeFolder, Folder("Home") + "/");
    EXPECT_EQ(anchor->Folders.WorkFolder, Folder("Work") + "/");
    EXPECT_EQ(anchor->Folders.RootFolder, temp.Path());
    // With no file to read, the root folder is the one passed in, and the current folder starts as
    // the same path. Unlike the home and work folders it gets no final slash.
    EXPECT_EQ(anchor->Inspection.CurrentFolder, anchor->Folders.RootFolder);
    EXPECT_EQ(anchor->Folders.ApplicationFolder, std::filesystem::path(QDX_APP_DIR).parent_path().string() + "/tests/");
    EXPECT_EQ(anchor->Folders.SetupFilePath, SetupPath());
    // The log lies in the application folder and not in the temporary one, so the fixture has to
    // delete it separately. Its name holds the process id, which keeps runs side by side from
    // sharing one.
    EXPECT_EQ(anchor->Folders.ExceptionLogPath, anchor->Folders.ApplicationFolder + logName);
    EXPECT_EQ(ExceptionLogPath(), anchor->Folders.ExceptionLogPath);
    EXPECT_EQ(std::filesystem::file_size(anchor->Folders.ExceptionLogPath), 0u);
    EXPECT_EQ(anchor->Folders.ExportDataPath, Folder("Home") + "/Export/Export.txt");
    EXPECT_EQ(anchor->Folders.HelpPath, Folder("Home") + "/Help/Quiddex.hlp");
    EXPECT_EQ(anchor->Folders.FolderViewPagePath, Folder("Work") + "/Quiddex Folder View.htm");
    EXPECT_EQ(anchor->Inspection.KnownExtensions.size() >= 105, true);
    ASSERT_TRUE(anchor->TaskMutex && anchor->TaskMutex->IsValid());
    EXPECT_EQ(anchor->ExportMaster->Count, 200);

    // The destructor writes the settings.
    anchor.reset();
    // Destroying the Anchor takes back what its construction published, the global pointer and the
    // log path, and creates the setup file that was not there before.
    EXPECT_EQ(TheAnchor, nullptr);
    EXPECT_FALSE(ExceptionLogPath().has_value());
    EXPECT_TRUE(std::filesystem::exists(SetupPath()));
}

TEST_F(AnchorTest, DefaultSetupTextEntryByEntry)
{
    anchor = MakeAnchor();
    const std::string t = temp.Path();
    // The order counts as much as the values. The key for export fields repeats, one line for each
    // chosen field, and an empty last path is still written as a key with nothing after it. The
    // only parts that vary between runs are the three folder paths.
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
    // The file holds the scrambled form of the whole text, the final NUL included, and not the
    // readable lines.
    EXPECT_EQ(testsupport::ReadFile(SetupPath()), ScrambleBytes(anchor->BuildSetupText()));
}

namespace {

// Every stored setting away from its default.
void ChangeEverySetting(Anchor& a, const std::function<std::string(const std::string&)>& folder)
{
    // The caller decides what the paths look like: fixed ones under /rich for a comparison with
    // stored text, real ones in the temporary folder for a read back. Home and work folders end in
    // a slash, the root folder does not.
    a.Folders.RootFolder = folder("Root");
    a.Folders.HomeFolder = folder("Home2") + "/";
    a.Folders.WorkFolder = folder("Work2") + "/";
    a.Folders.ImportFileName = "In.txt";
    a.Folders.DebugFileName = "Dbg.txt";
    a.Folders.HelpFileName = "Help.htm";
    a.Folders.FilterFilePath = "/filters/post.txt";
    a.Folders.PreFilterFilePath = "/filters/pre.txt";
    a.Inspection.TraversalMode = 1;
    a.Mail.OutlookTraversalMode = 1;
    a.Mail.AttachmentScan = true;
    a.Mail.MailDownload = true;
    a.Inspection.DebugFlag = true;
    a.Inspection.AllFilesChecked = false;
    a.Inspection.FolderSizeIndicator = false;
    a.AccessExport.ViewAfterExport = false;
    a.Inspection.IncludeBlankFolders = false;
    a.Mail.MailDisplayLength = 30;
    a.Mail.MaxPathWarning = true;
    a.Mail.MultipleMailWarning = true;
    a.XmlExport.LocationOption = 2;
    a.XmlExport.ShowFileTypeInXml = false;
    a.WordExport.ShowWordFileType = false;
    a.ExcelExport.ShowParameterSheet = false;
    a.ExcelExport.ShowNestedSheet = false;
    a.ExcelExport.ShowRawSheet = true;
    a.XmlExport.ShowTableView = false;
    a.XmlExport.ShowFilesInXml = true;
    a.Inspection.ComputeMd5 = true;
    a.Inspection.ComputeCrc = true;
    a.Impose.ImposeErrorAlert = false;
    a.Inspection.ExtractPdf = false;
    a.Inspection.SuppressPdfErrors = false;
    a.Inspection.ViewExceptionLog = true;
    // Field 3 is off by default and 197 is on, as the default text shows, so one bit is set and
    // the other cleared. The remaining flags of both fields are left alone.
    a.ExportMaster->GetField(3)->Flags |= ExportFieldFlag::Chosen;
    a.ExportMaster->GetField(197)->Flags &= ~ExportFieldFlag::Chosen;
    a.Inspection.ChosenExtensions.Extensions = {".a", ".b"};
    a.Inspection.KnownExtensions.push_back({".qdx", KnownExtensionUser});
    a.PreFilter.FileNameFilterMode = 1;
    a.PreFilter.FolderNameFilterMode = 2;
    a.PreFilter.FileNameFilters.Append("abc");
    a.PreFilter.FileNameFilters.Append("def");
    a.PreFilter.FolderNameFilters.Append("tmp");
    a.PreFilter.MinSizeFilterOn = true;
    a.PreFilter.MinSizeKb = 10;
    a.PreFilter.MaxSizeFilterOn = true;
    a.PreFilter.MaxSizeKb = 2000;
    a.PreFilter.CreationDateFilterOn = true;
    a.PreFilter.CreationDateFilterType = DateFilterBetween;
    a.PreFilter.CreationDateFrom = "2024/01/01";
    a.PreFilter.CreationDateTo = "2024/12/31";
    a.PreFilter.ModifyDateFilterOn = true;
    a.PreFilter.ModifyDateFilterType = DateFilterDays;
    a.PreFilter.ModifyDateFrom = "30";
    a.Print.PrinterName = "Printer";
    a.Print.DriverName = "Driver";
    a.Print.PortName = "Port";
    a.Print.PrintFieldCount = 2;
    a.Print.PrintFields.push_back({"File Name", 30, 1});
    a.Print.PrintFields.push_back({"Size", 10, 2});
    a.Print.PageMargins = std::array<int32_t, 4>{500, 600, 700, 800};
    FontDescription font;
    font.Height = -13;
    font.Width = 7;
    font.Weight = 700;
    font.Italic = 1;
    font.CharSet = 238;
    font.Quality = 2;
    font.PitchAndFamily = 0; // cannot stand as a character of its own
    font.FaceName = "Courier, New";
    a.Print.PrintFont = font;
    a.Print.PrintFontPoint = 100;
    a.Print.PageOrientation = 2;
    a.Print.PaperSize = std::array<int32_t, 2>{8270, 11690};
    a.Print.PaperCode = 9;
    a.Mail.OutlookShowTip = false;
    a.Mail.OutlookShowInfo = false;
    a.Mail.OutlookLastVisitedPath = "/mail/archive.pst";
    a.Mail.OutlookFolderId = "0000ABCD";
    a.Mail.MailProfileFolder = "/mail/profile";
    a.Impose.ImposePreview = true;
    a.Inspection.InspectionId = 17;
    a.XmlExport.ShowFolderName = false;
    a.XmlExport.ShowInspectionType = false;
    a.XmlExport.ShowInspectionDate = false;
    a.XmlExport.ShowFolderCount = false;
    a.XmlExport.ShowCustomHeader = true;
    a.XmlExport.CustomHeader = "My header";
    a.XmlExport.ShowSaveButton = false;
    a.XmlExport.ShowPrintButton = false;
    a.Mail.OutlookSecurityFlag = true;
    a.XmlExport.XmlDownloadFlag = true;
    a.XmlExport.XmlHeaderColourA.Colour = 1;
    a.XmlExport.XmlHeaderColourB.Colour = 2;
    a.WordExport.WordFont.Font.FaceName = "Verdana";
    a.WordExport.WordFont.Colour = 123;
    a.WordExport.WordFont.PointSize = 90;
    a.XmlExport.XmlFont.Font.FaceName = "Georgia";
    a.XmlExport.XmlFont.Colour = 456;
    a.XmlExport.XmlFont.PointSize = 110;
    a.AccessExport.AccessRight = 1;
    a.Inspection.ExecutionMode = 1;
}

} // namespace

// The setup file a user's settings give is written byte for byte as the program has always
// written it: the stored texts were written by the writer before its entries were declared in
// tables. The second form takes the other branches: a date filter between two dates on the modify
// date, values that cannot be read back and a custom header that is off.
TEST_F(AnchorTest, EverySettingIsWrittenAsBefore)
{
    anchor = MakeAnchor();
    ChangeEverySetting(*anchor, [](const std::string& name) { return "/rich/" + name; });
    // The stored file has no final NUL, so one is added before the comparison.
    EXPECT_EQ(anchor->BuildSetupText(), testsupport::ReadFile(QDX_FIXTURES_DIR "/settings/RichSetup.txt") + '\0');

    Anchor& a = *anchor;
    a.PreFilter.ModifyDateFilterType = DateFilterBetween;
    a.PreFilter.ModifyDateTo = "2025/02/03";
    a.PreFilter.CreationDateFilterType = DateFilterBefore;
    a.XmlExport.LocationOption = 5;
    a.PreFilter.FileNameFilterMode = 7;
    a.XmlExport.ShowCustomHeader = false;
    a.Inspection.ExecutionMode = 0;
    a.Inspection.TraversalMode = 0;
    a.Print.PageMargins.reset();
    a.Print.PaperSize.reset();
    a.Print.PrintFont.reset();
    a.PreFilter.MinSizeFilterOn = false;
    a.Impose.ImposePreview = false;
    a.Folders.FilterFilePath.reset();
    EXPECT_EQ(anchor->BuildSetupText(), testsupport::ReadFile(QDX_FIXTURES_DIR "/settings/RichSetup2.txt") + '\0');
}

TEST_F(AnchorTest, EverySettingSurvivesWriteAndRead)
{
    for (const char* name : {"Root", "Home2", "Work2"})
        std::filesystem::create_directories(Folder(name));
    anchor = MakeAnchor();
    ChangeEverySetting(*anchor, [this](const std::string& name) { return Folder(name); });
    EXPECT_EQ(anchor->SaveSetupFile(), 0);
    const std::string written = anchor->BuildSetupText();
    // The old Anchor has to be gone first. An assignment alone would build the new one while the
    // old one lives, and the old destructor would then run last, with its save and its clearing of
    // the global pointer.
    anchor.reset();

    anchor = MakeAnchor();
    const Anchor& b = *anchor;
    EXPECT_TRUE(ui.TextsOf("error").empty());
    EXPECT_EQ(b.Folders.RootFolder, Folder("Root"));
    EXPECT_EQ(b.Inspection.CurrentFolder, Folder("Root"));
    EXPECT_EQ(b.Folders.HomeFolder, Folder("Home2") + "/");
    EXPECT_EQ(b.Folders.WorkFolder, Folder("Work2") + "/");
    // The full paths are worked out again from the folder in the file, so Home2 wins over the Home
    // passed to the constructor.
    EXPECT_EQ(b.Folders.ExportDataPath, Folder("Home2") + "/Export/Export.txt");
    EXPECT_EQ(b.Folders.ImportFileName, "In.txt");
    EXPECT_EQ(b.Folders.ImportPath, Folder("Home2") + "/Import/In.txt");
    EXPECT_EQ(b.Folders.DebugFileName, "Dbg.txt");
    EXPECT_EQ(b.Folders.DebugPath, Folder("Home2") + "/Debug/Dbg.txt");
    // The test made just Home2 itself; the Debug folder below it comes from the program.
    EXPECT_TRUE(std::filesystem::is_directory(Folder("Home2") + "/Debug"));
    EXPECT_EQ(b.Folders.HelpPath, Folder("Home2") + "/Help/Help.htm");
    EXPECT_EQ(b.Folders.FilterFilePath, "/filters/post.txt");
    EXPECT_EQ(b.Folders.PreFilterFilePath, "/filters/pre.txt");
    EXPECT_EQ(b.Inspection.TraversalMode, 1);
    EXPECT_EQ(b.Mail.OutlookTraversalMode, 1);
    EXPECT_TRUE(b.Mail.AttachmentScan);
    EXPECT_EQ(b.Inspection.ExecutionMode, 0); // both words read as 0
    EXPECT_EQ(b.AccessExport.AccessRight, 0); // always stored as "OVERWRITE"
    EXPECT_TRUE(b.Mail.MailDownload);
    EXPECT_TRUE(b.Inspection.DebugFlag);
    EXPECT_FALSE(b.Inspection.AllFilesChecked);
    EXPECT_FALSE(b.Inspection.FolderSizeIndicator);
    EXPECT_FALSE(b.AccessExport.ViewAfterExport);
    EXPECT_FALSE(b.Inspection.IncludeBlankFolders);
    EXPECT_EQ(b.Mail.MailDisplayLength, 30);
    EXPECT_TRUE(b.Mail.MaxPathWarning);
    EXPECT_TRUE(b.Mail.MultipleMailWarning);
    EXPECT_EQ(b.XmlExport.LocationOption, 2);
    EXPECT_FALSE(b.XmlExport.ShowFileTypeInXml);
    EXPECT_FALSE(b.WordExport.ShowWordFileType);
    EXPECT_FALSE(b.ExcelExport.ShowParameterSheet);
    EXPECT_FALSE(b.ExcelExport.ShowNestedSheet);
    EXPECT_TRUE(b.ExcelExport.ShowRawSheet);
    EXPECT_FALSE(b.XmlExport.ShowTableView);
    EXPECT_TRUE(b.XmlExport.ShowFilesInXml);
    EXPECT_TRUE(b.Inspection.ComputeMd5);
    EXPECT_TRUE(b.Inspection.ComputeCrc);
    EXPECT_FALSE(b.Impose.ImposeErrorAlert);
    EXPECT_FALSE(b.Inspection.ExtractPdf);
    EXPECT_FALSE(b.Inspection.SuppressPdfErrors);
    EXPECT_TRUE(b.Inspection.ViewExceptionLog);
    EXPECT_TRUE(b.ExportMaster->GetField(3)->IsChosen());
    // A field the file does not name keeps the master's default.
    EXPECT_TRUE(b.ExportMaster->GetField(197)->IsChosen());
    // The chosen extensions keep their order through a save and a read.
    EXPECT_EQ(b.Inspection.ChosenExtensions.Extensions, (std::vector<std::string>{".a", ".b"}));
    ASSERT_FALSE(b.Inspection.KnownExtensions.empty());
    EXPECT_EQ(b.Inspection.KnownExtensions.back().Extension, ".qdx");
    EXPECT_EQ(b.Inspection.KnownExtensions.back().Kind, KnownExtensionUser);
    EXPECT_EQ(b.PreFilter.FileNameFilterMode, 1);
    EXPECT_EQ(b.PreFilter.FolderNameFilterMode, 2);
    EXPECT_EQ(b.PreFilter.FileNameFilters.Strings(), (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(b.PreFilter.FolderNameFilters.Strings(), (std::vector<std::string>{"tmp"}));
    EXPECT_TRUE(b.PreFilter.MinSizeFilterOn);
    EXPECT_EQ(b.PreFilter.MinSizeKb, 10);
    EXPECT_TRUE(b.PreFilter.MaxSizeFilterOn);
    EXPECT_EQ(b.PreFilter.MaxSizeKb, 2000);
    EXPECT_TRUE(b.PreFilter.CreationDateFilterOn);
    EXPECT_EQ(b.PreFilter.CreationDateFilterType, DateFilterBetween);
    EXPECT_EQ(b.PreFilter.CreationDateFrom, "2024/01/01");
    EXPECT_EQ(b.PreFilter.CreationDateTo, "2024/12/31");
    EXPECT_TRUE(b.PreFilter.ModifyDateFilterOn);
    EXPECT_EQ(b.PreFilter.ModifyDateFilterType, DateFilterDays);
    EXPECT_EQ(b.PreFilter.ModifyDateFrom, "30");
    EXPECT_EQ(b.Print.PrinterName, "Printer");
    EXPECT_EQ(b.Print.DriverName, "Driver");
    EXPECT_EQ(b.Print.PortName, "Port");
    EXPECT_EQ(b.Print.PrintFieldCount, 2);
    ASSERT_EQ(b.Print.PrintFields.size(), 2u);
    EXPECT_EQ(b.Print.PrintFields[0].Name, "File Name");
    EXPECT_EQ(b.Print.PrintFields[0].Width, 30);
    EXPECT_EQ(b.Print.PrintFields[1].Order, 2);
    EXPECT_EQ(b.Print.PageMargins, (std::array<int32_t, 4>{500, 600, 700, 800}));
    ASSERT_TRUE(b.Print.PrintFont.has_value());
    EXPECT_EQ(b.Print.PrintFont->Height, -13);
    EXPECT_EQ(b.Print.PrintFont->Width, 7);
    EXPECT_EQ(b.Print.PrintFont->Weight, 700);
    EXPECT_EQ(b.Print.PrintFont->Italic, 1);
    EXPECT_EQ(b.Print.PrintFont->CharSet, 238);
    EXPECT_EQ(b.Print.PrintFont->Quality, 2);
    EXPECT_EQ(b.Print.PrintFont->PitchAndFamily, 0);
    EXPECT_EQ(b.Print.PrintFont->FaceName, "Courier, New");
    EXPECT_EQ(b.Print.PrintFontPoint, 100);
    EXPECT_EQ(b.Print.PageOrientation, 2);
    EXPECT_EQ(b.Print.PaperSize, (std::array<int32_t, 2>{8270, 11690}));
    EXPECT_EQ(b.Print.PaperCode, 9);
    EXPECT_FALSE(b.Mail.OutlookShowTip);
    EXPECT_FALSE(b.Mail.OutlookShowInfo);
    EXPECT_EQ(b.Mail.OutlookLastVisitedPath, "/mail/archive.pst");
    EXPECT_EQ(b.Mail.OutlookFolderId, "0000ABCD");
    EXPECT_EQ(b.Mail.MailProfileFolder, "/mail/profile");
    EXPECT_TRUE(b.Impose.ImposePreview);
    EXPECT_EQ(b.Inspection.InspectionId, 17);
    EXPECT_FALSE(b.XmlExport.ShowFolderName);
    EXPECT_FALSE(b.XmlExport.ShowInspectionType);
    EXPECT_FALSE(b.XmlExport.ShowInspectionDate);
    EXPECT_FALSE(b.XmlExport.ShowFolderCount);
    EXPECT_TRUE(b.XmlExport.ShowCustomHeader);
    EXPECT_EQ(b.XmlExport.CustomHeader, "My header");
    EXPECT_FALSE(b.XmlExport.ShowSaveButton);
    EXPECT_FALSE(b.XmlExport.ShowPrintButton);
    EXPECT_TRUE(b.Mail.OutlookSecurityFlag);
    EXPECT_TRUE(b.XmlExport.XmlDownloadFlag);
    EXPECT_EQ(b.XmlExport.XmlHeaderColourA.Colour, 1u);
    EXPECT_EQ(b.XmlExport.XmlHeaderColourB.Colour, 2u);
    // The entry holds just the two colours, like 16748688#16761024 in the default text, so the
    // record size has to be in place without it.
    EXPECT_EQ(b.XmlExport.XmlHeaderColourA.RecordSize, 36);
    EXPECT_EQ(b.WordExport.WordFont.Font.FaceName, "Verdana");
    EXPECT_EQ(b.WordExport.WordFont.Colour, 123u);
    EXPECT_EQ(b.WordExport.WordFont.PointSize, 90);
    EXPECT_EQ(b.XmlExport.XmlFont.Font.FaceName, "Georgia");
    EXPECT_EQ(b.XmlExport.XmlFont.Colour, 456u);
    EXPECT_EQ(b.XmlExport.XmlFont.PointSize, 110);
    // Face, colour and size are the three parts of the stored entry, so the flags have to come
    // from the program.
    EXPECT_EQ(b.XmlExport.XmlFont.Flags, FontChoiceFlags);

    // Reading the same file once more adds no extension and no print column twice.
    const std::size_t known = b.Inspection.KnownExtensions.size();
    // This second read goes over settings already in place, without a new Anchor. Load returns 1,
    // Dispatch applies what was read, and the lists must recognise the entries they hold: two
    // print columns, not four.
    Parser again(*anchor);
    EXPECT_EQ(again.Load(SetupPath()), 1);
    again.Dispatch();
    EXPECT_EQ(b.Inspection.KnownExtensions.size(), known);
    EXPECT_EQ(b.Print.PrintFields.size(), 2u);
    (void)written;
}

TEST_F(AnchorTest, StatesTheWriterCannotExpressDoNotCutOffLaterEntries)
{
    anchor = MakeAnchor();
    // Mode 5 has no form in the file, nor has a date filter that is on without a type. The writer
    // leaves them out and goes on, which the last entry of the text proves. The inspection number
    // stands after the filter entries, so reading 42 back shows that the reader got past them too.
    anchor->PreFilter.FileNameFilterMode = 5;
    anchor->PreFilter.CreationDateFilterOn = true;
    anchor->PreFilter.CreationDateFilterType = DateFilterNone;
    anchor->Inspection.InspectionId = 42;
    const std::vector<std::string> entries = EntriesOf(anchor->BuildSetupText());
    EXPECT_EQ(entries.back(), "$XML_FONT_COLOR=Times New Roman#0#120");
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "$FL_FILTER_OPT=5"), 0);
    anchor->SaveSetupFile();
    anchor.reset();

    anchor = MakeAnchor();
    EXPECT_EQ(anchor->PreFilter.FileNameFilterMode, 0);
    EXPECT_FALSE(anchor->PreFilter.CreationDateFilterOn);
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
}

TEST_F(AnchorTest, HalfBuiltAnchorLeavesTheSetupFileAlone)
{
    // The s suffix keeps the NUL at the end of the text, where a plain C string would stop before
    // it.
    ScrambleSetupText("$INSPECTION_ID=5;\n\0"s, SetupPath(), false);
    const std::string before = testsupport::ReadFile(SetupPath());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may overwrite the memory getenv pointed to. Null is kept
    // apart from an empty value, so that the variable can be unset again afterwards.
    const std::optional<std::string> saved = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    // The named mutex cannot be created there, so construction fails at its last step.
    ::setenv("XDG_RUNTIME_DIR", "/no/such/folder", 1);
    // A constructor that throws never leads to the destructor of that object, so the usual save at
    // the end does not happen. The global pointer must still be null afterwards, which
    // construction has to see to by itself.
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
    // The stream grows its own buffer. Text and size are sure only after a flush or close, so the
    // comparison comes after fclose, and the buffer is freed at the end.
    std::FILE* stream = ::open_memstream(&text, &size);
    // With no extension chosen, one filter holding a space is written. With .a and .b the order is
    // .b, then .a, and the null stream adds nothing. The calls leave the read cursor of the list
    // at 0.
    anchor->Inspection.WriteExtensionFilter(stream, "EXT=");
    anchor->Inspection.ChosenExtensions.Extensions = {".a", ".b"};
    anchor->Inspection.WriteExtensionFilter(stream, "EXT=");
    anchor->Inspection.WriteExtensionFilter(nullptr, "EXT=");
    std::fclose(stream);
    EXPECT_EQ(std::string(text, size), "EXT=\" \"EXT=\".b\"EXT=\".a\"");
    EXPECT_EQ(anchor->Inspection.ChosenExtensions.ReadCursor, 0);
    std::free(text);
}

namespace {

// A positive result makes the Anchor show a message, and it does not throw.
int32_t InitializedBefore()
{
    return 1;
}
int32_t ChangedModel()
{
    // The unsigned constant has its top bit set, so the cast makes it negative. The Anchor answers
    // this result with an exception.
    return static_cast<int32_t>(0x80010106u);
}

} // namespace

TEST_F(AnchorTest, ComInitializationSaysWhatHappened)
{
    anchor = MakeAnchor();
    anchor->VerboseCom = true;
    // The initializer is not part of the Anchor, so the previous one is kept and put back at the
    // end, after the last call to InitializeCom.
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
    EXPECT_EQ(anchor->Folders.WorkFilePath(DefaultExcelFileName), Folder("Work") + "/Qdx.xlsx");
    EXPECT_EQ(anchor->Folders.WorkFilePath(DefaultAccessFileName), Folder("Work") + "/Qdx.db");
    EXPECT_EQ(anchor->Folders.WorkFilePath(DefaultXmlFileName), Folder("Work") + "/Qdx.xml");
}

TEST_F(AnchorTest, KnownExtensionsTakeTheDesktopsFileTypesAfterTheBuiltIns)
{
    std::filesystem::create_directories(Folder("data/mime"));
    // Each line gives a weight, a type and a pattern. The first pattern is new; the second is the
    // built-in .doc in capitals and must not be added again. The stream is a temporary, closed at
    // the end of the statement, so the file is complete before the Anchor reads it.
    std::ofstream(Folder("data/mime/globs2")) << "50:text/x-sample:*.qdxsample\n50:application/msword:*.DOC\n";
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string savedHome = home ? home : "", savedDirs = dirs ? dirs : "";
    ::setenv("XDG_DATA_HOME", Folder("none").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", Folder("data").c_str(), 1);
    // While the constructor runs, both variables point away from the desktop in use: one at a
    // folder that was not made, one at the file above. So the count is exact, 105 + 1 = 106, and
    // the variables can be put back at once.
    anchor = MakeAnchor();
    home ? ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    dirs ? ::setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1) : ::unsetenv("XDG_DATA_DIRS");

    ASSERT_EQ(anchor->Inspection.KnownExtensions.size(), 106u);
    EXPECT_EQ(anchor->Inspection.KnownExtensions[19].Extension, ".doc");
    EXPECT_EQ(anchor->Inspection.KnownExtensions[105].Extension, ".qdxsample");
    EXPECT_EQ(anchor->Inspection.KnownExtensions[105].Kind, KnownExtensionRegistry);
}

TEST_F(AnchorTest, TheModelTakesItsSettingsFromTheAnchorsRecords)
{
    anchor = MakeAnchor();
    anchor->Inspection.InspectionId = 41;
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.SuppressPdfErrors = false;
    anchor->Inspection.TraversalMode = 1;
    anchor->Mail.MailDownload = true;
    const KindSettings kinds = KindSettingsOf(anchor->Inspection, anchor->Folders, anchor->VerboseCom);
    EXPECT_EQ(kinds.InspectionId, 41);
    EXPECT_TRUE(kinds.ComputeMd5);
    EXPECT_FALSE(kinds.ComputeCrc);
    EXPECT_FALSE(kinds.SuppressPdfErrors);
    EXPECT_EQ(kinds.WorkFolder, anchor->Folders.WorkFolder);
    ASSERT_TRUE(kinds.VolumeLabel);
    // The settings carry a function that works the other way, from the model into the Inspection
    // record. Passing no value clears the label there.
    kinds.VolumeLabel("DATA");
    EXPECT_EQ(anchor->Inspection.VolumeLabel, "DATA");
    kinds.VolumeLabel(std::nullopt);
    EXPECT_FALSE(anchor->Inspection.VolumeLabel);

    const ResultSettings result = ResultSettingsOf(*anchor);
    EXPECT_EQ(result.InspectionId, 41);
    EXPECT_EQ(result.HomeFolder, anchor->Folders.HomeFolder);
    EXPECT_EQ(result.TraversalMode, 1);
    EXPECT_TRUE(result.MailDownload);
    // This overload gets no Mail record, so mail download stays off although the Anchor has it on.
    EXPECT_FALSE(ResultSettingsOf(anchor->Folders, anchor->Inspection).MailDownload);

    // A new attribute object is stamped with the inspection that is running now.
    CountedRef<AttributeTemplate> catalogue(new AttributeTemplate(DefaultTemplateName));
    // The number goes from 41 to 42 after the settings above were taken. New settings are built
    // for this object, so it must carry 42. The catalogue is declared first and so outlives the
    // file that uses it.
    ++anchor->Inspection.InspectionId;
    const FATFile file(catalogue.Get(), testsupport::AnchorKindSettings(), 0, 0);
    EXPECT_EQ(*static_cast<const int32_t*>(file.GetValue(INSPECTION_ID)->GetRawValue()), 42);
}

TEST_F(AnchorTest, OneBadEntryInTheMiddleLeavesEveryOtherSettingThroughAStartAndAnExit)
{
    anchor = MakeAnchor();
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = true;
    anchor->Mail.MailDisplayLength = 321;
    anchor->Inspection.InspectionId = 42;
    std::string text = anchor->BuildSetupText();
    anchor.reset();
    // The folder last inspected is gone, and another entry is garbage.
    const auto mid = text.find("$EXTRACT_MD5=");
    ASSERT_NE(mid, std::string::npos);
    // Both keys already stand earlier in the text with good values, so these are bad repeats. The
    // checksum settings and the inspection number come after them and the display length before,
    // so both sides of the bad place are tested.
    text.insert(mid, "$ROOT_FOLDER=/no/such/folder/;\n$TRAVERSAL_MODE=BOGUS;\n");
    ScrambleSetupText(text, SetupPath(), false);

    // A reader that gave up at the bad entry would leave defaults behind it, and the exit would
    // then save those. Only the second start, after that save, shows whether settings were lost
    // for good.
    anchor = MakeAnchor();
    anchor.reset(); // the exit writes the settings back
    anchor = MakeAnchor();
    EXPECT_TRUE(anchor->Inspection.ComputeMd5);
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 321);
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
    EXPECT_FALSE(std::filesystem::exists(SetupPath() + ".bad"));
}

TEST_F(AnchorTest, ASetupFileWithoutAnyEntryIsKeptBesideTheDefaults)
{
    const std::string garbage = "\x01\x02 not a setup file at all \xff";
    std::ofstream(SetupPath(), std::ios::binary) << garbage;
    // No entry can be read, so the start takes the defaults, reports one error and keeps the old
    // bytes under the name with .bad. The exit then writes a fresh setup file in the old place,
    // which is why the two files differ.
    anchor = MakeAnchor();
    anchor.reset();
    EXPECT_EQ(testsupport::ReadFile(SetupPath() + ".bad"), garbage);
    EXPECT_NE(testsupport::ReadFile(SetupPath()), garbage);
    EXPECT_EQ(ui.TextsOf("error").size(), 1u);
}
