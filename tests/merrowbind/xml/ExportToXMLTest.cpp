// The XML data export through the library's class, driven by name as the program drives it.
#include "SampleExport.h"

#include "platform/xml/XmlDocument.h"

using namespace xmltest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// These tests write a sample export's input files into a temporary folder, run the export through
// a library object and read the resulting XML back, as a parsed document or as raw text. The small
// functions at the top find inspections, folders and files in the parsed tree. The fixture's
// Export makes a new object for every call, so consecutive calls meet in the file on disk, which
// is what the append tests rely on. The later tests cover damaged input, refused names and missing
// parameters, where the status, the error level and the message box must agree and an existing
// file must stay as it was.
std::vector<std::string> NamesOf(const XmlNode& element)
{
    std::vector<std::string> names;
    for (const auto& a : element.Attributes())
        names.push_back(a.name);
    return names;
}

// Only direct children of the document element are taken, which passes over the field lists that
// stand before the inspections.
std::vector<XmlNode> Inspections(const XmlDocument& doc)
{
    std::vector<XmlNode> found;
    for (const XmlNode& child : doc.DocumentElement().ChildNodes())
        if (child.NodeName() == "Inspection")
            found.push_back(child);
    return found;
}

// Looks one level down only and returns the first match. A missing child gives an empty node,
// which tests as false, so callers assert on the node before reading its attributes.
XmlNode ChildNamed(const XmlNode& parent, std::string_view element, std::string_view name)
{
    for (const XmlNode& child : parent.ChildNodes())
        if (child.NodeName() == element && child.GetAttribute("Name") == name)
            return child;
    return XmlNode();
}

// The inspection's first child is CustPropXML, so the root folder has to be searched for by
// element name.
XmlNode RootFolder(const XmlNode& inspection)
{
    for (const XmlNode& child : inspection.ChildNodes())
        if (child.NodeName() == "Folder")
            return child;
    return XmlNode();
}

class ExportToXMLTest : public LibraryTest {
protected:
    // The input files must already lie in the temporary folder. The defaults give an overwriting
    // export with files and absolute links.
    int16_t Export(const std::string& xml, std::string_view mode = "OVERWRITE", std::string_view withFiles = "1",
                   std::string_view relative = "0")
    {
        auto object = NewObject();
        PutDataExport(object.Get(), xml, mode, withFiles, relative);
        const int16_t result = Call(object.Get(), u"PrepareXmlDataExport");
        // The properties are copied into the fixture here because the object goes out of scope
        // when this function returns.
        message_ = Get(object.Get(), u"pub_str_ErrorMessage");
        launch_ = Get(object.Get(), u"pub_str_LaunchXmlHtml");
        return result;
    }
    std::string message_, launch_;
    // The recorded boxes are reached through a static function and pile up over several exports,
    // so tests that loop clear them first.
    BoxRecorder boxes_;
};

} // namespace

