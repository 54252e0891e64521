// The XML export's run: the text files, the 32 puts in their order and the library's document,
// on the small result of the export tests.
#include "export/ExportAnchor.h"
#include "export/frame/ExportCommandFrame.h"
#include "RecordingXmlClass.h"
#include "export/xml/XmlExportPuts.h"
#include "export/xml/XmlDataExporter.h"
#include "export/xml/XmlExporter.h"
#include "shared/automation/XmlLibrary.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchObject.h"
#include "platform/registry/RegistryFile.h"
#include "platform/text/Utf.h"
#include "support/RunTool.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace platform::com;
using namespace exporttest;

namespace {

// Runs the XML export on a small result and checks both ends of it: the values put into the
// library's class, noted by RecordingClass, and the document the real library writes, judged by
// xmllint, Python and cmp. SetUp points the registry at a file in the temp folder, so a run binds
// to whatever a test registers there or as a built-in class, and a test that registers nothing
// meets the binding failure. Tests change the anchor's settings first and then hand the document
// and those settings to an exporter. Failures are read back from the boxes the user interface
// recorded.
class XmlExportTest : public ExportAnchorTest {
protected:
    // The registry path is set before COM starts, so that a class lookup in these tests reads the
    // temp file and not a registry outside the test. The field master is copied because the run
    // works from the export folder under temp.
    void SetUp() override
    {
        ExportAnchorTest::SetUp();
        BuildResult();
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   ExportFile("ExportFieldMaster_XML.txt"));
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        // A failed assertion leaves SetUp here, before the export settings below are filled in.
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        anchor->XmlExport.XmlFile = temp.File("Work/Qdx export.xml");
        anchor->XmlExport.BrowserIsVersion6 = true;
        anchor->InspectionKind = InspectionKinds::FileSystem;
    }
    using ShownBox = testsupport::ShownText;
    // Picks the shown texts of kind "box" and expects one. With none it returns an empty ShownBox,
    // so the caller's comparisons fail with a message instead of front() reading an empty vector.
    ShownBox OnlyBox() const
    {
        std::vector<ShownBox> boxes;
        for (const ShownBox& shown : ui.Shown())
            if (shown.kind == "box")
                boxes.push_back(shown);
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? ShownBox{} : boxes.front();
    }
    // Runs the registration tool in a process of its own, on the same registry file that SetUp
    // chose, so the exporter in this process finds the library there. The assertion inside ends
    // only this helper, not the test that called it.
    void RegisterLibrary() const
    {
        const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
            + QDX_MERROWBIND + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::vector<std::string> BoxTexts() const { return ui.TextsOf("box"); }
    // Undoes SetUp in reverse: COM ends while the temp registry is still the one in force, and the
    // base fixture goes last.
    void TearDown() override
    {
        CoUninitialize();
        platform::registry::SetRegistryFilePath("");
        ExportAnchorTest::TearDown();
    }
};

} // namespace

