// The programming interface called as a host would call it: its refusals and their texts through
// a capturing message hook, the file checks (a 0444 file is read-only for every caller), the
// inspection of the chosen folder and its failure path, a settings file loaded, and the end of an
// export opening the document only as a row of the list would be opened.
#include "app/QtTestApp.h"

#include "app/facade/QdxAPIImpl.h"
#include "model/objects/FileAttributesList.h"
#include "model/results/InspectionParameters.h"
#include "model/results/InspectionResult.h"
#include "platform/shell/Opener.h"
#include "settings/Anchor.h"
#include "settings/SetupFile.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

// Gives each test a small folder tree, an Anchor over temporary program folders and the interface
// under test. The Anchor is declared after the user interface and the temporary folder, so it is
// destroyed before them.
class FacadeTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        stdfs::create_directories(tree + "/sub");
        std::ofstream(tree + "/a.txt") << "abc";
        std::ofstream(tree + "/sub/b.doc") << "defg";
        logName = "ExceptionLog-facade-" + std::to_string(::getpid()) + ".txt";
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", logName);
        // Drops what the Anchor reported while it was made, so that Messages() holds only the
        // texts of the calls under test.
        ui.Clear();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The path is copied first because it belongs to the Anchor, and the log is removed only
        // once the Anchor is gone.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        stdfs::remove(log, ignored);
    }

    std::vector<std::string> Messages() const { return ui.TextsOf("message"); }

    testsupport::ScriptedUserInterface ui;
    testsupport::TempFolder temp;
    std::string tree;
    std::string logName;
    std::unique_ptr<Anchor> anchor;
    QdxAPIImpl api;
};

// One row of the table: given prepares the Anchor or the disk, call makes one call, and result and
// messages are compared with what it returned and reported. In then the settings left behind are
// checked; it may be null where nothing is stored. An empty messages list is also a claim, namely
// that the call said nothing.
struct FacadeCase {
    const char* name;
    std::function<void(Anchor&, const testsupport::TempFolder&)> given;
    std::function<int32_t(QdxAPI&)> call;
    int32_t result;
    std::vector<std::string> messages;
    std::function<void(const Anchor&, const testsupport::TempFolder&)> then;
};

void Nothing(Anchor&, const testsupport::TempFolder&) {}

