// The module procedures run directly on this thread's state: the edge cases of the field tables,
// the data table, the conversions and the save.
#include "SampleExport.h"

#include "merrowbind/xml/ExportDataTable.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FieldTables.h"
#include "merrowbind/xml/RunTimeError.h"
#include "merrowbind/xml/ViewGeneration.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/xml/XmlError.h"

#include <filesystem>

using namespace xmltest;
using namespace merrowbind::xml;

namespace {

// Each test starts and ends with a reset of the state the procedures share, so paths, tables or a
// loaded document left by one test cannot decide the outcome of the next.
class ProceduresTest : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }

    // The state as the class leaves it for an export of this test's files.
    ExportToXMLState& ExportState(const std::string& xml)
    {
        // The reference goes to the shared state itself, not to a copy, so a test sees through it
        // what the procedures write and may change single settings between two calls.
        ExportToXMLState& s = State();
        s.FilePropOrgMaster = temp_.File("ExportFieldList.txt");
        s.FilePropWholeMaster = MasterPath();
        s.ExportDataFilePath = temp_.File("Export.txt");
        s.ExportParameterFileName = temp_.File("ExportParameters.txt");
        s.XMLDataFileName = xml;
        s.AppOvrUpd = "OVERWRITE";
        s.ShowWithFile = 1;
        s.WithFieldAttributes = 1;
        return s;
    }
    // Copies a list up to and including UpperBound, which is the index of the last entry and not a
    // count. The spare entry at the end is therefore part of what the tests compare.
    std::vector<std::string> Entries(const SpareList& list)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i <= list.UpperBound(); ++i)
            out.push_back(list[i]);
        return out;
    }

    testsupport::TempFolder temp_;
    BoxRecorder boxes_;
};

} // namespace

TEST_F(ProceduresTest, FieldListKeysCustomNumberingAndTheMergedList)
{
    // The input mixes line ends of two bytes, a line of blanks that yields no field, and a custom
    // field between regular ones. The text "ignored" stands as the display name of FILE_NAME to
    // show that the print name does not come from this column.
    WriteAll(temp_.File("ExportFieldList.txt"),
             "\"INSPECTION_ID\"\t\"Inspection Id\"\t\"9\"\t\"0010\"\r\n\"FILE_NAME\"\t\"ignored\"\t\"9\"\t\"0035\"\r\n"
             "\"cust_prop_a b#c\"\t\"A B\"\t\"1\"\t\"0004\"\r\n   \r\n\"WM/Genre\"\t\"Genre\"\t\"9\"\t\"0020\"\r\n");
    ExportToXMLState& s = ExportState(temp_.File("x.xml"));
    ASSERT_EQ(fnExportFieldName(), 0);
    EXPECT_EQ(Entries(s.FieldKeys), (std::vector<std::string>{"INSPECTION_ID", "FILE_NAME", "WM_Genre", ""}));
    // The print name keeps the slash of WM/Genre, while the key and the XML name carry an
    // underscore in its place.
    EXPECT_EQ(Entries(s.FieldPrintNames), (std::vector<std::string>{"Inspection Id", "File Name", "WM/Genre", ""}));
    EXPECT_EQ(s.FieldXmlNames[2], "WM_Genre");
    // The blank and the "#" of the custom key become underscores and the type code "1" is
    // appended: "cust_prop_a b#c" gives "cust_prop_a_b_c1". The XML name is numbered from 1
    // although the entry sits at index 0.
    EXPECT_EQ(Entries(s.CustomKeys), (std::vector<std::string>{"cust_prop_a_b_c1", ""}));
    EXPECT_EQ(s.CustomXmlNames[0], "C_P_1");
    EXPECT_EQ(s.HasCustomFields, 1);
    // In field-list order, then a copy of the last regular field as the spare entry.
    EXPECT_EQ(Entries(s.ListXmlNames), (std::vector<std::string>{"Ins_ID", "F_Nm", "C_P_1", "WM_Genre", "WM_Genre"}));
    // Called with 1, the merge ends at index 3, the last of the four fields, so here the list has
    // no spare entry.
    ASSERT_EQ(fnFillFieldListWithCustom(1), 0);
    EXPECT_EQ(s.ListKeys.UpperBound(), 3);

    // This line has three columns and lacks the fourth, the width. The procedure reports that as a
    // status and in a box that names the procedure, not as an exception to the caller.
    WriteAll(temp_.File("ExportFieldList.txt"), "\"A\"\t\"a\"\t\"9\"\n");
    EXPECT_EQ(fnExportFieldName(), ErrSubscriptOutOfRange);
    EXPECT_TRUE(boxes_.Showed("Subscript out of range(fnExportFieldName)"));
}