// Two runs against the recording class. The first returns 0 and has its puts checked by order and
// by value; the second returns 1 for an Outlook result and must count as a failed run.
TEST_F(XmlExportTest, PutsTheThirtyTwoValuesInOrderAndJudgesTheResult)
{
    // The records are static members and outlive their object, so puts left by an earlier run
    // would be counted with this one's.
    RecordingClass::puts.clear();
    RecordingClass::result = 0;
    // The registration object is kept for the whole test because both runs below must find the
    // recording class.
    const BuiltInClassRegistration registration =
        RegisterBuiltInClass({XmlLibraryClsid, "Merrowbind.clsExportToXML", "stand-in", &CreateRecording});
    anchor->XmlExport.ShowFolderCount = true;
    anchor->AccessExport.AccessRight = 1;
    anchor->XmlExport.LocationOption = 2;
    anchor->XmlExport.XmlFont.PointSize = 105;
    anchor->XmlExport.XmlFont.Colour = 0x0000FF;
    anchor->XmlExport.XmlHeaderColourA.Colour = 0xFF0000;
    anchor->XmlExport.XmlHeaderColourB.Colour = 0;
    anchor->XmlExport.XmlHyperlink = 1;
    {
        // The exporter lives in its own block, so the first run is over before its records are
        // read.
        XmlExporter exporter(document, TheExportSettings());
        EXPECT_TRUE(exporter.Run(nullptr, "help"));
        EXPECT_EQ(exporter.LibraryResult(), 0);
    }
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    // The vector keeps order and repeats, while the map keeps the last value of a name. A name put
    // twice would be hidden in the map but makes the vector one longer.
    for (const auto& [name, value] : RecordingClass::puts) {
        names.push_back(name);
        values[name] = value;
    }
    // Comparing whole vectors makes a missing, added, repeated or swapped put fail, not just a
    // wrong name.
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
                                        "pub_str_IEVersion",
                                        "pub_str_AppOvrUpd",
                                        "pub_str_FileLocationShow",
                                        "pub_str_TableView",
                                        "pub_str_FontStyle",
                                        "pub_str_FontSize",
                                        "pub_str_ForeColor",
                                        "pub_str_BackColorBody",
                                        "pub_str_BackColorHeader",
                                        "pub_str_ShowHyperlink",
                                        "pub_str_RHlink",
                                        "pub_str_ShowFileType",
                                        "pub_str_ErrorMessage"}));
    EXPECT_EQ(values["pub_str_XSLTFileName"], "QuiddexXSLT_Export.xsl");
    // ShowFolderCount was set to true above, and a true switch is put as "1".
    EXPECT_EQ(values["pub_str_ShowFolderCount"], "1");
    EXPECT_EQ(values["pub_str_ShowFileCount"], "1");
    EXPECT_EQ(values["pub_str_IEVersion"], "6");
    // The value follows the AccessRight of 1 set above, a setting held under AccessExport though
    // this is the XML export.
    EXPECT_EQ(values["pub_str_AppOvrUpd"], "APPEND");
    EXPECT_EQ(values["pub_str_FileLocationShow"], "0");
    // The point size of 105 is put as "10": 105 divided by ten in whole numbers, with the rest
    // dropped.
    EXPECT_EQ(values["pub_str_FontSize"], "10");
    EXPECT_EQ(values["pub_str_ForeColor"], "ff");
    // Header colour A (0xFF0000) goes to the header and colour B (0) to the body. Giving the two
    // different values makes a mix-up between them show.
    EXPECT_EQ(values["pub_str_BackColorHeader"], "ff0000");
    EXPECT_EQ(values["pub_str_BackColorBody"], "0");
    // The two link puts move against each other. XmlHyperlink 1 gives "0" and "1" here, and the
    // Outlook run below expects the opposite pair, "1" and "0", from the same setting.
    EXPECT_EQ(values["pub_str_ShowHyperlink"], "0");
    EXPECT_EQ(values["pub_str_RHlink"], "1");
    // The put must name the very file the run wrote, which the next check then finds still on disk
    // after the run.
    EXPECT_EQ(values["pub_str_FilePropOrgMaster"], ExportFile("ExportFieldList.txt"));
    EXPECT_TRUE(std::filesystem::exists(ExportFile("ExportFieldList.txt")));
    EXPECT_TRUE(std::filesystem::exists(ExportFile("ExportParameters.txt")));

    // An Outlook result gets no links whatever the dialog held; a refusal is a failure.
    document.InspectionKind = InspectionKinds::Outlook;
    // Without this the 32 puts of the first run would stay in front, and the loop below would
    // compare the file system's link values with those expected for Outlook.
    RecordingClass::puts.clear();
    // The recording class hands this back from its method. Any library result the exporter should
    // take as success is 0, so 1 plays the refusal.
    RecordingClass::result = 1;
    XmlExporter exporter(document, TheExportSettings());
    EXPECT_FALSE(exporter.Run(nullptr, "help"));
    EXPECT_EQ(exporter.LibraryResult(), 1);
    for (const auto& [name, value] : RecordingClass::puts) {
        if (name == "pub_str_ShowHyperlink") {
            EXPECT_EQ(value, "1");
        }
        if (name == "pub_str_RHlink") {
            EXPECT_EQ(value, "0");
        }
    }
}

// Uses the real library, so this covers what the recording class cannot: that the puts and the
// text files together give a document of the right form.
TEST_F(XmlExportTest, TheLibraryWritesADocumentXmllintAccepts)
{
    const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
        + QDX_MERROWBIND + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // With files switched on, the document has entries for files and not for folders alone, which
    // the search for report.doc at the end relies on.
    anchor->XmlExport.ShowFilesInXml = true;
    XmlExporter exporter(document, TheExportSettings());
    ASSERT_TRUE(exporter.Run(nullptr, "help")) << (ui.Shown().empty() ? "" : ui.Shown().back().text);
    const std::string xml = *anchor->XmlExport.XmlFile;
    // xmllint gives exit status 0 only when the document is well formed and fits the schema;
    // --nonet keeps it from fetching anything over the network.
    const std::string lint =
        "xmllint --noout --nonet --schema '" + std::string(QDX_FIXTURES_DIR) + "/xml/QuiddexFolders.xsd' '" + xml + "'";
    EXPECT_EQ(std::system(lint.c_str()), 0);
    std::ifstream in(xml);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The schema judges form, so one known file name is looked up to show that the result's own
    // data arrived.
    EXPECT_NE(text.find("Name=\"report.doc\""), std::string::npos);
}