TEST_F(ExportToXMLTest, ANewDocumentHasTheFormatItsSchemaAndOrderSay)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("My Export.xml");
    // The text of the first box is printed on failure; the empty check keeps the index valid when
    // no box was shown.
    ASSERT_EQ(Export(xml), 0) << (boxes_.Boxes().empty() ? "" : boxes_.Boxes()[0].text);
    EXPECT_EQ(message_, "View is successfully prepared !");
    EXPECT_EQ(launch_, xml);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(SchemaErrors(xml), "");
    const std::string text = ReadAll(xml);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind("<?xml-stylesheet type=\"text/xsl\" href=\"My Export_FILES/QuiddexXSLT_Export.xsl\"?>", 0), 0u)
        << "no declaration, the view's stylesheet instruction first";

    XmlDocument doc;
    ASSERT_TRUE(doc.Load(xml));
    const auto inspections = Inspections(doc);
    ASSERT_EQ(inspections.size(), 1u);
    const XmlNode inspection = inspections[0];
    // Comparing whole vectors pins the order as well as the names: an attribute added to the
    // export has to be added here at the same place.
    EXPECT_EQ(NamesOf(inspection),
              (std::vector<std::string>{"ID",
                                        "Date",
                                        "Time",
                                        "Folder",
                                        "Mode",
                                        "NoofFoldersInspected",
                                        "NoofFilesInspected",
                                        "Tag",
                                        "FileExtensions",
                                        "TopLevel",
                                        "TableView",
                                        "FontStyle",
                                        "FontSize",
                                        "ForeColor",
                                        "BackColorBody",
                                        "BackColorHeader",
                                        "FileLocationShow",
                                        "ShowHyperlink",
                                        "ShowFolderName",
                                        "ShowInsType",
                                        "ShowInsDateTime",
                                        "ShowFolderCount",
                                        "ShowFileCount",
                                        "ShowCustomHeader",
                                        "InsType",
                                        "ShowFileType",
                                        "RHLinkType",
                                        "InsFolderLocation",
                                        "InsFolderLocation1",
                                        "InsFolderLocationPass",
                                        "InsFolderLocationPass1",
                                        "UnkID",
                                        "ExportView",
                                        "CustomProp"}));
    EXPECT_EQ(inspection.GetAttribute("ID"), "0000000042");
    EXPECT_EQ(inspection.GetAttribute("FileExtensions"), "*.doc,*.txt");
    EXPECT_EQ(inspection.GetAttribute("TopLevel"), "1");
    EXPECT_EQ(inspection.GetAttribute("ForeColor"), "#FF0000");
    EXPECT_EQ(inspection.GetAttribute("BackColorHeader"), "#0000FF");
    EXPECT_EQ(inspection.GetAttribute("BackColorBody"), "#E4F8D3");
    EXPECT_EQ(inspection.GetAttribute("InsFolderLocation"), "/data/my proj/");
    EXPECT_EQ(inspection.GetAttribute("InsFolderLocation1"), "my proj");
    // This stays empty for absolute links; with relative links it carries the base address.
    EXPECT_EQ(inspection.GetAttribute("InsFolderLocationPass"), "");
    EXPECT_EQ(inspection.GetAttribute("UnkID"), "1");
    EXPECT_EQ(inspection.GetAttribute("ExportView"), "1");
    EXPECT_EQ(inspection.GetAttribute("CustomProp"), "1");

    const XmlNode root = RootFolder(inspection);
    ASSERT_TRUE(root);
    // The custom column C_P_1 stands between two regular ones, F_Nm and F_Sz, which is what makes
    // the column check on the file below meaningful.
    EXPECT_EQ(NamesOf(root),
              (std::vector<std::string>{"Name", "FT", "level", "F_Nm", "C_P_1", "F_Sz", "Ml_Bd", "F_T_H", "F_L_H",
                                        "T_P_H", "O_T_H", "F_L_ORG", "Idx_Tag", "ED"}));
    EXPECT_EQ(root.GetAttribute("Name"), "my proj");
    EXPECT_EQ(root.GetAttribute("F_Sz"), "") << "the root writes an empty value empty";
    const XmlNode folder = ChildNamed(root, "Folder", "a & b");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder.GetAttribute("level"), "1");
    EXPECT_EQ(folder.GetAttribute("F_Sz"), " ") << "below the root an empty value is a blank";
    const XmlNode file = ChildNamed(folder, "File", "x<1>#.doc");
    ASSERT_TRUE(file);
    EXPECT_EQ(file.GetAttribute("level"), "2");
    EXPECT_EQ(file.GetAttribute("C_P_1"), "P-2") << "a custom column before a regular one keeps its own values";
    EXPECT_EQ(file.GetAttribute("F_Sz"), "1024");
    // A parser turns a raw line break inside an attribute into a blank, so the break survives only
    // if it is written as a character reference.
    EXPECT_EQ(file.GetAttribute("Ml_Bd"), "first line\nsecond \"line\"");
    // Each path component is encoded while the slashes stay. An unencoded # would cut the link off
    // as a fragment.
    EXPECT_EQ(file.GetAttribute("F_L_ORG"), "file:///data/my%20proj/a%20%26%20b/x%3C1%3E%23.doc");
    EXPECT_EQ(file.GetAttribute("Idx_Tag"), "2");
    EXPECT_TRUE(ChildNamed(ChildNamed(root, "Folder", "Grüße"), "File", "ü.txt"));
    // Folders first, then files, each in data-file order.
    const auto children = root.ChildNodes();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].GetAttribute("Name"), "a & b");
    EXPECT_EQ(children[1].GetAttribute("Name"), "Grüße");
    EXPECT_EQ(children[2].GetAttribute("Name"), "top.txt");

    const XmlNode custom = inspection.FirstChild();
    EXPECT_EQ(custom.NodeName(), "CustPropXML");
    // The field list leads from the property to the attribute that carries it: Project Code is
    // found under C_P_1, where the file above has P-2.
    EXPECT_EQ(custom.GetAttribute("CUST_PROP_Project_Code1"), "C_P_1");
}