TEST_F(ProceduresTest, ParametersLine)
{
    ExportToXMLState& s = ExportState(temp_.File("x.xml"));
    // The extensions start at the ninth column. A blank one stands for "*.*", several are joined
    // with commas, and a line that stops after eight columns is an error. An empty file has its
    // own error, and a second line is not read.
    const struct {
        std::string line;
        int32_t status;
        std::string extensions;
    } cases[] = {
        {"\"1\"\t\"d\"\t\"t\"\t\"f\"\t\"m\"\t\"2\"\t\"3\"\t\"1\"\t\" \"\n\"ignored\"", 0, "*.*"},
        {"\"1\"\t\"d\"\t\"t\"\t\"f\"\t\"m\"\t\"2\"\t\"3\"\t\"1\"\t\"*.a\"\t\"*.b\"\t\"*.c\"", 0, "*.a,*.b,*.c"},
        {"\"1\"\t\"d\"\t\"t\"\t\"f\"\t\"m\"\t\"2\"\t\"3\"\t\"1\"", ErrSubscriptOutOfRange, ""},
        {"", ErrInputPastEndOfFile, ""},
    };
    for (const auto& c : cases) {
        WriteAll(s.ExportParameterFileName, c.line);
        EXPECT_EQ(fnExportParameterName(), c.status) << c.line;
        if (c.status == 0) {
            // Index 8 holds all extensions in one value, however many columns the line had after
            // the eighth.
            EXPECT_EQ(s.ParameterValues[8], c.extensions);
        }
    }
    EXPECT_EQ(s.ParameterNames[5], "NoofFoldersInspected");
}

TEST_F(ProceduresTest, DataTableKeepsRowsByTheShowFilesFlag)
{
    // Write puts the inspection id and the index tag before a node's values, so values[n] is found
    // in table column n + 2: values[2] in column 4, values[3] in column 5.
    ExportInput input = SampleExport();
    input.nodes[0].values[2] = " padded ";
    input.nodes[1].values[1] = " P-1 "; // column 4 keeps the blanks inside its quotes
    input.nodes[2].values[3] = xmltest::MailBodyStart + "one line" + xmltest::MailBodyEnd;
    // Cells that are no plain piece of the file: quotes, the typographic apostrophe, a body over
    // three lines.
    input.nodes[3].values[0] = "it\xE2\x80\x99s \"q\"";
    // The value is two quote characters, which Write turns into six: each one doubled, plus the
    // enclosing pair. Reading has to give back exactly two.
    input.nodes[3].values[1] = "\"\"";
    // The table drops the markers, joins the body lines with a bare line feed and removes the
    // blanks that lead the second line. The quotes around the 2 stay.
    input.nodes[4].values[3] = xmltest::MailBodyStart + "one\r\n  two \"2\"\r\nthree" + xmltest::MailBodyEnd;
    input.Write(temp_.Path());
    ExportToXMLState& s = ExportState(temp_.File("x.xml"));
    ASSERT_EQ(fnExportFieldName(), 0);
    ASSERT_EQ(fnExportParameterName(), 0);
    RootRow root;
    ASSERT_EQ(fnPrepareFlex(root), 0);
    // With the flag at 1 all six nodes are kept. The table itself has one row more, so
    // DataRowCount is the number of real rows and size() is not.
    EXPECT_EQ(s.DataRowCount, 6);
    EXPECT_EQ(static_cast<int32_t>(s.DataTable.size()), 7) << "one empty row at the end";
    EXPECT_EQ(s.DataTable[0][4], " padded ");
    EXPECT_EQ(s.DataTable[1][3], "P-1") << "other columns are trimmed";
    EXPECT_EQ(s.DataTable[2][5], "one line");
    EXPECT_EQ(s.DataTable[2][static_cast<std::size_t>(s.FileTypeColumn)], "DOC");
    EXPECT_EQ(s.DataTable[3][2], "it's \"q\"");
    EXPECT_EQ(s.DataTable[3][3], "\"\"");
    EXPECT_EQ(s.DataTable[4][5], "one\ntwo \"2\"\nthree");
    EXPECT_EQ(s.DataTable[4][static_cast<std::size_t>(s.FileTypeColumn)], "TXT") << "the row goes on after the body";
    EXPECT_EQ(s.DataTable[6][0], "");
    EXPECT_EQ(s.FileTypeColumn, 6);
    EXPECT_EQ(s.DataLastColumn, 10);
    EXPECT_EQ(root[1], "0") << "the root row is read by the quoting rule";

    // The folder rows alone, from a file whose bodies are one line each.
    input.nodes[4].values[3] = " ";
    input.Write(temp_.Path());
    ASSERT_EQ(fnExportFieldName(), 0);
    // Nodes 0, 1 and 3 have the type FLD, hence three rows. Row 1 is still node 1, because the
    // kept rows stay in file order.
    s.ShowWithFile = 0;
    ASSERT_EQ(fnPrepareFlex(root), 0);
    EXPECT_EQ(s.DataRowCount, 3);
    EXPECT_EQ(s.DataTable[1][static_cast<std::size_t>(s.TreePathColumn)], "my proj/a & b");
}

