// The export command frame with a recording exporter, a scripted options dialog and the scripted
// boxes: refusals, cancel, the report lines, the result texts, the shell opening and the volume
// tag around the run.
#include "export/folderview/BrowserVersion.h"
#include "export/ExportAnchor.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/frame/ExportHelpAddress.h"
#include "export/frame/ExportResultTexts.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "shared/log/Exception.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using RunCommand = int (*)(const ExportDocument&, ExportOptionsState&, Exporter&);

// Answers the options dialog as the user would: Export with the given file and choices.
class ScriptedOptions : public ExportOptionsAsker {
public:
    // The kind is recorded before the answer, so a cancelled dialog is still counted. On cancel,
    // neither the options record nor the anchor is touched. On accept, the choices go into the
    // anchor's settings as well as into the record, because this one asker serves all three
    // exports.
    bool AskExportOptions(ExportKind kind, const ExportDocument&, ExportOptionsState& options) override
    {
        asked.push_back(kind);
        if (!accept)
            return false;
        options.FilePath = file;
        // Both flags take the same value, 1 for append and 0 for overwrite. No separate flag is
        // set for XML, yet the XML rows of ResultTextsByOutcome also depend on this choice.
        TheAnchor->AccessExport.AccessRight = TheAnchor->WordExport.WordAccessRight = append ? 1 : 0;
        TheAnchor->AccessExport.ViewAfterExport = view;
        TheAnchor->XmlExport.XmlHyperlink = TheAnchor->AccessExport.AccessHyperlink = hyperlink;
        TheAnchor->XmlExport.XmlFile = TheAnchor->AccessExport.AccessFile = TheAnchor->WordExport.WordFile = file;
        TheAnchor->Inspection.SetVolumeLabel(volume);
        return true;
    }
    std::vector<ExportKind> asked;
    bool accept = true;
    std::string file = "/work/out.file";
    bool append = false;
    bool view = true;
    int32_t hyperlink = HyperlinkType::None;
    std::optional<std::string> volume;
};

// Takes the place of a real export: it writes no file, counts its calls and ends with the scripted
// outcome or exception.
class RecordingExporter : public Exporter {
public:
    // The root's name is copied before the possible throw, so a test can check the volume tag for
    // a run that fails as well.
    ExportOutcome Run(const ExportRun& run) override
    {
        ++runs;
        rootNameDuringRun = std::string(run.Document.Root()->GetName());
        if (throwText)
            throw Exception(*throwText, ExceptionSeverity::Fatal, "Test", 1);
        return outcome;
    }
    int runs = 0;
    std::string rootNameDuringRun;
    std::optional<std::string> throwText;
    // A plain success unless a test replaces it: status 0 and no message.
    ExportOutcome outcome{true, 0, {}};
};

class FrameTest : public ExportAnchorTest {
protected:
    // The base class must be set up first, since the lines after it use its anchor, temp folder
    // and ui recorder. The replaced asker and opener are kept so that TearDown can put them back.
    void SetUp() override
    {
        ExportAnchorTest::SetUp();
        BuildResult();
        anchor->InspectionKind = InspectionKinds::FileSystem;
        previousAsker = SetExportOptionsAsker(&options);
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
        // Tests that need a registry value write this file themselves; the others run on the
        // defaults.
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        ui.Clear(); // the Anchor's own start-up lines
    }
    // Undoes SetUp in reverse order and ends with the base class. The installed asker points to a
    // member of this fixture, so leaving it in place would leave a dangling pointer for the next
    // test.
    void TearDown() override
    {
        platform::registry::SetRegistryFilePath("");
        platform::shell::InstallOpener(std::move(previousOpener));
        SetExportOptionsAsker(previousAsker);
        ExportAnchorTest::TearDown();
    }
    const std::vector<std::string>& Opened() const
    {
        // The cast is unchecked and holds only while the RecordingOpener from SetUp is the current
        // opener.
        return static_cast<platform::shell::RecordingOpener&>(platform::shell::CurrentOpener()).Opened();
    }
    // The ui recorder holds report lines and message boxes together, so the boxes are picked out
    // by their kind. The result is a copy, and a later ui.Clear() does not change it.
    std::vector<testsupport::ShownText> Boxes() const
    {
        std::vector<testsupport::ShownText> boxes;
        for (const auto& shown : ui.Shown())
            if (shown.kind == "box")
                boxes.push_back(shown);
        return boxes;
    }