TEST_F(FacadeTest, RefusalsAndTheirTextsReachTheMessageHook)
{
    const std::vector<FacadeCase> cases = {
        {"suppressing PDF errors without extraction",
         [](Anchor& a, auto&) {
             // Suppressing the errors makes sense only with extraction on, so the call is refused
             // and the flag stays off.
             a.Inspection.ExtractPdf = false;
             a.Inspection.SuppressPdfErrors = false;
         },
         [](QdxAPI& f) { return f.SetSuppressPdfError(true); },
         1,
         {},
         [](const Anchor& a, auto&) { EXPECT_FALSE(a.Inspection.SuppressPdfErrors); }},
        {"execution mode stays 0",
         Nothing,
         [](QdxAPI& f) { return f.SetExecutionMode(5); },
         0,
         {},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.Inspection.ExecutionMode, 0); }},
        {"no sheet at all",
         Nothing,
         [](QdxAPI& f) { return f.SetExcelSheets(false, false, false); },
         1,
         {},
         [](const Anchor& a, auto&) { EXPECT_TRUE(a.ExcelExport.ShowParameterSheet); }},
        {"one sheet stores all three",
         Nothing,
         [](QdxAPI& f) { return f.SetExcelSheets(false, false, true); },
         0,
         {},
         [](const Anchor& a, auto&) {
             // The three flags are stored together, including the two that are false. In the case
             // before, with no sheet at all, the call returns 1 and stores nothing, so the
             // parameter sheet is still on.
             EXPECT_FALSE(a.ExcelExport.ShowParameterSheet);
             EXPECT_FALSE(a.ExcelExport.ShowNestedSheet);
             EXPECT_TRUE(a.ExcelExport.ShowRawSheet);
         }},
        {"a bare name is a file of Work",
         Nothing,
         [](QdxAPI& f) { return f.SetWordExportFile("w.docx"); },
         0,
         {},
         [](const Anchor& a, auto& t) { EXPECT_EQ(a.WordExport.WordFile, t.File("Work/w.docx")); }},
        {"a name with a slash is a path",
         Nothing,
         [](QdxAPI& f) { return f.SetExportFile("/tmp/x/e.txt"); },
         0,
         {},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.Folders.UserExportFile, "/tmp/x/e.txt"); }},
        {"no name",
         Nothing,
         [](QdxAPI& f) { return f.SetItemFieldFile(std::nullopt); },
         1,
         {},
         [](const Anchor& a, auto&) { EXPECT_FALSE(a.Folders.ItemFieldFilePath); }},
        {"a read-only file is refused",
         [](Anchor&, auto& t) {
             // The file is made in Work because the call passes a bare name, which is looked up
             // there. Anywhere else it would not be found and the name would be accepted as a new
             // file.
             std::ofstream(t.File("Work/ro.docx")) << "x";
             ::chmod(t.File("Work/ro.docx").c_str(), 0444);
         },
         [](QdxAPI& f) { return f.SetWordExportFile("ro.docx"); },
         1,
         {},
         [](const Anchor& a, auto&) { EXPECT_FALSE(a.WordExport.WordFile); }},
        {"a relative link outside Root",
         [](Anchor& a, auto&) {
             // The bare name becomes Work/w.docx, which lies below Root and not directly in it. A
             // relative link (type 1) would not fit from there, so the name is refused with a
             // message and not stored.
             a.InspectionKind = 1;
             a.WordExport.WordHyperlink = 1;
         },
         [](QdxAPI& f) { return f.SetWordExportFile("w.docx"); },
         1,
         {"Export path does not match with EXP_WRD_HLINK path"},
         [](const Anchor& a, auto&) { EXPECT_FALSE(a.WordExport.WordFile); }},
        {"a relative link of an imported result passes",
         [](Anchor& a, auto&) {
             // The same file and link type as in the case before; only the kind of inspection
             // differs, and with kind 3 the rule about the place of the file is not applied.
             a.InspectionKind = 3;
             a.WordExport.WordHyperlink = 1;
         },
         [](QdxAPI& f) { return f.SetWordExportFile("w.docx"); },
         0,
         {},
         nullptr},
        {"a relative link beside Root's files",
         [](Anchor& a, auto&) {
             // The accepted counterpart: x.xml lies directly in Root, so a relative link fits.
             a.InspectionKind = 1;
             a.XmlExport.XmlHyperlink = 1;
         },
         [](QdxAPI& f) { return f.SetXmlExportFile(TheAnchor->Folders.RootFolder + "/x.xml"); },
         0,
         {},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.XmlExport.XmlFile, a.Folders.RootFolder + "/x.xml"); }},
        {"hyperlink type against a file below Root",
         [](Anchor& a, auto&) { a.XmlExport.XmlFile = a.Folders.RootFolder + "/Work/x.xml"; },
         [](QdxAPI& f) { return f.CheckAndSetXmlHyperlink(1); },
         1,
         {"Hyperlink does not match with EXP_XML_LOCATION path"},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.XmlExport.XmlHyperlink, 0); }},
        {"absolute links fit every file",
         [](Anchor& a, auto&) { a.ExcelExport.ExcelFile = "/elsewhere/x.xlsx"; },
         [](QdxAPI& f) { return f.CheckAndSetExcelHyperlink(2); },
         0,
         {},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.ExcelExport.ExcelHyperlink, 2); }},
        {"no folder that exists",
         Nothing,
         [](QdxAPI& f) { return f.SetInspectionFolder("/no/such/folder"); },
         1,
         {},
         [](const Anchor& a, auto&) { EXPECT_EQ(a.Inspection.CurrentFolder, a.Folders.RootFolder); }},
        {"no XML file",
         Nothing,
         [](QdxAPI& f) { return f.CheckXmlExportFile(); },
         1,
         {"Export File is not specified"},
         nullptr},
        {"no XML file for the dynamic view",
         Nothing,
         [](QdxAPI& f) { return f.CheckDynamicViewFile(); },
         1,
         {"Specify XML file name to Dynamic View"},
         nullptr},
        {".xml with a newer browser",
         [](Anchor& a, auto&) {
             // The extension is in capitals on purpose: it is compared without regard to case.
             a.XmlExport.XmlFile = "/x/y.XML";
             a.XmlExport.BrowserIsVersion6 = true;
         },
         [](QdxAPI& f) { return f.CheckXmlExportFile(); },
         0,
         {},
         nullptr},
        {".htm with a newer browser",
         [](Anchor& a, auto&) {
             // The next two cases use the same .htm name and differ only in the browser flag, so
             // the flag alone decides between refusal and success.
             a.XmlExport.XmlFile = "/x/y.htm";
             a.XmlExport.BrowserIsVersion6 = true;
         },
         [](QdxAPI& f) { return f.CheckXmlExportFile(); },
         1,
         {"Invalid File Extension, please check IE version of your system."},
         nullptr},
        {".htm with an older browser",
         [](Anchor& a, auto&) {
             a.XmlExport.XmlFile = "/x/y.htm";
             a.XmlExport.BrowserIsVersion6 = false;
         },
         [](QdxAPI& f) { return f.CheckXmlExportFile(); },
         0,
         {},
         nullptr},
        {"no window to destroy", Nothing, [](QdxAPI& f) { return f.DestroyMainWindow(); }, 1, {}, nullptr},
    };
    for (const FacadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh Anchor over no setup file.
        TearDown();
        // Has to come between the two calls: after the old Anchor has ended, which may have
        // written the file, and before the new one reads it.
        stdfs::remove(temp.File("Setup.isf"));
        SetUp();
        ui.Clear();
        c.given(*anchor, temp);
        // The same api object serves every case although the Anchor is replaced each time, so it
        // must find the current Anchor at each call and not keep one.
        EXPECT_EQ(c.call(api), c.result);
        EXPECT_EQ(Messages(), c.messages);
        if (c.then)
            c.then(*anchor, temp);
    }
}