// The table's cells stay readable when another process shortens the data file after the read: a
// table that mapped the file would end the process on the first cell read.
TEST_F(ProceduresTest, DataTableOutlivesItsFileBeingShortened)
{
    SampleExport().Write(temp_.Path());
    ExportToXMLState& s = ExportState(temp_.File("x.xml"));
    ASSERT_EQ(fnExportFieldName(), 0);
    ASSERT_EQ(fnExportParameterName(), 0);
    RootRow root;
    ASSERT_EQ(fnPrepareFlex(root), 0);
    // Both values are copied into strings of their own before the file is cut, so the later checks
    // compare the table with independent memory and not with itself.
    const std::string text(s.DataTable.Text());
    const std::string path(s.DataTable[1][static_cast<std::size_t>(s.TreePathColumn)]);
    // An empty path would let the last comparison pass without proving anything.
    ASSERT_FALSE(path.empty());
    std::filesystem::resize_file(s.ExportDataFilePath, 0);
    EXPECT_EQ(s.DataTable.Text(), text);
    EXPECT_EQ(s.DataTable[1][static_cast<std::size_t>(s.TreePathColumn)], path);
}

TEST_F(ProceduresTest, AFailedSaveLeavesTheOldDocumentWhole)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("saved.xml");
    WriteAll(xml, "<old/>");
    ExportState(xml);
    // The call returns the writer that was in place. It has to be put back before the second
    // export, which needs a working save, and because the replacement is not tied to this test's
    // lifetime.
    const auto old = platform::xml::ReplaceSaveWriter(
        [](const std::string&, std::string_view) { throw platform::xml::XmlError("No space left on device"); });
    // A non-fatal check is used so that a failure here still reaches the line that restores the
    // writer.
    EXPECT_NE(fnExportToXML(), 0);
    platform::xml::ReplaceSaveWriter(old);
    EXPECT_EQ(ReadAll(xml), "<old/>");
    EXPECT_TRUE(boxes_.Showed("No space left on device(fnExportToXML)"));
    EXPECT_EQ(fnExportToXML(), 0);
    EXPECT_NE(ReadAll(xml), "<old/>");
}

