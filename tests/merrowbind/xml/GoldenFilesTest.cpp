// The export text files as the program's writers wrote them (tests/fixtures/export) read back by
// the library into a document the schema accepts.
#include "XmlTestSupport.h"

#include "platform/xml/XmlDocument.h"

using namespace xmltest;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Runs stored text files through a real export, checks the result against the schema and then
// reads single values from the loaded document.
class GoldenFilesTest : public LibraryTest {
protected:
    // Copies the chosen files to the names the export reads. Both cases share one parameter file,
    // and the second round replaces the copies of the first.
    void CopyGolden(const std::string& data, const std::string& fieldList)
    {
        const std::string golden = std::string(QDX_FIXTURES_DIR) + "/export/";
        temp_.Copy(golden + data, "Export.txt");
        temp_.Copy(golden + fieldList, "ExportFieldList.txt");
        temp_.Copy(golden + "ExportParameters-tab.txt", "ExportParameters.txt");
    }
    BoxRecorder boxes_;
};

// Gives entries such as "File:mail.eml" in document order. A child without a Name yields just
// "File:" rather than stopping the test.
std::vector<std::string> ChildNames(const XmlNode& element)
{
    std::vector<std::string> names;
    for (const XmlNode& child : element.ChildNodes())
        names.push_back(child.NodeName() + ":" + child.GetAttribute("Name").value_or(""));
    return names;
}

} // namespace

TEST_F(GoldenFilesTest, TheWritersFilesGiveAValidDocument)
{
    const struct {
        const char* data;
        const char* fieldList;
        const char* showWithFile;
    } cases[] = {
        {"Export-xml-files-on.txt", "ExportFieldList-tab-files-on.txt", "1"},
        {"Export-xml-files-off.txt", "ExportFieldList-tab-files-off.txt", "1"},
    };
    for (const auto& c : cases) {
        CopyGolden(c.data, c.fieldList);
        const std::string xml = temp_.File("golden.xml");
        auto object = NewObject();
        // The same golden.xml is written in both rounds; OVERWRITE keeps the second from appending
        // another Inspection.
        PutDataExport(object.Get(), xml, "OVERWRITE", c.showWithFile);
        ASSERT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 0) << c.data;
        EXPECT_EQ(SchemaErrors(xml), "") << c.data;

        XmlDocument doc;
        ASSERT_TRUE(doc.Load(xml));
        // Children are found by position: the two Fields elements come before the Inspection, and
        // six property lists before its root Folder.
        const XmlNode inspection = doc.DocumentElement().ChildNodes().at(2);
        EXPECT_EQ(inspection.GetAttribute("ID"), "0000000007");
        EXPECT_EQ(inspection.GetAttribute("Date"), "15-DEC-2026");
        EXPECT_EQ(inspection.GetAttribute("FileExtensions"), "*.*");
        const XmlNode root = inspection.ChildNodes().at(6);
        EXPECT_EQ(root.GetAttribute("Name"), "data");
        // These rows carry no folder type, so every node below the root is written as a file.
        EXPECT_EQ(ChildNames(root),
                  (std::vector<std::string>{"File:Virtual", "File:mail.eml", "File:report.doc",
                                            "File:say \"hi\"\tand more \xC3\x9C"
                                            "ber.txt"}));
        const XmlNode report = root.ChildNodes().at(2);
        EXPECT_EQ(report.GetAttribute("F_TP"), "Microsoft Word Document");
        EXPECT_EQ(report.GetAttribute("F_Sz"), "20480");
        // Only this case carries the custom property. Its name can't be an attribute name as it
        // stands, so a cleaned form links three places: CUST_PROP_Ver.1__a_b_1 leads to C_P_1 in
        // the first list and to the readable name in the second, and C_P_1 holds the value on the
        // node.
        if (std::string(c.data).find("files-on") != std::string::npos) {
            EXPECT_EQ(report.GetAttribute("C_P_1"), "v\"2\", final");
            EXPECT_EQ(inspection.FirstChild().GetAttribute("CUST_PROP_Ver.1__a_b_1"), "C_P_1");
            EXPECT_EQ(inspection.ChildNodes().at(1).GetAttribute("CUST_PROP_Ver.1__a_b_1"), "Ver.1 (a,\"b\")");
        }
    }
}
