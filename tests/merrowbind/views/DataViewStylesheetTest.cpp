// The data export view through the registered library: each layout's stylesheet judged by
// xmllint, rendered by our renderer byte for byte as xsltproc renders it with the document's copy put in and pinned by a golden file; the
// structure of the rendered pages by document and flags; the failures.
#include "DataViewSupport.h"

#include <filesystem>

using namespace viewtest;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

TEST_F(DataViewTest, EachLayoutPassesTheToolsAndRendersAsXsltproc)
{
    for (const std::string layout : {"1", "0"}) {
        const std::string xml = temp_.File("Data.xml");
        ASSERT_EQ(PrepareDataView(DataTree(), xml, {{u"pub_str_TableView", layout}}), 0);
        EXPECT_EQ(message_, "View is successfully prepared !");
        const std::string stylesheet = temp_.File("Data_FILES/QuiddexXSLT_Export.xsl");
        const auto lint = RunTool("xmllint --noout " + ShellQuote(stylesheet) + " 2>&1");
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        ExpectGolden(stylesheet, layout == "1" ? "data-view-table.xsl" : "data-view-records.xsl");
        const std::string page = Rendered(xml);
        const auto reference = RunTool("cd " + ShellQuote(temp_.Path())
                                       + " && xsltproc --nonet Data_FILES/QuiddexXSLT_Export.xsl Data.xml");
        ASSERT_EQ(reference.exitCode, 0);
        EXPECT_EQ(xmltest::ReadAll(page), platform::xml::WithDocumentCopy(reference.output, xmltest::ReadAll(xml)));
    }
}

// The document's text with one inspection's attribute set, as a hand-edited or crafted file has it.
void SetInspectionAttribute(const std::string& xml, int inspection, const std::string& name, const std::string& value)
{
    std::string text = xmltest::ReadAll(xml);
    size_t at = 0;
    for (int i = 0; i < inspection; ++i)
        at = text.find("<Inspection ", at + 1);
    const size_t from = text.find(" " + name + "=\"", at);
    const size_t to = text.find('"', from + name.size() + 3);
    text.replace(from, to - from + 1, " " + name + "=\"" + value + "\"");
    xmltest::WriteAll(xml, text);
}

TEST_F(DataViewTest, DocumentsAndFlagsGiveTheSectionsRowsAndCellsTheyAskFor)
{
    struct Export {
        ExportInput input;
        std::map<std::u16string, std::string> changes;
        bool craft = false; // then a crafted TopLevel and a mail body over two lines
    };
    struct Case {
        std::string name;
        std::vector<Export> exports;
        std::string expected;
    };
    ExportInput narrow = DataTree();
    narrow.fields = {{"FILE_NAME", "File Name"}, {"FILE_SIZE", "Size", "3", "0009"}};
    for (Node& n : narrow.nodes)
        n.values = {n.values[0], n.values[5]};
    ExportInput treePathLast = DataTree();
    treePathLast.fields.push_back({"TREE_PATH", "Tree Path"});
    for (Node& n : treePathLast.nodes)
        n.values.push_back(n.treePath);
    ExportInput virtualRoot = DataTree();
    virtualRoot.nodes[0].type = "VFLD";
    virtualRoot.nodes[0].values[1] = "VFLD";
    // What the structure script prints for one section.
    const auto section = [](int n, bool fileCount, const std::string& titles, const std::string& rows, int prints = 1) {
        return "section " + std::to_string(n) + "\n  label Inspected Folder :\n  label Inspection Type :\n"
            + "  label Inspection Date - Time :\n  label Folder Count :\n" + (fileCount ? "  label File Count :\n" : "")
            + "  label Inspected Results :\n  levels shLvl('0'," + std::to_string(n - 1) + ") shLvl('1',"
            + std::to_string(n - 1) + ") shLvl('2'," + std::to_string(n - 1) + ")\n  widths 66 105\n  titles " + titles
            + "\n" + rows + "  print " + std::to_string(prints) + "\n";
    };
    const std::string all = "File Name | Type | Location | Title | Owner </script> | Size | Body";
    const std::string linked = "  rows HFld 1 links 1 edits 0 breaks 0\n  rows OFld 2 links 2 edits 0 breaks 0\n"
                               "  rows Fl 3 links 3 edits 6 breaks 1\n";
    const std::string both = "page buttons Print Save Data\n";
    const std::vector<Case> cases = {
        {"one table", {{DataTree(), {}}}, both + section(1, true, all, linked)},
        {"no files",
         {{DataTree(), {{u"pub_str_ShowWithFile", "0"}}}},
         both
             + section(1, false, all,
                       "  rows HFld 1 links 1 edits 0 breaks 0\n  rows OFld 2 links 2 edits 0 breaks 0\n")},
        {"hidden type and location",
         {{DataTree(), {{u"pub_str_ShowFileType", "1"}, {u"pub_str_FileLocationShow", "1"}}}},
         both + section(1, true, "File Name | Title | Owner </script> | Size | Body", linked)},
        {"whole location, no links, no print",
         {{DataTree(),
           {{u"pub_str_FileLocationShow", "0"}, {u"pub_str_ShowHyperlink", "1"}, {u"pub_str_ShowPrintButton", "2"}}}},
         "page buttons Save Data\n"
             + section(1, true, all,
                       "  rows HFld 1 links 0 edits 0 breaks 0\n"
                       "  rows OFld 2 links 0 edits 0 breaks 0\n  rows Fl 3 links 0 edits 6 breaks 1\n",
                       0)},
        {"tree path last, mail inspection",
         {{treePathLast, {{u"pub_str_InsType", "Outlook"}}}},
         both
             + section(1, true, all,
                       "  rows HFld 1 links 0 edits 0 breaks 0\n  rows OFld 2 links 0 edits 0 breaks 0\n"
                       "  rows Fl 3 links 0 edits 6 breaks 1\n")},
        {"virtual root",
         {{virtualRoot, {}}},
         both
             + section(1, true, all,
                       "  rows HFld 1 links 0 edits 0 breaks 0\n  rows OFld 2 links 0 edits 0 breaks 0\n"
                       "  rows Fl 3 links 3 edits 6 breaks 1\n")},
        // A crafted TopLevel gives no more buttons than the tree has levels; each line feed of a
        // mail body (the exported one and a crafted one) a line break; each section its own
        // layout, number and fields.
        {"three appended",
         {{DataTree(), {}, true},
          {DataTree(), {{u"pub_str_TableView", "0"}, {u"pub_str_AppOvrUpd", "APPEND"}}},
          {narrow, {{u"pub_str_AppOvrUpd", "APPEND"}, {u"pub_str_FileLocationShow", "2"}}}},
         both + section(1, true, all, xmltest::ReplaceAll(linked, "edits 6 breaks 1", "edits 6 breaks 2"))
             + section(2, true, "",
                       "  rows HFld 1 links 1 edits 0 breaks 1\n  rows OFld 2 links 2 edits 0 breaks 2\n"
                       "  rows Fl 3 links 3 edits 6 breaks 4\n")
             + section(3, true, "File Name | Size",
                       "  rows HFld 1 links 1 edits 0 breaks 0\n"
                       "  rows OFld 2 links 2 edits 0 breaks 0\n  rows Fl 3 links 3 edits 0 breaks 0\n")},
    };
    for (const Case& c : cases) {
        const std::string xml = temp_.File("Cases.xml");
        for (const Export& e : c.exports) {
            ASSERT_EQ(PrepareDataView(e.input, xml, e.changes), 0) << c.name;
            if (!e.craft)
                continue;
            SetInspectionAttribute(xml, 1, "TopLevel", "999999");
            xmltest::WriteAll(xml, xmltest::ReplaceAll(xmltest::ReadAll(xml), "line &lt;1&gt;", "line &lt;1&gt;&#10;"));
        }
        const std::string page = Rendered(xml);
        EXPECT_EQ(Python("data_view_structure.py", ShellQuote(page)), c.expected) << c.name;
    }
}

