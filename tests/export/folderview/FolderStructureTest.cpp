// Publish > Folder Structure and Create Folder Structure through the core: the twenty puts on a
// stand-in class, the real library with its page rendered and opened, the refusals, the static
// page, and the folders recreated from an exported view.
#include "export/folderview/CreateFolderStructure.h"
#include "settings/ModelSettingsOf.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/ExportAnchor.h"
#include "export/folderview/FolderStructurePrompts.h"
#include "export/folderview/PublishFolderStructure.h"
#include "export/xml/RecordingXmlClass.h"
#include "platform/com/Apartment.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "platform/volume/SystemFiles.h"
#include "support/RunTool.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace platform::com;
using namespace exporttest;

namespace {

// Answers the dialogs as the user would, storing what each dialog stores.
class ScriptedPrompts final : public FolderStructurePrompts {
public:
    // True chooses the static page and false the dynamic view; an empty value means that no choice
    // was made.
    std::optional<bool> kind = true;
    // The answer given by the three option dialogs below; false stands for cancelling.
    bool accept = true;
    std::string chosenFile; // empty: the dialog's default
    std::string xmlForCreate, destination;
    // Counts the three option dialogs but not the question about the kind, so zero means that no
    // option dialog was reached.
    int asked = 0;

    std::optional<bool> ChooseFolderStructureKind(WindowHandle) override { return kind; }
    bool AskStaticFolderView() override
    {
        ++asked;
        // The path is stored on acceptance alone, so a cancelled dialog leaves the Anchor as it
        // was.
        if (accept)
            TheAnchor->Folders.FolderViewPagePath =
                chosenFile.empty() ? TheAnchor->Folders.WorkFolder + "Quiddex Folder View.htm" : chosenFile;
        return accept;
    }
    bool AskDynamicFolderView() override
    {
        ++asked;
        if (accept)
            TheAnchor->XmlExport.XmlFile =
                chosenFile.empty() ? TheAnchor->Folders.WorkFolder + "QdxDynamicView.xml" : chosenFile;
        return accept;
    }
    bool AskCreateFolderStructure(WindowHandle) override
    {
        ++asked;
        // Both values are stored whatever the answer, unlike in the two dialogs above.
        TheAnchor->XmlExport.XmlFile = xmlForCreate;
        TheAnchor->Folders.StructureFolderName = destination;
        return accept;
    }
};

// Sends each effect outside the program to a place the test can inspect: dialogs to the scripted
// prompts, opened pages to a recorder, and registry entries to a file in the temporary folder. The
// prompts and the opener are process-wide, so TearDown must put the earlier ones back.
class FolderStructureTest : public ExportAnchorTest {
protected:
    void SetUp() override
    {
        // Comes first because the steps below use the temporary folder and the Anchor that the
        // base fixture provides.
        ExportAnchorTest::SetUp();
        BuildResult();
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   ExportFile("ExportFieldMaster_XML.txt"));
        // RegisterLibrary writes its entries to this same file, and the browser version check
        // reads it, so a test can steer both without touching the user's own registry file.
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        anchor->InspectionKind = InspectionKinds::FileSystem;
        previousPrompts_ = SetFolderStructurePrompts(&prompts);
        auto recorder = std::make_unique<platform::shell::RecordingOpener>();
        // The bare pointer is taken before ownership moves to InstallOpener. It stays usable until
        // TearDown installs the earlier opener again.
        opener = recorder.get();
        previousOpener_ = platform::shell::InstallOpener(std::move(recorder));
    }
    void TearDown() override
    {
        // The recorder is replaced here, so opener must not be used after this line.
        platform::shell::InstallOpener(std::move(previousOpener_));
        SetFolderStructurePrompts(previousPrompts_);
        CoUninitialize();
        platform::registry::SetRegistryFilePath("");
        ExportAnchorTest::TearDown();
    }
    void RegisterLibrary()
    {
        // The single quotes keep a path with spaces together as one argument, and the tool's
        // output is thrown away, leaving the exit code as the sole sign of failure.
        const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
            + QDX_MERROWBIND + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // What was shown or reported of a failure to write.
    std::vector<std::string> WriteFailures() const
    {
        // Collects texts from whatever was shown, not just boxes, so a failure reported twice by
        // different means gives two entries and fails a comparison with one.
        std::vector<std::string> texts;
        for (const auto& shown : ui.Shown())
            if (shown.text.find("could not be written") != std::string::npos)
                texts.push_back(shown.text);
        return texts;
    }
    // Searches texts of every kind since the last ui.Clear. A test that publishes twice must clear
    // in between, or the first run's message will answer for the second.
    bool Showed(std::string_view text) const
    {
        for (const auto& shown : ui.Shown())
            if (shown.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Runs a browser script of this folder over the static page last written.
    testsupport::ToolResult OpenStaticPageWith(const std::string& script) const
    {
        // The script gets the page's path as its argument. Its error output is merged into the
        // normal output so that a failed check can print the reason.
        return testsupport::RunTool("/usr/bin/python3 "
                                    + testsupport::ShellQuote(std::string(QDX_EXPORT_TEST_DIR) + "/" + script) + " "
                                    + testsupport::ShellQuote(anchor->Folders.FolderViewPagePath) + " 2>&1");
    }

    ScriptedPrompts prompts;
    // Not owned; the installed opener belongs to the shell layer while the test runs.
    platform::shell::RecordingOpener* opener = nullptr;

private:
    FolderStructurePrompts* previousPrompts_ = nullptr;
    std::unique_ptr<platform::shell::Opener> previousOpener_;
};

TEST_F(FolderStructureTest, DynamicViewPutsTheTwentyValuesInOrder)
{
    RecordingClass::puts.clear();
    RecordingClass::calls.clear();
    RecordingClass::result = 0;
    // Held in a local so that the registration lasts to the end of the test, covering both
    // publishing runs.
    const BuiltInClassRegistration registration =
        RegisterBuiltInClass({XmlLibraryClsid, "Merrowbind.clsExportToXML", "stand-in", &CreateRecording});
    anchor->XmlExport.ShowFolderCount = true;
    anchor->XmlExport.ShowCustomHeader = false;
    anchor->XmlExport.ShowFilesInXml = false;
    prompts.kind = false;
    EXPECT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    // The vector keeps the order of the puts, while the map gives values by name. A name put twice
    // would show up in the vector, although the map would hold just its last value.
    for (const auto& [name, value] : RecordingClass::puts) {
        names.push_back(name);
        values[name] = value;
    }
    // Compares whole lists, so a missing, extra, repeated or misplaced put fails.
    EXPECT_EQ(names,
              (std::vector<std::string>{"pub_str_XMLDataFileName",
                                        "pub_str_HTMLViewFileName",
                                        "pub_str_XSLTFileName",
                                        "pub_str_InsType",
                                        "pub_str_CustomHeader",
                                        "pub_str_ExportDataFile",
                                        "pub_str_ExportParameterFileName",
                                        "pub_str_FilePropHdrMaster",
                                        "pub_str_FilePropWholeMaster",
                                        "pub_str_FilePropOrgMaster",
                                        "pub_str_ShowFolderName",
                                        "pub_str_ShowInsType",
                                        "pub_str_ShowInsDateTime",
                                        "pub_str_ShowFolderCount",
                                        "pub_str_ShowFileCount",
                                        "pub_str_ShowCustomHeader",
                                        "pub_str_ShowSaveButton",
                                        "pub_str_ShowPrintButton",
                                        "pub_str_ShowWithFile",
                                        "pub_str_IEVersion"}));
    // Exactly one method call is expected, with no second attempt and no other member called.
    EXPECT_EQ(RecordingClass::calls, std::vector<std::string>{"PrepareXmlFolderView"});
    EXPECT_EQ(values["pub_str_XMLDataFileName"], anchor->Folders.WorkFolder + "QdxDynamicView.xml");
    // A header text is passed although the custom header is switched off; the switch itself
    // travels separately as 0.
    EXPECT_EQ(values["pub_str_CustomHeader"], "Folder Export Dynamic View Generated by Quiddex.");
    // The test sets no switch for the file count itself; ShowFolderCount is the one it turned on.
    EXPECT_EQ(values["pub_str_ShowFileCount"], "1");
    EXPECT_EQ(values["pub_str_ShowCustomHeader"], "0");
    EXPECT_EQ(values["pub_str_ShowSaveButton"], "0");
    EXPECT_EQ(values["pub_str_ShowWithFile"], "0");
    EXPECT_EQ(values["pub_str_IEVersion"], "6");
    EXPECT_TRUE(Showed("Dynamic Folder Structure Created Successfully"));
    // A failed status shows nothing from the program and opens nothing.
    ui.Clear();
    RecordingClass::result = 3;
    // Calls the dynamic command directly, so the question about the kind is not asked again.
    EXPECT_EQ(PublishDynamicFolderView(&document, TheExportSettings()), 0);
    EXPECT_FALSE(Showed("Created Successfully"));
}

TEST_F(FolderStructureTest, DynamicViewThroughTheLibraryOpensTheRenderedPage)
{
    RegisterLibrary();
    // The page is searched for a file's name below, so files have to be part of the exported
    // document.
    anchor->XmlExport.ShowFilesInXml = true;
    prompts.kind = false;
    ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    EXPECT_TRUE(Showed("Dynamic Folder Structure Created Successfully"));
    const std::string xml = anchor->Folders.WorkFolder + "QdxDynamicView.xml";
    ASSERT_TRUE(std::filesystem::exists(xml));
    // The stylesheet goes into a folder named after the document with _FILES added, next to the
    // document itself.
    EXPECT_TRUE(std::filesystem::exists(anchor->Folders.WorkFolder + "QdxDynamicView_FILES/QuiddexXSLT_Export.xsl"));
    // Comparing the full list proves that one page was opened, and that it was the rendered page
    // and not the XML document.
    EXPECT_EQ(opener->Opened(), std::vector<std::string>{anchor->Folders.WorkFolder + "QdxDynamicView.html"});
    std::ifstream in(anchor->Folders.WorkFolder + "QdxDynamicView.html");
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    // Finding a file name in the page shows that the tree's data went through the whole chain,
    // from the XML document to the rendered HTML.
    EXPECT_NE(page.find("report.doc"), std::string::npos);
}

// A view whose document cannot be written on a full disk is one box of the library and no success;
// the earlier document stays byte for byte and nothing is opened.
TEST_F(FolderStructureTest, DynamicViewOnAFullDiskIsNeverASuccess)
{
    RegisterLibrary();
    // 256 * 1024 is 262,144 bytes, which must be enough for the first publishing to succeed before
    // the room is taken away.
    QDX_SMALL_FILE_SYSTEM(disk, 256 * 1024);
    prompts.kind = false;
    prompts.chosenFile = disk.File("QdxDynamicView.xml");
    // This run has to succeed, since it creates the earlier document that the failing run must
    // leave alone.
    ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    ASSERT_TRUE(Showed("Dynamic Folder Structure Created Successfully"));
    const std::string good = temp.File("good.xml");
    // The reference copy goes to the temporary folder, not to the small disk, so filling that disk
    // cannot affect it.
    std::filesystem::copy_file(prompts.chosenFile, good);
    disk.LeaveRoom(0);
    // Removes the first run's success message, which would otherwise fail the check for no success
    // below.
    ui.Clear();
    // The first run has already opened a page, so the count is compared before and after instead
    // of expecting an empty list.
    const size_t opened = opener->Opened().size();
    EXPECT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    EXPECT_FALSE(Showed("Successfully"));
    const std::vector<std::string> boxes = ui.TextsOf("box");
    // Must stop the test on a mismatch, because the next line reads boxes[0].
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_NE(boxes[0].find("No space left on device"), std::string::npos) << boxes[0];
    // cmp exits with 0 just when both files are identical byte for byte, so even a truncated or
    // partly overwritten document is noticed.
    EXPECT_EQ(testsupport::RunTool("cmp " + testsupport::ShellQuote(good) + " "
                                   + testsupport::ShellQuote(prompts.chosenFile) + " 2>&1")
                  .exitCode,
              0);
    EXPECT_EQ(opener->Opened().size(), opened);
}

TEST_F(FolderStructureTest, RefusalsWriteNothing)
{
    // With the library registered, a missing class cannot be the reason for the refusals below.
    RegisterLibrary();
    prompts.kind = false;
    // The first of three refusals, each with a different cause: an imported result, no document at
    // all, and a browser version that is too low. Each returns 1, whereas a failed write in the
    // other tests returns 0.
    document.InspectionKind = InspectionKinds::ExcelImport;
    EXPECT_EQ(PublishFolderStructure(&document, TheExportSettings()), 1);
    EXPECT_TRUE(Showed("Dynamic Folder View is Currently not supported with Import."));
    // Put back so that the later refusals are not caused by the import kind.
    document.InspectionKind = InspectionKinds::FileSystem;
    EXPECT_EQ(PublishDynamicFolderView(nullptr, TheExportSettings()), 1);
    EXPECT_TRUE(Showed("No inspection result is found. Please inspect before view."));
    // Appends, because the file already holds the library's registration. The temporary stream is
    // closed at the end of the statement, so the version is on disk before the next call reads it.
    std::ofstream(temp.File("Registry.txt"), std::ios::app)
        << "[" << platform::registry::BrowserVersionKey << "]\nVersion=5.0\n";
    EXPECT_EQ(PublishDynamicFolderView(&document, TheExportSettings()), 1);
    // The message has to name the file, the key and the value found, so the user can see where the
    // 5.0 came from.
    EXPECT_TRUE(Showed("To Publish Dynamic Folder Structure Quiddex reads the browser version from its registry file "
                       + temp.File("Registry.txt")
                       + " (Software\\Microsoft\\Internet Explorer, value Version), and it "
                         "is 5.0 there, lower than 6.0. Nothing needs to be installed"));
    // The refused check also leaves its outcome in the Anchor.
    EXPECT_FALSE(anchor->XmlExport.BrowserIsVersion6);
    // The refusals come before the options dialog, so the user is not asked for a file that will
    // not be written.
    EXPECT_EQ(prompts.asked, 0);
    EXPECT_FALSE(std::filesystem::exists(anchor->Folders.WorkFolder + "QdxDynamicView.xml"));
    // The field list is an intermediate file of the export, and its absence shows that the work
    // stopped before any preparation.
    EXPECT_FALSE(std::filesystem::exists(ExportFile("ExportFieldList.txt")));
    EXPECT_TRUE(opener->Opened().empty());
}

TEST_F(FolderStructureTest, StaticPageWithEverySwitchOnAndOff)
{
    // An ampersand here and a space in the next path are characters that need care when written
    // into HTML or a link.
    anchor->Folders.RootFolder = "/data/R&D";
    anchor->Folders.ApplicationFolder = "/opt/quiddex app/";
    for (const bool on : {true, false}) {
        anchor->XmlExport.ShowFolderName = anchor->XmlExport.ShowInspectionType = anchor->XmlExport.ShowInspectionDate =
            anchor->XmlExport.ShowFolderCount = on;
        anchor->XmlExport.ShowCustomHeader = anchor->XmlExport.ShowSaveButton = anchor->XmlExport.ShowPrintButton = on;
        // A header that would end the script block and add an element if it were written
        // unescaped. The expected page fixes exactly how it has to appear.
        anchor->XmlExport.CustomHeader = "</script><img src=x onerror=alert(1)>";
        anchor->PreFilter.FolderNameFilterMode = on ? NameFilterInclude : NameFilterNone;
        // The second pass must start from an empty list. Without the clearing it would hold tmp,
        // old, tmp, old.
        anchor->PreFilter.FolderNameFilters.Clear();
        anchor->PreFilter.FolderNameFilters.Append("tmp");
        anchor->PreFilter.FolderNameFilters.Append("old");
        prompts.kind = true;
        ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
        const std::string page = anchor->Folders.WorkFolder + "Quiddex Folder View.htm";
        std::ifstream in(page);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::string golden = std::string(QDX_FIXTURES_DIR) + "/views/static-page-" + (on ? "on" : "off") + ".htm";
        // With this variable set, the expected page is rewritten from the current output first, so
        // the comparison below then passes whatever was written. Check the changed file by eye
        // before keeping it.
        if (std::getenv("QDX_UPDATE_GOLDEN"))
            std::ofstream(golden, std::ios::binary) << text;
        std::ifstream goldenIn(golden);
        EXPECT_EQ(text, std::string((std::istreambuf_iterator<char>(goldenIn)), {})) << golden;
        // Looks at the last entry because the recorder keeps the page of the earlier pass too.
        EXPECT_EQ(opener->Opened().back(), page);
    }
    // A page in a folder that is not there names that folder and opens nothing.
    const size_t opened = opener->Opened().size();
    // The folder named missing is never created, so opening the page for writing fails with a
    // system reason that the message must repeat.
    prompts.chosenFile = temp.File("missing/page.htm");
    ui.Clear();
    // Returns 0 although nothing was written; the failure is reported by the message alone.
    EXPECT_EQ(PublishStaticFolderView(&document, TheExportSettings()), 0);
    EXPECT_EQ(WriteFailures(),
              std::vector<std::string>{"The page \"" + temp.File("missing/page.htm")
                                       + "\" could not be written in the folder \"" + temp.File("missing")
                                       + "\": No such file or directory."});
    EXPECT_EQ(opener->Opened().size(), opened);
}

// An earlier page on a disk that is full, or on one mounted read-only, stays as it was byte for
// byte; the one box names the page, its folder and the system's reason, and nothing is opened.
TEST_F(FolderStructureTest, AStaticPageThatCannotBeWrittenLeavesTheEarlierOneAndSaysWhy)
{
    struct Case {
        const char* what;
        const char* reason;
        bool readOnly;
    };
    for (const Case c :
         {Case{"full", "No space left on device", false}, Case{"read-only", "Read-only file system", true}}) {
        // Declared inside the loop, so each case starts with a disk of its own, 65,536 bytes
        // large, neither filled nor read-only.
        QDX_SMALL_FILE_SYSTEM(disk, 64 * 1024);
        prompts.chosenFile = disk.File("page.htm");
        prompts.kind = true;
        anchor->XmlExport.ShowCustomHeader = true;
        // The two runs use different headers so that their pages differ. With the same header, an
        // overwritten page would still compare as equal.
        anchor->XmlExport.CustomHeader = "the earlier page";
        ASSERT_EQ(PublishStaticFolderView(&document, TheExportSettings()), 0) << c.what;
        const std::string good = temp.File("good.htm");
        // Both cases copy to the same good.htm, and without the overwrite option the second copy
        // would fail.
        std::filesystem::copy_file(prompts.chosenFile, good, std::filesystem::copy_options::overwrite_existing);
        // The disk is changed after the earlier page exists, because neither a full nor a
        // read-only disk could take it.
        if (c.readOnly)
            ASSERT_TRUE(disk.MakeReadOnly()) << "cannot remount read-only";
        else
            disk.LeaveRoom(0);
        anchor->XmlExport.CustomHeader = "the later page";
        ui.Clear();
        const size_t opened = opener->Opened().size();
        EXPECT_EQ(PublishStaticFolderView(&document, TheExportSettings()), 0) << c.what;
        EXPECT_EQ(testsupport::RunTool("cmp " + testsupport::ShellQuote(good) + " "
                                       + testsupport::ShellQuote(prompts.chosenFile) + " 2>&1")
                      .exitCode,
                  0)
            << c.what;
        // The message names the folder without its closing slash, so the last character of
        // disk.File("") is cut off: "/a/b/" becomes "/a/b".
        EXPECT_EQ(
            WriteFailures(),
            std::vector<std::string>{"The page \"" + prompts.chosenFile + "\" could not be written in the folder \""
                                     + disk.File("").substr(0, disk.File("").size() - 1) + "\": " + c.reason + "."})
            << c.what;
        EXPECT_FALSE(Showed("successfully")) << c.what;
        EXPECT_EQ(opener->Opened().size(), opened) << c.what;
        // Allows the page and the file that fills the disk. Anything else would be a leftover of
        // the failed write, such as a half-written temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(disk.File("")))
            EXPECT_TRUE(entry.path().filename() == "page.htm" || entry.path().filename() == ".filler") << entry.path();
    }
}

TEST_F(FolderStructureTest, StaticPageInTheBrowserShowsItsIconAndSavesItself)
{
    // The page takes its icon from the application folder, so that folder is pointed at the
    // temporary one and the icon is copied there. The closing slash is needed because file names
    // are appended directly.
    anchor->Folders.ApplicationFolder = temp.Path() + "/";
    std::filesystem::copy_file(std::string(QDX_APP_DIR) + "/Folder.ico", temp.File("Folder.ico"));
    anchor->XmlExport.ShowSaveButton = true;
    anchor->XmlExport.ShowCustomHeader = true;
    // The same hostile header as in the comparison test, this time loaded by a real browser, where
    // unescaped text would take effect instead of just looking different.
    anchor->XmlExport.CustomHeader = "</script><img src=x onerror=alert(1)>";
    prompts.kind = true;
    ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    // The checks on the icon and on saving are made by the script; a non-zero exit code fails the
    // test and prints its output.
    const auto result = OpenStaticPageWith("static_page_browser.py");
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Each folder's icon in the browser: further right than its parent's, level with its siblings'.
TEST_F(FolderStructureTest, StaticPageInTheBrowserIndentsEachFolderByItsDepth)
{
    // Builds data with docs and pictures of the summer below it, and sub dir and o below docs.
    // Long and short names are paired as siblings, so an icon whose place depended on the width of
    // the text would be noticed.
    TreeNode* root = Node(NodeKind::Folder, 4, "data", "/data");
    TreeNode* docs = Node(NodeKind::Folder, 4, "docs", "/data/docs");
    TreeNode* pictures = Node(NodeKind::Folder, 4, "pictures of the summer", "/data/pictures of the summer");
    TreeNode* sub = Node(NodeKind::Folder, 4, "sub dir", "/data/docs/sub dir");
    TreeNode* old = Node(NodeKind::Folder, 4, "o", "/data/docs/o");
    root->AddChild(docs);
    root->AddChild(pictures);
    docs->AddChild(sub);
    docs->AddChild(old);
    // A file among the folders, which must not produce a line: the script has to report five
    // names, not six.
    docs->AddChild(Node(NodeKind::Leaf, 4, "a very long file name that gives no line.txt", "/data/docs/a.txt", 1));
    // Replaces the result built in SetUp, so the document that pointed to the old one is rebuilt
    // below before anything is published.
    result = NewFileSystemInspectionResult(root, ResultOrigin::Inspection,
                                           (TheAnchor ? ResultSettingsOf(*TheAnchor) : ResultSettings{}));
    // Keeps what the statistics print out of the test's own output; the captured text is dropped.
    testing::internal::CaptureStdout();
    result->ComputeStatistics();
    testing::internal::GetCapturedStdout();
    document = ExportDocument{InspectionKinds::FileSystem, catalogue.Get(), result.Get(), nullptr};
    prompts.kind = true;
    ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    const auto shown = OpenStaticPageWith("static_page_indents.py");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    std::map<std::string, double> left;
    std::istringstream lines(shown.output);
    // A line holds the icon's left edge, a tab and the folder's name. A line reading 24.5, tab,
    // docs is stored as left["docs"] = 24.5, and lines without a tab are skipped.
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
            left[line.substr(tab + 1)] = std::stod(line.substr(0, tab));
    // Stops here if a folder is missing, since reading an unknown name from the map would quietly
    // add it with the value 0.
    ASSERT_EQ(left.size(), 5u) << shown.output;
    EXPECT_GT(left["docs"], left["data"]) << shown.output;
    // Siblings must match exactly, with no tolerance, while a child merely has to be further right
    // than its parent.
    EXPECT_EQ(left["pictures of the summer"], left["docs"]) << shown.output;
    EXPECT_GT(left["sub dir"], left["docs"]) << shown.output;
    EXPECT_EQ(left["o"], left["sub dir"]) << shown.output;
}

TEST_F(FolderStructureTest, ExportedViewIsRecreatedAndEscapingNamesAreRefused)
{
    RegisterLibrary();
    prompts.kind = false;
    // Produces the document that is read back below, so the test covers the whole way from a tree
    // to XML and back to folders.
    ASSERT_EQ(PublishFolderStructure(&document, TheExportSettings()), 0);
    // The closing slash matters, because the folder names are appended to this text directly.
    const std::string destination = temp.File("Made/");
    std::filesystem::create_directories(destination);
    prompts.xmlForCreate = anchor->Folders.WorkFolder + "QdxDynamicView.xml";
    prompts.destination = destination;
    // Drops the messages of the publishing run, leaving just those of the recreation.
    ui.Clear();
    EXPECT_EQ(RunCreateFolderStructure(TheExportSettings()), 0);
    EXPECT_TRUE(Showed("Folder Structure Generated Successfully at " + destination));
    // The tree's root folder is itself made below the destination.
    EXPECT_TRUE(std::filesystem::is_directory(destination + "data"));

    // A document naming "../x" and "/abs" makes nothing outside the destination.
    const std::string hostile = temp.File("hostile.xml");
    std::ofstream(hostile) << "<QuiddexFolders><Inspection><Folder Name=\"../x\" FT=\"0\" level=\"0\">"
                              "<Folder Name=\"/abs\" FT=\"0\" level=\"1\"/></Folder></Inspection></QuiddexFolders>";
    // A sibling of x in the temporary folder: from Target/, the name ../x would lead to exactly
    // the path checked below.
    const std::string target = temp.File("Target/");
    std::filesystem::create_directories(target);
    prompts.xmlForCreate = hostile;
    prompts.destination = target;
    ui.Clear();
    // Returns 0 here as well as on success, so the outcome has to be read from the message.
    EXPECT_EQ(RunCreateFolderStructure(TheExportSettings()), 0);
    EXPECT_TRUE(Showed("Failed To Generate Folder Structure"));
    EXPECT_FALSE(std::filesystem::exists(temp.File("x")));
    EXPECT_FALSE(std::filesystem::exists("/abs"));
    // Nothing was made inside the destination either, so the refused name did not leave part of
    // the tree behind.
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(FolderStructureTest, XmlFilesOnUnreachableOrRamDrivesOrHeldElsewhereAreRefused)
{
    // Stands for the system's own mount table and device folders, so drives of a given type can be
    // described without mounting anything.
    const std::string fake = temp.File("fake/");
    std::filesystem::create_directories(fake + "sys");
    std::filesystem::create_directories(fake + "disk");
    const std::string cd = temp.File("cd");
    const std::string ram = temp.File("ram");
    for (const std::string& mount : {cd, ram}) {
        std::filesystem::create_directories(mount);
        // The documents do exist, so a refusal must come from the kind of drive and not from a
        // missing file.
        std::ofstream(mount + "/view.xml") << "<QuiddexFolders/>";
    }
    // In each line the fifth field is the mount point, and the file system type and device follow
    // the dash. The two folders thus appear as a CD (iso9660 on /dev/sr0) and a RAM disk (tmpfs),
    // while the rest falls under the ext4 root.
    std::ofstream(fake + "mountinfo") << "21 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                      << "32 22 11:0 / " << cd << " ro - iso9660 /dev/sr0 ro\n"
                                      << "33 22 0:40 / " << ram << " rw - tmpfs tmpfs rw\n";
    const auto previous = platform::volume::ReplaceSystemFiles({fake + "mountinfo", fake + "sys", fake + "disk"});
    const std::optional<std::string> onCd = FolderStructureXmlRefusal(cd + "/view.xml");
    const std::optional<std::string> onRamDisk = FolderStructureXmlRefusal(ram + "/view.xml");
    // The real files are put back before anything is asserted, so a failed check cannot leave the
    // made-up mount table in place for later tests.
    platform::volume::ReplaceSystemFiles(previous);
    for (const std::optional<std::string>& refusal : {onCd, onRamDisk}) {
        // Must hold before the text is read, since looking into an empty optional is undefined.
        ASSERT_TRUE(refusal);
        EXPECT_NE(refusal->find("Destination drive is not accessible"), std::string::npos);
    }
    const std::string plain = temp.File("plain.xml");
    std::ofstream(plain) << "<QuiddexFolders/>";
    // The counter-example: an ordinary file, checked with the real system files in place again,
    // gives no refusal text.
    EXPECT_EQ(FolderStructureXmlRefusal(plain), std::nullopt);
}

} // namespace