    ScriptedOptions options;
    RecordingExporter exporter;
    ExportOptionsState record;
    // The asker is borrowed and goes back as a raw pointer. The opener is owned and is moved back.
    ExportOptionsAsker* previousAsker = nullptr;
    std::unique_ptr<platform::shell::Opener> previousOpener;
};

// ResultCaption is the caption of the box after a run. A refusal uses "Export to " plus Name
// instead, so for XML the two differ: "Export" against "Export to XML".
struct CommandRow {
    RunCommand Run;
    const char* Name;
    const char* ResultCaption;
};

// The order matters: CancelDoesNothing expects the dialogs in it, and the volume tag test matches
// its boxes to these rows by index.
const CommandRow Commands[] = {
    {&RunXmlExport, "XML", "Export"},
    {&RunAccessExport, "Access", "Export to Access"},
    {&RunWordExport, "Word", "Export to Word"},
};

} // namespace

// Three commands with two import kinds each make six refusals. Each returns 1 and shows one box,
// without reaching the dialog or the exporter.
TEST_F(FrameTest, ImportResultsAreRefusedAndNothingIsWritten)
{
    // The entries of the export folder are counted before and after, so a file left behind by a
    // refused export would show up.
    const auto before = std::distance(std::filesystem::directory_iterator(ExportFile("")), {});
    for (const CommandRow& command : Commands) {
        for (const int32_t kind : {InspectionKinds::ExcelImport, InspectionKinds::XmlImport}) {
            ui.Clear();
            // Only the document's kind changes while the anchor stays at FileSystem, so the
            // refusal has to follow the document.
            document.InspectionKind = kind;
            EXPECT_EQ(command.Run(document, record, exporter), 1);
            const auto boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, std::string("Export to ") + command.Name);
            EXPECT_EQ(boxes[0].text,
                      std::string("Export to ") + command.Name
                          + " is Currently not supported with Import. Please inspect before export.");
        }
    }
    EXPECT_TRUE(options.asked.empty());
    EXPECT_EQ(exporter.runs, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ExportFile("")), {}), before);
}

TEST_F(FrameTest, CancelDoesNothing)
{
    options.accept = false;
    // With a label set, a tag put on the root before the dialog and left there after a cancel
    // would make the last check fail.
    anchor->Inspection.VolumeLabel = "Disk";
    for (const CommandRow& command : Commands)
        EXPECT_EQ(command.Run(document, record, exporter), 1);
    // One entry per command shows that each one asked its own kind of dialog once and stopped
    // there, with no report line and no box.
    EXPECT_EQ(options.asked, (std::vector<ExportKind>{ExportKind::Xml, ExportKind::Access, ExportKind::Word}));
    EXPECT_EQ(exporter.runs, 0);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(document.Root()->GetName(), "data");
}

TEST_F(FrameTest, ReportLinesResultBoxAndOpeningAfterSuccess)
{
    options.hyperlink = HyperlinkType::Relative;
    options.file = "/work/q.xml";
    EXPECT_EQ(RunXmlExport(document, record, exporter), 0);
    const std::string success = "Export to XML file \r\n\r\n\"/work/q.xml\"\r\n\r\n has been successfully completed.";
    // The whole report in order: an empty line and a heading, the choices, then an empty line, the
    // summary heading and the result. The result line is the same text as the box.
    EXPECT_EQ(ui.TextsOf("message"),
              (std::vector<std::string>{"", "Export to XML:\n",
                                        "Export File: /work/q.xml\nType: Folder Inspection\nMode: Overwrite\n"
                                        "Hyperlink: Relative",
                                        "", "Export Summary:\n", success}));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Export");
    EXPECT_EQ(Boxes()[0].text, success);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"/work/q.xml"}));
    // No registry file was written here, so the version comes from the default "6.0" and passes
    // the check.
    EXPECT_TRUE(anchor->XmlExport.BrowserIsVersion6);
}