// Without a result the counts are -1, which a real inspection cannot give, as 0 would look like an
// empty folder. The date is empty, but the time is a single blank.
TEST_F(FacadeTest, BeforeAnyInspectionTheCountsSayNone)
{
    EXPECT_EQ(api.GetInspectionDate(), "");
    EXPECT_EQ(api.GetInspectionTime(), " ");
    EXPECT_EQ(api.GetFolderCount(), -1);
    EXPECT_EQ(api.GetFileCount(), -1);
    EXPECT_EQ(api.GetReservedValue(), 0);
    EXPECT_TRUE(api.HomeFolderExists());
}

TEST_F(FacadeTest, RunInspectionWalksTheChosenFolderAndWritesTheItemFieldFile)
{
    ASSERT_EQ(api.SetInspectionFolder(tree + "/sub"), 0);
    ASSERT_EQ(api.SetItemFieldFile("items.txt"), 0);
    ASSERT_EQ(api.RunInspection(), 0);
    ASSERT_TRUE(anchor->PendingResult);
    EXPECT_EQ(anchor->PendingResult->GetRoot()->GetName(), "sub");
    // The run makes the chosen folder the new root, which is why a later run without a choice
    // starts from it.
    EXPECT_EQ(anchor->Folders.RootFolder, tree + "/sub");
    EXPECT_EQ(anchor->InspectionKind, 1);
    // The counts, date and time are the run's own.
    const InspectionParameters* ran = anchor->PendingResult->GetParameters();
    ASSERT_NE(ran, nullptr);
    EXPECT_EQ(api.GetFileCount(), ran->GetFileCount());
    EXPECT_EQ(api.GetFolderCount(), ran->GetFolderCount());
    EXPECT_GE(api.GetFileCount(), 1);
    EXPECT_EQ(api.GetInspectionDate(), ran->GetDate());
    EXPECT_FALSE(api.GetInspectionDate().empty());
    EXPECT_EQ(api.GetInspectionTime(), ran->GetTime());
    std::stringstream items;
    items << std::ifstream(temp.File("Work/items.txt")).rdbuf();
    EXPECT_NE(items.str().find("\"b.doc\""), std::string::npos) << items.str();
    // The last line must be ended too, not just separated from the one before.
    EXPECT_EQ(items.str().back(), '\n');

    // Nothing chosen since: the next run walks the root, the folder the last run set.
    anchor->Folders.RootFolder = tree;
    ASSERT_EQ(api.RunInspection(), 0);
    EXPECT_EQ(anchor->PendingResult->GetRoot()->GetName(), "Tree");
}

TEST_F(FacadeTest, AFailedInspectionIsAFailureAndLeavesNothingBehind)
{
    ASSERT_EQ(api.SetInspectionFolder(tree + "/sub"), 0);
    // Removed only after the folder was accepted, so the failure happens inside the run and not in
    // the check of the name.
    stdfs::remove_all(tree + "/sub");
    EXPECT_EQ(api.RunInspection(), 1);
    // A failed run has to put back the shared state it touched: the kind of inspection, the abort
    // flag, the list of file attributes and the pending result. Otherwise the next run would start
    // from the remains of this one.
    EXPECT_EQ(anchor->InspectionKind, 0);
    EXPECT_FALSE(anchor->AbortRequested);
    EXPECT_EQ(anchor->FileAttributesList->Count(), 0u);
    EXPECT_FALSE(anchor->PendingResult);
    EXPECT_NE(anchor->Folders.RootFolder, tree + "/sub");
}

