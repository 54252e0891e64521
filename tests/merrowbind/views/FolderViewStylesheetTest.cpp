// The dynamic folder view through the registered library: the stylesheet judged by xmllint,
// rendered by our renderer as xsltproc renders it, pinned by a golden file, and its rows by flag.
#include "FolderViewSupport.h"

#include <filesystem>

using namespace viewtest;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

// These tests have a folder view prepared and then examine what lies beside the XML file: a
// companion folder, named after it with _FILES, holding the stylesheet, scripts and images.
// PrepareView has to return 0 before anything it wrote is read. RenderPage then turns the XML into
// an HTML page, which is compared with a reference or reduced by page_rows.py to one line of text
// per label, row and button. The failure test goes the other way and checks which boxes appear and
// which files stay unwritten.
TEST_F(FolderViewTest, StylesheetPassesTheToolsAndRendersAsXsltproc)
{
    const std::string xml = temp_.File("Data.xml");
    ASSERT_EQ(PrepareView(PlainTree(), xml), 0);
    const std::string stylesheet = temp_.File("Data_FILES/QuiddexXSLT_Export.xsl");
    ASSERT_TRUE(std::filesystem::exists(stylesheet));
    for (const char* file :
         {"scripts.js", "VBScripts.vbs", "scripts_editProp.js", "CF.gif", "col.gif", "exp.gif", "leaf.gif", "OF.gif"})
        EXPECT_TRUE(std::filesystem::exists(temp_.File("Data_FILES/") + file)) << file;
    // Redirecting the error stream puts xmllint's complaints into the captured output, so a
    // failing check prints them.
    const auto lint = RunTool("xmllint --noout " + ShellQuote(stylesheet) + " 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    ExpectGolden(stylesheet, "folder-view-all-on.xsl");

    const platform::xml::RenderOutcome page = platform::xml::RenderPage(xml);
    ASSERT_TRUE(page.rendered) << page.message;
    EXPECT_EQ(page.htmlPath, temp_.File("Data.html"));
    // Both names are relative, so xsltproc has to run inside the temporary folder.
    const auto reference =
        RunTool("cd " + ShellQuote(temp_.Path()) + " && xsltproc --nonet Data_FILES/QuiddexXSLT_Export.xsl Data.xml");
    ASSERT_EQ(reference.exitCode, 0);
    EXPECT_EQ(WithoutDocumentCopy(xmltest::ReadAll(page.htmlPath)), reference.output);
}

TEST_F(FolderViewTest, FlagsChooseTheRowsOfTheRenderedPage)
{
    struct Case {
        std::map<std::u16string, std::string> changes;
        std::string expected;
    };
    // The number is the depth: c.txt at 3 lies in b at 2, which lies in a at 1. Subfolders come
    // before files, so d.txt of folder a follows all of b.
    const std::string allRows = "row HFld 0 proj\nrow OFld 1 a\nrow OFld 2 b\nrow Fl 3 c.txt\nrow Fl 2 d.txt\n"
                                "row OFld 1 e\nrow Fl 1 f.txt\n";
    const std::string folderRows = "row HFld 0 proj\nrow OFld 1 a\nrow OFld 2 b\nrow OFld 1 e\n";
    // The file count label stays out of this shared text because switching files off drops it too,
    // although that case leaves pub_str_ShowFileCount alone.
    const std::string labels = "label Inspected Folder :\nlabel Inspection Type :\nlabel Inspection Date - Time :\n"
                               "label Folder Count :\n";
    const std::vector<Case> cases = {
        {{}, labels + "label File Count :\n" + allRows + "button Print\n"},
        {{{u"pub_str_ShowWithFile", "0"}}, labels + folderRows + "button Print\n"},
        {{{u"pub_str_ShowFolderName", "2"},
          {u"pub_str_ShowInsType", "0"},
          {u"pub_str_ShowInsDateTime", "0"},
          {u"pub_str_ShowFolderCount", "0"},
          {u"pub_str_ShowFileCount", "0"},
          {u"pub_str_ShowPrintButton", "0"}},
         allRows},
    };
    // Every case prepares the same Flags.xml again, so the view of the case before must be
    // replaced completely for the rows to match.
    for (const Case& c : cases) {
        const std::string xml = temp_.File("Flags.xml");
        ASSERT_EQ(PrepareView(PlainTree(), xml, c.changes), 0);
        const platform::xml::RenderOutcome page = platform::xml::RenderPage(xml);
        ASSERT_TRUE(page.rendered) << page.message;
        EXPECT_EQ(Python("page_rows.py", ShellQuote(page.htmlPath)), c.expected);
    }
    // Save alone gives a button row whose cell is empty.
    const std::string xml = temp_.File("Save.xml");
    ASSERT_EQ(PrepareView(PlainTree(), xml, {{u"pub_str_ShowPrintButton", "0"}}), 0);
    const std::string stylesheet = xmltest::ReadAll(temp_.File("Save_FILES/QuiddexXSLT_Export.xsl"));
    EXPECT_NE(stylesheet.find("<tbody>\n<tr>\n<td>\n</td>\n</tr>\n"), std::string::npos);
}

TEST_F(FolderViewTest, BracedNameKeepsItsFolderAndEncodesItsReferences)
{
    const std::string xml = temp_.File("a{1}.xml");
    ASSERT_EQ(PrepareView(PlainTree(), xml), 0);
    const std::string stylesheet = xmltest::ReadAll(temp_.File("a{1}_FILES/QuiddexXSLT_Export.xsl"));
    // In a literal attribute of a stylesheet, braces enclose an expression: a{1}_FILES would be
    // evaluated to a1_FILES and point to no folder. The folder on disk keeps its braces; only the
    // references are encoded.
    EXPECT_NE(stylesheet.find("src=\"a%7B1%7D_FILES/scripts.js\""), std::string::npos);
    EXPECT_NE(stylesheet.find("fnGetTags('a%7B1%7D_FILES',0)"), std::string::npos);
    EXPECT_NE(stylesheet.find("src=\"a%7B1%7D_FILES/col.gif\""), std::string::npos);
    EXPECT_TRUE(platform::xml::RenderPage(xml).rendered);
}

TEST_F(FolderViewTest, FailuresShowTheirBoxes)
{
    // A stylesheet path in a folder that is not there.
    const std::string xml = temp_.File("Fail.xml");
    EXPECT_EQ(PrepareView(PlainTree(), xml, {{u"pub_str_XSLTFileName", temp_.File("none/x.xsl")}}), 76);
    EXPECT_TRUE(boxes_.Showed("(fnPrepareXSLT)"));

    // An export that saved no document: its own boxes and no reload's, its status and no view.
    xmltest::BoxRecorder::Boxes().clear();
    ExportInput input = PlainTree();
    // The input is written complete and one file is then removed, so the missing parameters file
    // alone causes the failure.
    input.Write(temp_.Path());
    std::filesystem::remove(temp_.File("ExportParameters.txt"));
    auto object = NewObject();
    PutFolderView(object.Get(), temp_.File("Partial.xml"));
    EXPECT_GT(Call(object.Get(), u"PrepareXmlFolderView"), 0);
    EXPECT_GT(GetLevel(object.Get()), 0);
    EXPECT_TRUE(boxes_.Showed("Error in Parameter File !"));
    EXPECT_FALSE(boxes_.Showed("You have error "));
    EXPECT_FALSE(std::filesystem::exists(temp_.File("Partial_FILES")));
}

} // namespace