// A failure the library has shown in its own box is summed up in the report only.
TEST_F(FrameTest, AFailureTheLibraryShowedGetsNoSecondBox)
{
    options.file = "/work/q.xml";
    // The last value marks the failure as already shown. The command still returns 0, because 0
    // means that the run took place, not that it succeeded; 1 stands for a refusal or a cancel.
    exporter.outcome = ExportOutcome{false, 75, {}, true};
    EXPECT_EQ(RunXmlExport(document, record, exporter), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ui.TextsOf("message").back(), ExportFailureText("XML"));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(FrameTest, WordReportsItsAppendFlagAndNoHyperlink)
{
    options.append = true;
    options.view = false;
    EXPECT_EQ(RunWordExport(document, record, exporter), 0);
    // Index 2 is the choices block, after the empty line and the heading. It ends with the line
    // break after the mode, since no hyperlink line follows for Word.
    EXPECT_EQ(ui.TextsOf("message")[2], "Export File: /work/out.file\nType: Folder Inspection\nMode: Append\n");
    // Unlike the XML text, this one has no blank before "has"; the comparison is exact.
    EXPECT_EQ(Boxes()[0].text,
              "Export to Word file \r\n\r\n\"/work/out.file\"\r\n\r\nhas been successfully completed.");
    EXPECT_TRUE(Opened().empty()); // View off
}

TEST_F(FrameTest, OutlookDocumentReportsNoHyperlink)
{
    anchor->InspectionKind = InspectionKinds::Outlook;
    document.InspectionKind = InspectionKinds::Outlook;
    // Absolute is chosen on purpose: the report must still say None for an Outlook document.
    options.hyperlink = HyperlinkType::Absolute;
    EXPECT_EQ(RunAccessExport(document, record, exporter), 0);
    EXPECT_EQ(ui.TextsOf("message")[2],
              "Export File: /work/out.file\nType: Outlook Inspection\nMode: Overwrite\n"
              "Hyperlink: None");
}

TEST_F(FrameTest, ResultTextsByOutcome)
{
    // The text is spelled out here instead of being taken from ExportFailureText, so the wording
    // itself is checked. The last line of the test compares the two.
    const std::string failure = [](const char* name) {
        return std::string("Export to ") + name + " has experienced some problem.\r\nPlease try to export to a new "
            + name + " file.\r\nIf the problem continues, re-start the application, inspect and export again.\r\n\r\n"
            + "If the problem persists, please report the following message to " + std::string(DefaultHelpAddress)
            + ". \r\n";
    }("XML");
    struct Case {
        RunCommand Run;
        ExportOutcome Outcome;
        bool Append;
        std::string Text;
    };
    const std::string accessFailure = ExportFailureText("Access");
    // The status that means a refused append differs by export. XML uses 1, and only in append
    // mode: the same status with overwrite gives the general text. Access uses 2, here even with
    // append off. Access also adds the library's message to its failure text, with "Unknown Error"
    // in place of an empty one and a cut at 1023 characters, so 1500 become 1023. The percent sign
    // must come through unchanged.
    const Case cases[] = {
        {&RunXmlExport, {false, 1, {}}, true, std::string(AppendRefusedText)},
        {&RunXmlExport, {false, 1, {}}, false, failure},
        {&RunXmlExport, {false, ExportStatusNotReached, {}}, true, failure}, // binding failed in append mode
        {&RunXmlExport, {false, 3, {}}, true, failure},
        {&RunAccessExport, {false, 2, {}}, false, std::string(AppendRefusedText)},
        {&RunAccessExport,
         {false, 1, "Disk full 100%"},
         false,
         accessFailure + "Disk full 100% - as returned from Merrowbind."},
        {&RunAccessExport,
         {false, ExportStatusNotReached, {}},
         false,
         accessFailure + "Unknown Error - as returned from Merrowbind."},
        {&RunAccessExport,
         {false, 1, std::string(1500, 'x')},
         false,
         accessFailure + std::string(1023, 'x') + " - as returned from Merrowbind."},
        {&RunWordExport, {false, ExportStatusNotReached, {}}, true, ExportFailureText("Word")},
    };
    for (const Case& c : cases) {
        // Without this, the boxes of earlier cases would add up and the count of one would fail.
        ui.Clear();
        options.append = c.Append;
        exporter.outcome = c.Outcome;
        EXPECT_EQ(c.Run(document, record, exporter), 0);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.Text);
        EXPECT_EQ(ui.TextsOf("message").back(), c.Text);
    }
    EXPECT_TRUE(Opened().empty()); // View on, but no export succeeded
    EXPECT_EQ(failure, ExportFailureText("XML"));
}