// The data file doubles a quote inside a cell; the document must hold the values as they were.
TEST_F(XmlExportTest, QuotesAndCommasInValuesReachTheDocumentUnchanged)
{
    const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
        + QDX_MERROWBIND + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The file type stands between the two columns whose values hold quotes, so a quote that ended
    // its cell early would shift the values after it.
    Select({FILE_NAME, FILE_TYPE, customId});
    anchor->XmlExport.ShowFilesInXml = true;
    XmlExporter exporter(document, TheExportSettings());
    ASSERT_TRUE(exporter.Run(nullptr, "help")) << (ui.Shown().empty() ? "" : ui.Shown().back().text);
    // Prints one line for each File element, joining with a bar the attribute values that hold a
    // double quote; an element without one gives an empty line. The script writes the quote as
    // chr(34) because it stands inside a double-quoted shell argument itself.
    const testsupport::ToolResult read =
        testsupport::RunTool("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                             "for e in E.parse(sys.argv[1]).iter('File'):\n"
                             "    print('|'.join(v for v in e.attrib.values() if chr(34) in v))\" "
                             + testsupport::ShellQuote(*anchor->XmlExport.XmlFile));
    ASSERT_EQ(read.exitCode, 0);
    // The literal is split after \x9C because the "be" of "ber" are hexadecimal digits too and
    // would be taken into the escape. An XML parser turns a raw tab in an attribute into a blank,
    // so finding a tab here means the document wrote it as a character reference.
    EXPECT_NE(read.output.find("say \"hi\"\tand more \xC3\x9C"
                               "ber.txt"),
              std::string::npos)
        << read.output;
    // The line breaks on both sides pin the whole line: this value has its quotes and its comma,
    // with nothing before or after it.
    EXPECT_NE(read.output.find("\nv\"2\", final\n"), std::string::npos) << read.output;
}

// No test step registers the library, so the lookup in the temp registry fails. The help text
// given to Run must close the box after a blank line.
TEST_F(XmlExportTest, AnUnregisteredLibraryGivesTheBindingBox)
{
    XmlExporter exporter(document, TheExportSettings());
    EXPECT_FALSE(exporter.Run(nullptr, "Please report this message to help@example."));
    EXPECT_FALSE(exporter.LibraryResult());
    const ShownBox box = OnlyBox();
    EXPECT_EQ(box.caption, "Export to XML");
    EXPECT_EQ(box.text,
              "Cannot complete the operation as libmerrowbind.so is not registered in the system.\n\n"
              "Please install Quiddex properly.\n\nPlease report this message to help@example.");
    EXPECT_FALSE(std::filesystem::exists(ExportFile("ExportFieldList.txt"))) << "nothing is written before binding";
}

// The digits are lower case and carry no leading zeros: 0x0000FF becomes "ff", not "0000ff", and
// black is a single "0".
TEST(XmlExportPuts, ColoursAreLowerCaseHexadecimal)
{
    EXPECT_EQ(ColourPutText(0x0000FF), "ff");
    EXPECT_EQ(ColourPutText(0xFF0000), "ff0000");
    EXPECT_EQ(ColourPutText(0), "0");
}

// A document that cannot be written is one true box of the library, which names the file and the
// system's reason, and a failed run: on a full disk the earlier document stays byte for byte, and
// into a missing folder no reload of the absent file and no overflow of the status follow it.
TEST_F(XmlExportTest, AFailedSaveIsOneTrueBoxAndNeverASuccess)
{
    RegisterLibrary();
    // A separate file system of 262144 bytes can be filled up without touching the space that temp
    // lives on.
    QDX_SMALL_FILE_SYSTEM(disk, 256 * 1024);
    anchor->XmlExport.XmlFile = disk.File("Qdx.xml");
    {
        // A good run first, so that there is an earlier document for the failed save to leave
        // alone.
        XmlExporter exporter(document, TheExportSettings());
        ASSERT_TRUE(exporter.Run(nullptr, "help"));
    }
    // The copy to compare with goes to temp, since the small disk is about to have no room left.
    const std::string good = temp.File("good.xml");
    std::filesystem::copy_file(*anchor->XmlExport.XmlFile, good);
    disk.LeaveRoom(0);
    struct Case {
        std::string file, reason;
    };
    // The first case has its folder but no space, the second has space but no folder; the box must
    // give the system's own reason for each.
    for (const Case& c : {Case{disk.File("Qdx.xml"), "No space left on device"},
                          Case{temp.File("missing/Qdx.xml"), "No such file or directory"}}) {
        anchor->XmlExport.XmlFile = c.file;
        // Drops the boxes of the case before, so the count of one below belongs to this case.
        ui.Clear();
        ExportOptionsState options;
        // This class reports an ExportOutcome. FailureShown tells the caller that the user has
        // already seen the reason, so no second box is due.
        XmlDataExporter exporter;
        const ExportOutcome outcome =
            exporter.Run(ExportRun{document, options, TheUserInterface(), TheExportSettings()});
        EXPECT_FALSE(outcome.Succeeded) << c.file;
        EXPECT_TRUE(outcome.FailureShown) << c.file;
        const std::vector<std::string> boxes = BoxTexts();
        // This one is fatal because boxes[0] is read next and must exist.
        ASSERT_EQ(boxes.size(), 1u) << c.file << ": " << (boxes.empty() ? "" : boxes.back());
        EXPECT_NE(boxes[0].find("The file '" + c.file + "' could not be written"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
    }
    // cmp exits with 0 only when both files hold the same bytes, so even a shortened or
    // half-written document would be noticed.
    EXPECT_EQ(testsupport::RunTool("cmp " + testsupport::ShellQuote(good) + " "
                                   + testsupport::ShellQuote(disk.File("Qdx.xml")) + " 2>&1")
                  .exitCode,
              0);
    // The failed run must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(temp.File("missing")));
}