TEST_F(DataViewTest, FailuresShowTheirBoxesAndNeverPassForSuccess)
{
    // A stylesheet path in a folder that is not there.
    EXPECT_EQ(
        PrepareDataView(DataTree(), temp_.File("Fail.xml"), {{u"pub_str_XSLTFileName", temp_.File("none/x.xsl")}}), 76);
    EXPECT_TRUE(boxes_.Showed("(fnPrepareXSLT_For_Export)"));

    // The companion folder cannot be made: a file stands in its place.
    xmltest::WriteAll(temp_.File("Copy_FILES"), "a file");
    EXPECT_GT(PrepareDataView(DataTree(), temp_.File("Copy.xml")), 0);
    EXPECT_TRUE(boxes_.Showed("(fnCopyFiles)"));
    EXPECT_NE(message_, "View is successfully prepared !");

    // An export that saved no document: its own boxes and no reload's, and no view.
    xmltest::BoxRecorder::Boxes().clear();
    ExportInput input = DataTree();
    input.Write(temp_.Path());
    std::filesystem::remove(temp_.File("ExportParameters.txt"));
    auto object = NewObject();
    PutDataView(object.Get(), temp_.File("Partial.xml"), {});
    EXPECT_GT(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    EXPECT_TRUE(boxes_.Showed("Error in Parameter File !"));
    EXPECT_FALSE(boxes_.Showed("You have error "));
    EXPECT_FALSE(std::filesystem::exists(temp_.File("Partial_FILES")));

    // A failed export appended to a sound document ends there: the caller gets its failure, and
    // the view is not written again from the file.
    const std::string xml = temp_.File("Appended.xml");
    ASSERT_EQ(PrepareDataView(DataTree(), xml), 0);
    std::filesystem::remove(temp_.File("Appended_FILES/QuiddexXSLT_Export.xsl"));
    input.Write(temp_.Path());
    std::filesystem::remove(temp_.File("ExportParameters.txt"));
    object = NewObject();
    PutDataView(object.Get(), xml, {{u"pub_str_AppOvrUpd", "APPEND"}});
    EXPECT_GT(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    EXPECT_NE(Get(object.Get(), u"pub_str_ErrorMessage"), "View is successfully prepared !");
    EXPECT_FALSE(std::filesystem::exists(temp_.File("Appended_FILES/QuiddexXSLT_Export.xsl")));
}

} // namespace