TEST_F(FrameTest, HelpAddressComesFromTheRegistryFile)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the address is read.
    std::ofstream(temp.File("Registry.txt")) << "[" << HelpAddressKey << "]\n"
                                             << HelpAddressName << "=help@site.test\n";
    EXPECT_EQ(ExportHelpAddress(), "help@site.test");
    EXPECT_NE(ExportFailureText("Word").find("report the following message to help@site.test. \r\n"),
              std::string::npos);
}

TEST_F(FrameTest, VolumeTagIsOnTheRootOnlyDuringTheRun)
{
    options.volume = "Backup 2";
    // The second round throws from inside the exporter, so it shows that the tag is also taken off
    // the root when the run ends with an exception.
    for (const bool throws : {false, true}) {
        // This clears the recorded boxes but not the opener's list. At the end the boxes are
        // therefore those of the throwing round, while Opened() covers both rounds.
        ui.Clear();
        exporter.throwText = throws ? std::optional<std::string>("Cannot create Export File") : std::nullopt;
        for (const CommandRow& command : Commands) {
            // An exception from the exporter is caught by the command and still gives 0.
            EXPECT_EQ(command.Run(document, record, exporter), 0);
            EXPECT_EQ(exporter.rootNameDuringRun, "[Backup 2]data");
            EXPECT_EQ(document.Root()->GetName(), "data");
        }
    }
    // The exceptions were shown as boxes under each export's caption, and nothing was opened for them.
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i].caption, Commands[i].ResultCaption);
        EXPECT_EQ(boxes[i].text, "Cannot create Export File");
    }
    EXPECT_EQ(Opened().size(), 3u); // only the three successful runs
}

TEST_F(FrameTest, XmlExportNeedsBrowserSix)
{
    // The part before the first dot is 5, which is below the required 6.
    std::ofstream(temp.File("Registry.txt"))
        << "[" << platform::registry::BrowserVersionKey << "]\nVersion=5.50.4807.2300\n";
    // The version is checked before the dialog, so the command returns 1 and nothing has been
    // asked.
    EXPECT_EQ(RunXmlExport(document, record, exporter), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Export To XML");
    // A match at position 0 means that the text starts this way. The path of the registry file
    // that follows differs from run to run and is left out.
    EXPECT_EQ(Boxes()[0].text.rfind("To Export to XML Quiddex reads the browser version from its registry file ", 0),
              0u);
    EXPECT_NE(
        Boxes()[0].text.find("and it is 5.50.4807.2300 there, lower than 6.0. Nothing needs to be installed: your "
                             "web browser opens the page."),
        std::string::npos);
    EXPECT_EQ(Boxes()[0].text.find("Internet Explrer"), std::string::npos);
    EXPECT_FALSE(anchor->XmlExport.BrowserIsVersion6);
    EXPECT_TRUE(options.asked.empty());
    // The other exports don't ask.
    EXPECT_EQ(RunAccessExport(document, record, exporter), 0);
}

TEST(BrowserVersion, MajorVersionBeforeTheFirstDot)
{
    // The major version is the number before the first dot. Without a dot there is none, so "6"
    // gives 0 while "6.0.2800.1106" gives 6. Text that is not a number, or a number too large for
    // int32_t such as 99999999999, also gives 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"6.0.2800.1106", 6}, {"5.50.4807.2300", 5}, {"6", 0}, {"", 0}, {"11.0", 11}, {"x.1", 0}, {"99999999999.0", 0},
    };
    for (const auto& [text, major] : cases)
        EXPECT_EQ(MajorVersionOf(text), major) << text;
    // This test has no fixture, so it must reset the global path itself at the end.
    platform::registry::SetRegistryFilePath("/nonexistent/Registry.txt");
    EXPECT_EQ(GetIEVersion(), 6); // the registry layer's default "6.0"
    platform::registry::SetRegistryFilePath("");
}