TEST_F(ProceduresTest, LastIdSkipsBadNumbers)
{
    ExportToXMLState& s = State();
    s.XmlDocument = std::make_unique<platform::xml::XmlDocument>();
    // The ids are 3, 7, "x", none and 5. The result is the highest, 7, and not the last one read;
    // it comes from an element spelled in lower case, so the name is matched without regard to
    // case.
    ASSERT_TRUE(s.XmlDocument->LoadXml("<R><Inspection UnkID=\"3\"/><inspection UnkID=\"7\"/><Inspection "
                                       "UnkID=\"x\"/><Inspection/><Inspection UnkID=\"5\"/></R>"));
    fnGetLastID();
    EXPECT_EQ(s.LastUnkID, 7);
    // Two boxes match the two elements without a usable number; neither stops the scan.
    EXPECT_EQ(boxes_.Boxes().size(), 2u);
    // A document without inspections must set the id back to 0, or the 7 of the previous document
    // would carry over.
    ASSERT_TRUE(s.XmlDocument->LoadXml("<R><Fields_XML/></R>"));
    EXPECT_EQ(fnGetLastID(), 0);
    EXPECT_EQ(s.LastUnkID, 0);
}

TEST_F(ProceduresTest, ConversionsOfTheRunTime)
{
    // FlagToByte is lenient: empty or non-numeric text is 0, trailing text is ignored and the sign
    // is dropped. Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Only a number
    // beyond a byte, such as 300, throws.
    EXPECT_EQ(FlagToByte(""), 0);
    EXPECT_EQ(FlagToByte(" 1 "), 1);
    EXPECT_EQ(FlagToByte("2.5"), 2);
    EXPECT_EQ(FlagToByte("3.5x"), 4);
    EXPECT_EQ(FlagToByte("-7"), 7);
    EXPECT_EQ(FlagToByte("abc"), 0);
    EXPECT_THROW(FlagToByte("300"), RunTimeError);
    // TextToLong is strict where FlagToByte is not: empty text, trailing letters and a hex prefix
    // throw. Surrounding blanks are accepted.
    EXPECT_EQ(TextToLong(" 6 "), 6);
    EXPECT_EQ(TextToLong("5.5"), 6);
    for (const char* bad : {"", "6a", "abc", "0x6"})
        EXPECT_THROW(TextToLong(bad), RunTimeError) << bad;
    EXPECT_EQ(LeadingNumber("0000000042x"), 42);
    EXPECT_EQ(LeadingNumber("x1"), 0);

    // The input is a hex number with red in its lowest byte, so the byte pairs are swapped for the
    // "#" form: "ff" is padded to 0000ff and becomes #FF0000. Seven digits leave just the "#".
    const std::pair<std::string, std::string> colours[] = {
        {"", ""},           {"ff", "#FF0000"}, {"ff0000", "#0000FF"},
        {" 0 ", "#000000"}, {"1234567", "#"},  {"80ff00", "#00FF80"}};
    for (auto [in, out] : colours)
        EXPECT_EQ(fnBuildColor(in), out) << in;
    // Text that is no hex number returns "13" without a "#", and does not throw.
    std::string bad = "zz";
    EXPECT_EQ(fnBuildColor(bad), "13");
    // The ending is cut off only when it is ".xml" in lower case; "A.XML" keeps it in the folder
    // name. Of the stylesheet path only the file name is used.
    EXPECT_EQ(StylesheetHref("/out/My Export.xml", "V.xsl"), "My Export_FILES/V.xsl");
    EXPECT_EQ(StylesheetHref("/out/A.XML", "/x/V.xsl"), "A.XML_FILES/V.xsl");
}

// The append takes the document the check read, and reads it again when it changed in between.
TEST_F(ProceduresTest, AnAppendGoesOntoTheDocumentAsItIsWhenWritten)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("target.xml");
    const std::string checked = "<R><Inspection ExportView=\"1\" InsType=\"File System\" UnkID=\"1\"/></R>";
    const std::string changed = "<R><Inspection ExportView=\"1\" InsType=\"File System\" UnkID=\"1\"/>"
                                "<Inspection ExportView=\"1\" InsType=\"File System\" UnkID=\"7\"/></R>";
    for (const bool changes : {false, true}) {
        WriteAll(xml, checked);
        ExportToXMLState& s = ExportState(xml);
        s.AppOvrUpd = "APPEND";
        s.InsType = "File System";
        ASSERT_EQ(fnValidXMLForExport(), 0);
        // The write falls between the check and the export, so a document kept from the check
        // would be out of date by now.
        if (changes)
            WriteAll(xml, changed);
        ASSERT_EQ(fnExportToXML(), 0) << changes;
        const std::string written = ReadAll(xml);
        // The last four characters are the closing "</R>". New content goes in before it, so
        // everything up to there must reappear unchanged at the start of the written file.
        EXPECT_EQ(written.starts_with(changes ? changed.substr(0, changed.size() - 4)
                                              : checked.substr(0, checked.size() - 4)),
                  true)
            << written.substr(0, 300);
        // The new id is one above the highest in the file on disk: 2 after 1, but 8 after the
        // added 7. Reusing the checked document would give 2 in both rounds.
        EXPECT_NE(written.find(changes ? "UnkID=\"8\"" : "UnkID=\"2\""), std::string::npos) << changes;
        ResetState();
    }
}