TEST_F(ExportToXMLTest, AppendsGiveOneRootAndRunningNumbers)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("appended.xml");
    // The first append finds no file and has to create one; the second adds to it.
    ASSERT_EQ(Export(xml, "APPEND"), 0);
    ASSERT_EQ(Export(xml, "APPEND"), 0);
    EXPECT_EQ(SchemaErrors(xml), "");
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(xml));
    const auto top = doc.DocumentElement().ChildNodes();
    // Four children are the two field lists, written once, and one inspection per run.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].NodeName(), "Fields_XML");
    EXPECT_EQ(top[1].NodeName(), "Fields_Print");
    EXPECT_EQ(top[2].GetAttribute("UnkID"), "1");
    EXPECT_EQ(top[3].GetAttribute("UnkID"), "2");
    // The two lists share their attribute names: Fields_XML gives the short name used on the
    // nodes, Fields_Print the heading for people.
    EXPECT_EQ(top[0].GetAttribute("FILE_NAME"), "F_Nm");
    EXPECT_EQ(top[1].GetAttribute("FILE_NAME"), "File Name");

    // Overwriting starts again at 1.
    ASSERT_EQ(Export(xml, "overwrite"), 0);
    ASSERT_TRUE(doc.Load(xml));
    ASSERT_EQ(Inspections(doc).size(), 1u);
    EXPECT_EQ(Inspections(doc)[0].GetAttribute("UnkID"), "1");
}