TEST_F(FacadeTest, LoadSettingsFileReadsFirstAndFailsOnARejectedEntry)
{
    const std::string file = temp.File("mine.isf");
    // Writes the entries as a setup file. An entry has the form $NAME=VALUE; and RECURSIVE is read
    // back below as traversal mode 2.
    ScrambleSetupText("$TRAVERSAL_MODE=RECURSIVE;\n$BLANK_FOLDER_OPT=ON;\n", file, false);
    // The four settings are given values other than those expected after loading. The first two
    // are named in the file. The filter and the mail download are not, yet both must end up off,
    // so loading resets them and does not merely apply the entries.
    anchor->Inspection.TraversalMode = 1;
    anchor->Inspection.IncludeBlankFolders = false;
    anchor->PreFilter.MinSizeFilterOn = true;
    anchor->Mail.MailDownload = true;
    EXPECT_EQ(api.LoadSettingsFile(file), 0);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 2);
    EXPECT_TRUE(anchor->Inspection.IncludeBlankFolders);
    EXPECT_FALSE(anchor->PreFilter.MinSizeFilterOn);
    EXPECT_FALSE(anchor->Mail.MailDownload);

    // An unreadable file changes nothing.
    anchor->PreFilter.MinSizeFilterOn = true;
    // The filter flag set just before stays on, so the reset happens only once the file could be
    // read.
    EXPECT_EQ(api.LoadSettingsFile(temp.File("none.isf")), 1);
    EXPECT_TRUE(anchor->PreFilter.MinSizeFilterOn);

    // A rejected entry is a failure, though what came before it was applied.
    ScrambleSetupText("$TRAVERSAL_MODE=RECURSIVE;\n$ROOT_FOLDER=/no/such/folder;\n", file, false);
    EXPECT_EQ(api.LoadSettingsFile(file), 1);
    EXPECT_EQ(anchor->Inspection.TraversalMode, 2);
}

TEST_F(FacadeTest, FinishExportOpensTheDocumentOnlyAsARowWouldBeOpened)
{
    auto recorder = std::make_unique<platform::shell::RecordingOpener>();
    // The recorder belongs to InstallOpener from the next statement on. This reference stays
    // usable until the previous opener is put back, so the checks on it come before that.
    const platform::shell::RecordingOpener& opened = *recorder;
    auto previous = platform::shell::InstallOpener(std::move(recorder));
    const std::string document = temp.File("Work/report.docx");
    const std::string program = temp.File("Work/run.docx");
    std::ofstream(document) << "x";
    // Has the same extension as the document but is executable and starts like a script, so the
    // name alone cannot decide whether it is opened.
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);

    anchor->AccessExport.ViewAfterExport = true;
    for (const std::string& file : {document, program}) {
        anchor->WordExport.WordFile = file;
        // Returns 0 for the program as well: declining to open a file does not turn the finished
        // export into a failure.
        EXPECT_EQ(api.FinishExport(), 0);
    }
    anchor->AccessExport.ViewAfterExport = false;
    anchor->WordExport.WordFile = document;
    EXPECT_EQ(api.FinishExport(), 0);
    EXPECT_EQ(opened.Opened(), std::vector<std::string>{document});
    // Three calls give three messages, though only the first opened anything: the second file is
    // executable, and for the third viewing was off.
    EXPECT_EQ(Messages(), std::vector<std::string>(3, "Export Succeed"));
    platform::shell::InstallOpener(std::move(previous));
}

// Only link type 1 restricts the place of the file; types 0 and 2 pass anywhere. For type 1 the
// folder must be Root itself, so Root/x.xls passes and Root/Work/x.xls does not. A bare x.xls is
// refused too, because the name is taken as it stands and not completed with a folder.
TEST(ExportPathRule, ARelativeLinkNeedsTheFileDirectlyInRoot)
{
    testsupport::TempFolder temp;
    testsupport::MakeProgramFolders(temp);
    const auto anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "ExceptionLog-rule.txt");
    const std::string root = anchor->Folders.RootFolder;
    struct Case {
        std::string path;
        int32_t type;
        bool allowed;
    };
    for (const Case& c : std::vector<Case>{{root + "/x.xls", 1, true},
                                           {root + "/Work/x.xls", 1, false},
                                           {"x.xls", 1, false},
                                           {"/elsewhere/x.xls", 0, true},
                                           {"/elsewhere/x.xls", 2, true}}) {
        EXPECT_EQ(IsExportPathAllowed(c.path, c.type), c.allowed) << c.path << " " << c.type;
    }
    // With no root folder set there is nothing to compare with, so even a relative link passes.
    // The function is not given the Anchor, so the change reaches it through the global one.
    anchor->Folders.RootFolder.clear();
    EXPECT_TRUE(IsExportPathAllowed("/elsewhere/x.xls", 1));
    std::error_code ignored;
    stdfs::remove(anchor->Folders.ExceptionLogPath, ignored);
}

} // namespace