TEST_F(ProceduresTest, ValidatorsOfTheAppendCheck)
{
    ExportToXMLState& s = State();
    s.XMLDataFileName = temp_.File("target.xml");
    s.InsType = "File System";
    // The mode is recognised in lower case too, and the unreadable file shows that overwriting
    // does not look at the old content.
    s.AppOvrUpd = "overwrite";
    WriteAll(s.XMLDataFileName, "not xml");
    EXPECT_EQ(fnValidXMLForExport(), 0) << "overwriting checks nothing";
    s.AppOvrUpd = "APPEND";
    // The cases go from unreadable text to a document that passes. A missing ExportView is a type
    // mismatch, unlike the value 0, and InsType is compared without regard to case or surrounding
    // blanks.
    const struct {
        std::string document;
        int32_t result;
        std::string message;
    } cases[] = {
        {"not xml", 1, "Error in XML File !"},
        {"<R/>", 1, "This is not a Valid XML file ! "},
        {"<R><Fields_XML/></R>", 1, "This XML file is not an Export File ! "},
        {"<R><Inspection ExportView=\"0\" InsType=\"File System\"/></R>", 1, "This XML file is not an Export File ! "},
        {"<R><Inspection ExportView=\"1\" InsType=\"Outlook Folder\"/></R>", 1,
         "You can not mearge the File System and Outlook Inspection ! "},
        {"<R><Inspection InsType=\"File System\"/></R>", ErrTypeMismatch, "Type mismatch"},
        {"<R><Inspection ExportView=\"1\" InsType=\" file system \"/><Inspection ExportView=\"1\" InsType=\"FILE "
         "SYSTEM\"/></R>",
         0, ""},
    };
    for (const auto& c : cases) {
        WriteAll(s.XMLDataFileName, c.document);
        // Cleared for each case, so that a message from the case before cannot be taken for this
        // one's.
        s.ErrorMessage.clear();
        EXPECT_EQ(fnValidXMLForExport(), c.result) << c.document;
        EXPECT_EQ(s.ErrorMessage, c.message) << c.document;
    }
    // Appending to a file that does not exist is allowed.
    s.XMLDataFileName = temp_.File("absent.xml");
    EXPECT_EQ(fnValidXMLForExport(), 0);

    s.XmlDocument = std::make_unique<platform::xml::XmlDocument>();
    // One folder twice is refused; folders that tell apart by case or a blank are not one.
    ASSERT_TRUE(s.XmlDocument->LoadXml("<R><Inspection Folder=\"/data\"/><Inspection Folder=\"/data\"/></R>"));
    EXPECT_EQ(fnValidXMLForFolderCreation(), 1);
    ASSERT_TRUE(s.XmlDocument->LoadXml(
        "<R><Inspection Folder=\"/data\"/><Inspection Folder=\"/DATA\"/><Inspection Folder=\"/data \"/></R>"));
    EXPECT_EQ(fnValidXMLForFolderCreation(), 0);
    // Inspections without a Folder attribute do not count as duplicates of each other.
    ASSERT_TRUE(s.XmlDocument->LoadXml("<R><Inspection/><Inspection/><Inspection Folder=\"/a\" InsType=\"x\"/></R>"));
    EXPECT_EQ(fnValidXMLForFolderCreation(), 0);
    EXPECT_EQ(s.OutInspectionType, "OL");
}