// A document another program saved (a declaration, indentation, a byte-order mark, a comment after
// the root, another encoding): what it held stays as it was, and the new Inspection, the one a new
// document gets, follows the old ones with the next number.
TEST_F(ExportToXMLTest, AppendingKeepsTheOldDocumentsText)
{
    SampleExport().Write(temp_.Path());
    const std::string fresh = temp_.File("fresh.xml");
    ASSERT_EQ(Export(fresh), 0);
    const std::string freshText = ReadAll(fresh);
    // Cuts out everything from the first inspection up to the closing root tag, so the expected
    // text below is built from what a new document really contains.
    const size_t from = freshText.find("<Inspection"), to = freshText.rfind("</QuiddexFolders>");
    ASSERT_NE(from, std::string::npos);
    const std::string inspection = freshText.substr(from, to - from);
    // If this text were absent, the replacement of 1 by 2 further down would change nothing and
    // the comparison would expect the wrong number.
    ASSERT_NE(inspection.find(" UnkID=\"1\""), std::string::npos);

    // The fresh document as another program would have saved it.
    const std::string head = freshText.substr(0, to), end = "</QuiddexFolders>";
    // Puts each inspection on a line of its own, indented by two blanks, and the closing root tag
    // on the next line. That white space must still be there after the append.
    const std::string indented = ReplaceAll(head, "<Inspection", "\n  <Inspection") + "\n";
    std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    for (size_t i = 0; i < freshText.size(); ++i) {
        const auto c = static_cast<unsigned char>(freshText[i]);
        // In UTF-8 the lead bytes C2 and C3 cover the characters up to FF, which is as far as
        // Latin-1 goes. Any other lead byte could not be converted by the next line.
        ASSERT_TRUE(c < 0x80 || c == 0xC2 || c == 0xC3) << "the sample holds Latin-1 letters only";
        // The low two bits of the lead byte become the top two bits of the result: ü is C3 BC,
        // giving C0 | 3C = FC. The increment consumes the second byte, so the loop does not meet
        // it again.
        latin1 += c < 0x80 ? freshText[i] : static_cast<char>(((c & 0x03) << 6) | (freshText[++i] & 0x3F));
    }
    // text is the file before the append; head and tail are what must stand before and after the
    // new inspection. They are spelled out separately because the Latin-1 document does not come
    // back byte for byte, while the first two do.
    const struct {
        std::string text, head, tail;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + indented + end + "\n<!-- kept -->\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + indented, end + "\n<!-- kept -->\n"},
        {"\xEF\xBB\xBF" + head + end, "\xEF\xBB\xBF" + head, end},
        {latin1, head, end + "\n"}, // decoded: the text the DOM saves of it
    };
    const std::string xml = temp_.File("theirs.xml");
    for (const auto& c : cases) {
        WriteAll(xml, c.text);
        ASSERT_EQ(Export(xml, "APPEND"), 0) << c.text;
        EXPECT_EQ(ReadAll(xml), c.head + ReplaceAll(inspection, " UnkID=\"1\"", " UnkID=\"2\"") + c.tail) << c.text;
    }
    WriteAll(xml, "<QuiddexFolders/>");
    // Even a well-formed document with the right root is refused when it holds no inspection, and
    // it must not be touched.
    EXPECT_NE(Export(xml, "APPEND"), 0) << "a document without an Inspection is no export to append to";
    EXPECT_EQ(ReadAll(xml), "<QuiddexFolders/>");
}

TEST_F(ExportToXMLTest, AFailedRunLeavesTheOldFileAsItWas)
{
    const std::string xml = temp_.File("kept.xml");
    // breakInput receives the input folder and damages one thing in it; the append case leaves the
    // input whole because there the old document itself is broken.
    struct Case {
        const char* name;
        std::string oldContent;
        std::function<void(const std::string&)> breakInput;
        std::string_view mode;
    };
    const std::vector<Case> cases = {
        {"an unparsable append target", "<QuiddexFolders><Inspection", [](const std::string&) {}, "APPEND"},
        {"a data file without a root row", "<old/>",
         [](const std::string& folder) {
             ExportInput input = SampleExport();
             // The first node is the root row, so the remaining rows have no folder to hang from.
             input.nodes.erase(input.nodes.begin());
             input.Write(folder);
         },
         "OVERWRITE"},
        {"an empty field list", "<old/>",
         [](const std::string& folder) { WriteAll(folder + "/ExportFieldList.txt", ""); }, "OVERWRITE"},
        {"a missing parameters file", "<old/>",
         [](const std::string& folder) { std::filesystem::remove(folder + "/ExportParameters.txt"); }, "OVERWRITE"},
    };
    for (const Case& c : cases) {
        // The input is written afresh for every case, which undoes the damage of the case before;
        // breaking it has to come after this.
        SampleExport().Write(temp_.Path());
        c.breakInput(temp_.Path());
        WriteAll(xml, c.oldContent);
        BoxRecorder::Boxes().clear();
        EXPECT_NE(Export(xml, c.mode), 0) << c.name;
        // A run that truncated or opened the target for writing before its input was checked would
        // fail here.
        EXPECT_EQ(ReadAll(xml), c.oldContent) << c.name;
        EXPECT_FALSE(BoxRecorder::Boxes().empty()) << c.name;
    }
}

TEST_F(ExportToXMLTest, RelativeLinksAreThePathBelowTheInspectedFolder)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("relative.xml");
    ASSERT_EQ(Export(xml, "OVERWRITE", "1", "1"), 0);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(xml));
    const XmlNode inspection = Inspections(doc)[0];
    // The base ends in a slash, so joining it with a relative link gives the full one: base plus
    // a%20%26%20b/x%3C1%3E%23.doc is the absolute link of the first test.
    EXPECT_EQ(inspection.GetAttribute("InsFolderLocationPass"), "file:///data/my%20proj/");
    const XmlNode root = RootFolder(inspection);
    // Resolved against that base, the step up and down again leads back to the inspected folder
    // itself.
    EXPECT_EQ(root.GetAttribute("F_L_ORG"), "../my%20proj");
    EXPECT_EQ(ChildNamed(ChildNamed(root, "Folder", "a & b"), "File", "x<1>#.doc").GetAttribute("F_L_ORG"),
              "a%20%26%20b/x%3C1%3E%23.doc");
}

// A sibling sharing a folder's name as prefix, a file of a folder listed after that sibling and
// a chain of folders below: each node lands under its own folder and nowhere else.
TEST_F(ExportToXMLTest, NodesLandUnderTheirOwnFolderWhateverTheRowOrder)
{
    ExportInput input = SampleExport();
    const std::string& f = input.folder;
    // below is the path under the inspected folder, and the name is its last component. For "a"
    // there is no slash: rfind gives npos, adding 1 wraps to 0, and the whole string is the name.
    const auto folder = [&](const std::string& tag, const std::string& below) {
        return Node{tag, {below.substr(below.rfind('/') + 1), "", "", " "}, "FLD", f + "/" + below, "my proj/" + below,
                    "2"};
    };
    const auto file = [&](const std::string& tag, const std::string& below) {
        return Node{tag, {below.substr(below.rfind('/') + 1), "", "1", " "}, "TXT", f + "/" + below, "my proj/" + below,
                    "1"};
    };
    // The root row is kept as the first node; the list copies it before the assignment replaces
    // the old nodes. a/late.txt comes after ab and its file, so the export cannot rely on the
    // folder of the previous row. Nor may it match by bare prefix, since ab/y.txt starts with the
    // letter a as well.
    input.nodes = {input.nodes[0],          folder("1", "a"),         file("2", "a/x.txt"), folder("3", "a/c"),
                   folder("4", "a/c/d"),    file("5", "a/c/d/z.txt"), folder("6", "ab"),    file("7", "ab/y.txt"),
                   file("8", "a/late.txt"), file("9", "top.txt")};
    input.Write(temp_.Path());
    const std::string xml = temp_.File("order.xml");
    ASSERT_EQ(Export(xml), 0);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(xml));
    const XmlNode root = RootFolder(Inspections(doc)[0]);
    const XmlNode a = ChildNamed(root, "Folder", "a");
    const XmlNode ab = ChildNamed(root, "Folder", "ab");
    // Gives element and name of each direct child in document order, so one comparison shows both
    // a misplaced node and a wrong order.
    const auto names = [](const XmlNode& parent) {
        std::vector<std::string> found;
        for (const XmlNode& child : parent.ChildNodes())
            found.push_back(child.NodeName() + " " + child.GetAttribute("Name").value_or(""));
        return found;
    };
    EXPECT_EQ(names(root), (std::vector<std::string>{"Folder a", "Folder ab", "File top.txt"}));
    // c stands first although its row follows that of x.txt: folders are moved ahead of files, and
    // the files keep their row order.
    EXPECT_EQ(names(a), (std::vector<std::string>{"Folder c", "File x.txt", "File late.txt"}));
    EXPECT_EQ(names(ab), (std::vector<std::string>{"File y.txt"}));
    const XmlNode d = ChildNamed(ChildNamed(a, "Folder", "c"), "Folder", "d");
    EXPECT_EQ(names(d), (std::vector<std::string>{"File z.txt"}));
    // The level counts steps below the root: a is 1, c is 2, d is 3.
    EXPECT_EQ(d.GetAttribute("level"), "3");
}

// A folder "a " holds "a /…", which must not be read as below "a"; the cells after a mail body
// over lines keep their blanks too.
TEST_F(ExportToXMLTest, NamesAndPathsKeepTheBlanksAtTheirEnds)
{
    ExportInput input = SampleExport();
    const std::string& f = input.folder;
    // Works like the builders in the test above, with the mail body and the type left to the
    // caller.
    const auto node = [&](const std::string& tag, const std::string& below, const std::string& body,
                          const std::string& type) {
        return Node{tag, {below.substr(below.rfind('/') + 1), "", "", body}, type, f + "/" + below, "my proj/" + below,
                    "2"};
    };
    // Splitting "a / b" at the slash gives the folder "a " and in it " b", with a blank on either
    // side. Trimming would turn the parent into "a", which exists too, so the error would show
    // only as a node in the wrong place.
    input.nodes = {input.nodes[0],
                   node("1", "a", " ", "FLD"),
                   node("2", "a ", " ", "FLD"),
                   node("3", "a / b", " ", "FLD"),
                   node("4", "a / b/m  ", MailBodyStart + "one\r\ntwo" + MailBodyEnd, "EML"),
                   node("5", " c ", " ", "TXT")};
    input.Write(temp_.Path());
    const std::string xml = temp_.File("blanks.xml");
    ASSERT_EQ(Export(xml), 0);
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(xml));
    const XmlNode root = RootFolder(Inspections(doc)[0]);
    const XmlNode b = ChildNamed(ChildNamed(root, "Folder", "a "), "Folder", " b");
    const XmlNode mail = ChildNamed(b, "File", "m  ");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail.GetAttribute("F_Nm"), "m  ");
    // The path cells come after the body in the row, so they show that reading went on correctly
    // past its line break and that the two blanks at the end were kept.
    EXPECT_EQ(mail.GetAttribute("F_L_H"), f + "/a / b/m  ");
    EXPECT_EQ(mail.GetAttribute("T_P_H"), "my proj/a / b/m  ");
    // The carriage return and line feed of the data file arrive as a single line feed.
    EXPECT_EQ(mail.GetAttribute("Ml_Bd"), "one\ntwo");
    EXPECT_TRUE(ChildNamed(root, "Folder", "a"));
    EXPECT_EQ(ChildNamed(root, "File", " c ").GetAttribute("F_Nm"), " c ");
    // The three are "a", "a " and " c "; a merged pair or a stray node would change the count.
    EXPECT_EQ(root.ChildNodes().size(), 3u);
}

TEST_F(ExportToXMLTest, WithoutFilesOnlyFoldersAreWritten)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("folders.xml");
    ASSERT_EQ(Export(xml, "OVERWRITE", "0"), 0);
    EXPECT_EQ(SchemaErrors(xml), "");
    const std::string text = ReadAll(xml);
    EXPECT_EQ(text.find("<File "), std::string::npos);
    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // after 9F is one.
    EXPECT_NE(text.find("Name=\"Gr\xC3\xBC\xC3\x9F"
                        "e\""),
              std::string::npos);
}

TEST_F(ExportToXMLTest, MethodsRefuseMissingInputs)
{
    // No property is set on the objects, so each method must stop at its first check with status
    // and level 1.
    for (const char16_t* method : {u"ExportToXML", u"ViewInHTML", u"ViewInHTML_For_Export", u"PrepareXmlFolderView",
                                   u"PrepareXmlDataExport", u"PrepareTextForImpose", u"CreateFolderStructure"}) {
        BoxRecorder::Boxes().clear();
        auto object = NewObject();
        EXPECT_EQ(Call(object.Get(), method), 1);
        EXPECT_EQ(GetLevel(object.Get()), 1);
        EXPECT_EQ(Get(object.Get(), u"pub_str_ErrorMessage"), "All Parameter Value is not set !");
        // Exactly one box may appear, and the assertion also guards the index in the next line.
        ASSERT_EQ(BoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(BoxRecorder::Boxes()[0].title, "ExportToXML");
    }
}

TEST_F(ExportToXMLTest, NameChecksAndConversionFailures)
{
    SampleExport().Write(temp_.Path());
    // The returned status and the error level are listed apart because they differ: a refused name
    // gives 1 and 2, while a value that cannot be converted returns its number and leaves the
    // level at 0.
    struct Case {
        std::u16string property;
        std::string value;
        std::u16string method;
        int16_t result;
        int16_t level;
        std::string box;
    };
    // Both # and = are refused in the file name, and by more than one method. The two conversion
    // failures show their status in brackets in the box, so an empty version gives 13 in both
    // places and 300 for a flag gives 6.
    const std::vector<Case> cases = {
        {u"pub_str_XMLDataFileName", temp_.File("a#b.xml"), u"PrepareXmlDataExport", 1, 2,
         "Invalid XML Data File Name !"},
        {u"pub_str_XMLDataFileName", temp_.File("a=b.xml"), u"PrepareTextForImpose", 1, 2,
         "Invalid XML Data File Name !"},
        {u"pub_str_IEVersion", "", u"PrepareXmlFolderView", 13, 0, "[13]"},
        {u"pub_str_ShowWithFile", "300", u"PrepareXmlDataExport", 6, 0, "[6]"},
        {u"pub_str_CustomHeader", "", u"PrepareXmlDataExport", 1, 0, "Specify Custom Header !"},
    };
    for (const Case& c : cases) {
        BoxRecorder::Boxes().clear();
        auto object = NewObject();
        // A full set of good values goes in first, so that the one property put afterwards decides
        // the outcome.
        PutDataExport(object.Get(), temp_.File("checked.xml"));
        // The header case needs a second change: the flag for showing the header is emptied along
        // with the header itself.
        if (c.box == "Specify Custom Header !")
            Put(object.Get(), u"pub_str_ShowCustomHeader", "");
        Put(object.Get(), c.property, c.value);
        EXPECT_EQ(Call(object.Get(), c.method), c.result) << c.box;
        EXPECT_EQ(GetLevel(object.Get()), c.level) << c.box;
        EXPECT_TRUE(boxes_.Showed(c.box)) << c.box;
        // The checks have to come before any output, so not even an empty document may be left.
        EXPECT_FALSE(std::filesystem::exists(temp_.File("checked.xml"))) << c.box;
    }
    // The last component may be empty: the check passes on a name ending in "/".
    auto object = NewObject();
    PutDataExport(object.Get(), temp_.Path() + "/");
    // The result is ignored because a path that ends in a slash may fail later for other reasons;
    // only level 2, the refused name, would be wrong here.
    Call(object.Get(), u"PrepareXmlDataExport");
    EXPECT_NE(GetLevel(object.Get()), 2);
}

TEST_F(ExportToXMLTest, AppendingAnotherInspectionTypeIsRefused)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("typed.xml");
    ASSERT_EQ(Export(xml), 0);
    const std::string before = ReadAll(xml);
    auto object = NewObject();
    // The new object names the same file but another inspection type, so the mismatch lies between
    // its property and the inspection already saved.
    PutDataExport(object.Get(), xml, "APPEND");
    Put(object.Get(), u"pub_str_InsType", "Outlook Folder");
    EXPECT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 1);
    EXPECT_EQ(GetLevel(object.Get()), 1);
    // The message is compared in full, including its spelling and the blank at the end.
    EXPECT_EQ(Get(object.Get(), u"pub_str_ErrorMessage"),
              "You can not mearge the File System and Outlook Inspection ! ");
    EXPECT_EQ(ReadAll(xml), before);
}
