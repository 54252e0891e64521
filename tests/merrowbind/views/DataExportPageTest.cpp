// The plain data export page for older browsers, through the registered library's
// ViewInHTML_For_Export: its structure read by lxml over small documents, and its failures.
#include "FolderViewSupport.h"

#include <filesystem>

using namespace viewtest;
using testsupport::ShellQuote;
using xmltest::Field;

namespace {

using Changes = std::map<std::u16string, std::string>;

// A file-system tree: the root, a folder holding a document and a mail, a file at the root.
ExportInput MixedTree(const std::string& root = "R&D")
{
    // The folder and node names hold &, < and >, and one body holds a closing script tag, so a
    // missed escape in the document, the page or a link changes the structure that is read back.
    ExportInput input;
    input.folder = "/data/" + root;
    input.fields = {{"FILE_NAME", "File Name"},         {"FILE_TYPE", "Type"}, {"FILE_LOCATION", "Location"},
                    {"FILE_SIZE", "Size", "3", "0009"}, {"TITLE", "Title"},    {"MAIL_BODY", "Body"},
                    {"TREE_PATH", "Tree Path"}};
    const std::string& f = input.folder;
    // A node is its number, one value for each field in the order of the fields, then type,
    // location, tree path and a last mark, "2" on folders and "1" on files. Adding a field means
    // adding a value to every node.
    input.nodes = {
        {"0", {root, "FLD", f, "", "", "", root}, "FLD", f, root, "2"},
        {"1", {"a<b>", "FLD", f + "/a<b>", "", "", "", root + "/a<b>"}, "FLD", f + "/a<b>", root + "/a<b>", "2"},
        {"2",
         {"report.doc", "DOC", f + "/a<b>/report.doc", "12", "Q&A \"1\"", "", root + "/a<b>/report.doc"},
         "DOC",
         f + "/a<b>/report.doc",
         root + "/a<b>/report.doc",
         "1"},
        {"3",
         {"m.eml", "EML", f + "/a<b>/m.eml", "3", "", "one <i> two</script>", root + "/a<b>/m.eml"},
         "EML",
         f + "/a<b>/m.eml",
         root + "/a<b>/m.eml",
         "1"},
        {"4", {"z.txt", "TXT", f + "/z.txt", "7", "", "", root + "/z.txt"}, "TXT", f + "/z.txt", root + "/z.txt", "1"},
    };
    return input;
}

// Grouped into virtual folders: the root and its group are no real folders.
ExportInput VirtualTree()
{
    ExportInput input;
    input.folder = "/data/v";
    input.fields = {{"FILE_NAME", "File Name"}, {"AUTHOR", "Author"}};
    // The two groups have an empty location and must get no link, while x.doc keeps its real path
    // although its tree path runs through them.
    input.nodes = {
        {"0", {"Group", ""}, "VFLD", "", "Group", "2"},
        {"1", {"Ann", ""}, "VFLD", "", "Group/Ann", "2"},
        {"2", {"x.doc", "Ann"}, "DOC", "/data/v/x.doc", "Group/Ann/x.doc", "1"},
    };
    return input;
}

// Runs the page export in a temporary folder and reads back what it wrote. PreparePage writes the
// input files, sets up a new object, runs it and keeps its message; Structure then has a script
// describe the page together with the document behind it. Just the files carry over from one
// PreparePage to the next, which is how an append finds the earlier inspections.
class DataExportPageTest : public FolderViewTest {
protected:
    // Exports into Data.xml and writes the page Data.htm as another client of the library does.
    int16_t PreparePage(const ExportInput& input, const Changes& changes = {}, std::string_view mode = "OVERWRITE")
    {
        input.Write(temp_.Path());
        auto object = NewObject();
        PutDataExport(object.Get(), Xml(), mode);
        Put(object.Get(), u"pub_str_HTMLViewFileName", Page());
        Put(object.Get(), u"pub_str_IEVersion", "5");
        Put(object.Get(), u"pub_str_ShowPrintButton", "1");
        // The changes are put last so that they win over the settings above, as when a case sets
        // pub_str_ShowPrintButton to "2".
        for (const auto& [name, value] : changes)
            Put(object.Get(), name, value);
        const int16_t result = Call(object.Get(), u"ViewInHTML_For_Export");
        message_ = Get(object.Get(), u"pub_str_ErrorMessage");
        // The status is reported twice, as the return value and as a property, and both must agree
        // on success and on failure.
        EXPECT_EQ(GetLevel(object.Get()), result);
        return result;
    }
    std::string Xml() { return temp_.File("Data.xml"); }
    std::string Page() { return temp_.File("Data.htm"); }
    std::string Structure() { return Python("data_page.py", ShellQuote(Page()) + " " + ShellQuote(Xml())); }

    std::string message_;
};

// The part of the description that the cases share. Data_FILES and Data.xml in the onload call
// follow from the page's name, Data.htm.
const std::string Head =
    "head text/html; charset=utf-8 scripts Data_FILES/scripts.js,Data_FILES/VBScripts.vbs copy same\n"
    "inline scripts 0 images ['OF.gif', 'col.gif']\n"
    "onload fnGetTagsExport('Data_FILES','Data.xml',0,'')\n"
    "buttons Print,Save Data\n";

TEST_F(DataExportPageTest, SectionsAndRowsByDocumentAndFlags)
{
    struct Case {
        std::string name;
        ExportInput input;
        Changes changes;
        std::string expected;
        // The default lets a case without a golden page leave this out.
        std::string golden = "";
    };
    // The line is left open after "headers": table cases add their column names, the records case
    // ends it at once because that view has no header row.
    const std::string tableHeader = "section 1 #E4F8D3 levels 0,0 1,0 widths 35 70 headers ";
    // The count of files is not included, since the case that shows folders alone has no such
    // line.
    const std::string summary = "  header InF Inspected Folder : /data/R&D\n  header InF1 Inspected Results :\n"
                                "  info Inspection Type : File System\n"
                                "  info Inspection Date - Time : 15 Dec 2026 - 15:00:00\n  info Folder Count : 3\n";
    // The counts 3 and 4 are expected for both trees, although one holds two folders and three
    // files and the other two groups and one file: they don't come from counting rows. A location
    // is cut by the inspected folder, so /data/R&D/z.txt shows as /z.txt and the root's own
    // becomes empty, while links keep the full path with & as %26 and < as %3C.
    const std::vector<Case> cases = {
        {"table, location cut, file type hidden",
         MixedTree(),
         {{u"pub_str_ShowFileType", "1"}},
         Head + tableHeader + "File Name|Location|Size|Title|Body\n" + summary
             + "  info File Count : 4\n"
               "  row HFld 0 0 R&D|||| links file:///data/R%26D edit - br 0\n"
               "  row OFld 1 0 a<b>|/a<b>||| links file:///data/R%26D/a%3Cb%3E edit - br 0\n"
               "  row iT1 2 1 report.doc|/a<b>/report.doc|12|Q&A \"1\"| links file:///data/R%26D/a%3Cb%3E/report.doc "
               "edit fnShowEdit:TTL br 0\n"
               "  row iT1 2 1 m.eml|/a<b>/m.eml|3||one <i> two</script> links file:///data/R%26D/a%3Cb%3E/m.eml "
               "edit fnShowEdit:TTL br 0\n"
               "  row iT1 1 1 z.txt|/z.txt|7|| links file:///data/R%26D/z.txt edit fnShowEdit:TTL br 0\n",
         "data-page-table.htm"},
        {"records, location hidden, no links",
         MixedTree(),
         {{u"pub_str_TableView", "0"}, {u"pub_str_FileLocationShow", "1"}, {u"pub_str_ShowHyperlink", "1"}},
         Head + tableHeader + "\n" + summary
             + "  info File Count : 4\n"
               "  row HFld 0 0 File Name R&D Type : FLD Location : Size : Title : Body : links - edit - br 0\n"
               "  row OFld 1 0 File Name a<b> Type : FLD Location : Size : Title : Body : links - edit - br 0\n"
               "  row Fl 2 1 File Name report.doc Type : DOC Location : Size : 12 Title : Q&A \"1\" Body : links - "
               "edit fnShowEditFlat:TTL br 0\n"
               "  row Fl 2 1 File Name m.eml Type : EML Location : Size : 3 Title : Body : one <i> two</script> "
               "links - edit fnShowEditFlat:TTL br 1\n"
               "  row Fl 1 1 File Name z.txt Type : TXT Location : Size : 7 Title : Body : links - "
               "edit fnShowEditFlat:TTL br 0\n",
         "data-page-records.htm"},
        {"folders only, full location, no print",
         MixedTree(),
         {{u"pub_str_ShowWithFile", "0"}, {u"pub_str_FileLocationShow", "0"}, {u"pub_str_ShowPrintButton", "2"}},
         xmltest::ReplaceAll(Head, "buttons Print,Save Data", "buttons Save Data") + tableHeader
             + "File Name|Type|Location|Size|Title|Body\n" + summary
             + "  row HFld 0 0 R&D|FLD|/data/R&D||| links file:///data/R%26D edit - br 0\n"
               "  row OFld 1 0 a<b>|FLD|/data/R&D/a<b>||| links file:///data/R%26D/a%3Cb%3E edit - br 0\n"},
        {"virtual root",
         VirtualTree(),
         {{u"pub_str_InsType", "file system"}},
         Head + tableHeader
             + "File Name|Author\n"
               "  header InF Inspected Folder : /data/v\n  header InF1 Inspected Results :\n"
               "  info Inspection Type : file system\n  info Inspection Date - Time : 15 Dec 2026 - 15:00:00\n"
               "  info Folder Count : 3\n  info File Count : 4\n"
               "  row HFld 0 0 Group| links - edit - br 0\n  row OFld 1 0 Ann| links - edit - br 0\n"
               "  row iT1 2 1 x.doc|Ann links file:///data/v/x.doc edit fnShowEdit:AU br 0\n"},
    };
    // Each case runs in OVERWRITE mode, so the page starts again and its one section is always
    // number 1.
    for (const Case& c : cases) {
        ASSERT_EQ(PreparePage(c.input, c.changes), 0) << c.name;
        EXPECT_EQ(message_, "Export is successfully completed !");
        EXPECT_EQ(Structure(), c.expected) << c.name;
        // The first two cases, one for each view, are also held against a stored page; the others
        // rest on the structure alone.
        if (!c.golden.empty())
            ExpectGolden(Page(), c.golden);
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The saved document with one text replaced (which must be there).
void Edit(const std::string& path, const std::string& what, const std::string& with)
{
    // Replaces the first occurrence. When the text is missing, the assertion leaves this function
    // but not the calling test, which goes on with the failure recorded.
    std::string text = xmltest::ReadAll(path);
    const size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << what << " not in " << text;
    xmltest::WriteAll(path, text.replace(at, what.size(), with));
}

TEST_F(DataExportPageTest, AppendedInspectionsKeepTheirOwnLayoutFieldsAndIds)
{
    ASSERT_EQ(PreparePage(MixedTree()), 0);
    // The first inspection as a crafted file may hold it: a mail body with a line feed, a link
    // that is a script, a level far beyond its tree and a style that tries to end its rule.
    Edit(Xml(), "Ml_Bd=\"one &lt;i&gt; two&lt;/script&gt;\"", "Ml_Bd=\"one &lt;i&gt;&#10;two&lt;/script&gt;\"");
    // A link that starts with a blank and mixes its letter case, to get past a plain comparison
    // with "javascript:"; the row is expected below with no link at all.
    Edit(Xml(), "F_L_ORG=\"file:///data/R%26D/z.txt\"", "F_L_ORG=\" JavaScript:window.qdxInjected=1\"");
    // The page must still show levels 0 and 1 for this section, as the tree has them, and not the
    // number claimed here.
    Edit(Xml(), "TopLevel=\"1\"", "TopLevel=\"100000\"");
    // The value can't be used as a font: the rule for the first section falls back to Times New
    // Roman, while the third, left as exported, has Verdana.
    Edit(Xml(), "FontStyle=\"Verdana\"",
         "FontStyle=\"x;}&lt;/STYLE&gt;&lt;script&gt;window.qdxInjected=1&lt;/script&gt;\"");
    ExportInput second = VirtualTree();
    second.folder = "/data/R&D";
    // The second inspection differs in view and colour, so a setting that leaked from one section
    // into another would show in the lines compared below.
    ASSERT_EQ(PreparePage(second, {{u"pub_str_TableView", "0"}, {u"pub_str_ForeColor", "BLUE"}}, "APPEND"), 0);
    ASSERT_EQ(PreparePage(MixedTree(), {{u"pub_str_ShowHyperlink", "1"}, {u"pub_str_FileLocationShow", "1"}}, "APPEND"),
              0);

    const std::string page = Structure();
    EXPECT_EQ(page.find("MISMATCH"), std::string::npos) << page;
    // The markup planted in the font style and the body must not have become a script of the page.
    EXPECT_NE(page.find("inline scripts 0 images ['OF.gif', 'col.gif']\n"), std::string::npos) << page;
    // The second number of each level pair counts the sections from 0, and the row names end in
    // the section number from 1, as iT1 and iT3. Without them the same rows of two inspections
    // would share an id. The line feed added to the first mail body appears as br 1, where the
    // unedited table row has br 0.
    for (const char* line :
         {"section 1 #E4F8D3 levels 0,0 1,0 widths 35 70 headers File Name|Type|Location|Size|Title|Body\n",
          "  row iT1 2 1 m.eml|EML|/a<b>/m.eml|3||one <i>two</script> links file:///data/R%26D/a%3Cb%3E/m.eml "
          "edit fnShowEdit:TTL br 1\n",
          "  row iT1 1 1 z.txt|TXT|/z.txt|7|| links - edit fnShowEdit:TTL br 0\n",
          "section 2 #E4F8D3 levels 0,1 1,1 widths 35 70 headers \n",
          "  row Fl 2 1 File Name x.doc Author : Ann links file:///data/v/x.doc edit fnShowEditFlat:AU br 0\n",
          "section 3 #E4F8D3 levels 0,2 1,2 widths 35 70 headers File Name|Type|Size|Title|Body\n",
          "  row iT3 1 1 z.txt|TXT|7|| links - edit fnShowEdit:TTL br 0\n"})
        EXPECT_NE(page.find(line), std::string::npos) << line << " not in\n" << page;
    // The style rules are looked up in the page's text itself: each section has its own, told
    // apart by the number in its selector.
    const std::string html = xmltest::ReadAll(Page());
    for (const char* rule : {"    #iT1 {vertical-align:top;text-align:left; font:10pt Times New Roman bold ;color:ff;}",
                             "    #iS2 {vertical-align:top;text-align:right; font:10pt Verdana bold ;color:BLUE;}",
                             "    #iT3 {vertical-align:top;text-align:left; font:10pt Verdana bold ;color:ff;}"})
        EXPECT_NE(html.find(rule), std::string::npos) << rule << " not in\n" << html.substr(0, 1500);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(DataExportPageTest, FailuresAreNeverReportedAsSuccess)
{
    // The companion folder can't be made: a file holds its name.
    xmltest::WriteAll(temp_.File("Data_FILES"), "in the way");
    // The failure has to show in the status, in a box and in the message, and no page may be left
    // that looks finished.
    EXPECT_GT(PreparePage(MixedTree()), 0);
    EXPECT_TRUE(boxes_.Showed("(fnCopyFiles)"));
    EXPECT_EQ(message_, "Error in Exporting !");
    EXPECT_FALSE(std::filesystem::exists(Page()));
    // The blocking file and the document of the failed run are removed, so the next part fails for
    // its own reason and not for this one.
    std::filesystem::remove(temp_.File("Data_FILES"));
    std::filesystem::remove(Xml());

    // An export whose parameters are missing saves no document: no page either.
    xmltest::BoxRecorder::Boxes().clear();
    ExportInput input = MixedTree();
    // The steps are written out because PreparePage would write the parameter file again: it has
    // to be removed between the writing of the inputs and the call.
    input.Write(temp_.Path());
    std::filesystem::remove(temp_.File("ExportParameters.txt"));
    auto object = NewObject();
    PutDataExport(object.Get(), Xml());
    Put(object.Get(), u"pub_str_HTMLViewFileName", Page());
    Put(object.Get(), u"pub_str_IEVersion", "5");
    EXPECT_GT(Call(object.Get(), u"ViewInHTML_For_Export"), 0);
    EXPECT_EQ(Get(object.Get(), u"pub_str_ErrorMessage"), "Error in Exporting !");
    EXPECT_TRUE(boxes_.Showed("Error in Parameter File !"));
    EXPECT_FALSE(std::filesystem::exists(Page()));

    // A section whose settings don't read, and a row missing a field: the page is completed, the
    // run is not a success.
    struct Case {
        // The text to replace in the saved document, its replacement, the routine the box must
        // name and the status expected from the run.
        std::string what, with, box;
        int16_t status;
    };
    // 300 is too large for the setting and gives 6, VB's overflow; the missing attribute gives 91,
    // VB's code for an object that isn't set. The first text is written as the document holds it,
    // with its quotes and ampersand escaped.
    const std::vector<Case> cases = {
        {"TableView=\"1\"", "TableView=\"300\"", "(fnGetAttributeFromExport)", 6},
        {"TTL=\"Q&amp;A &quot;1&quot;\"", "", "(fnGetChild_For_Export)", 91},
    };
    for (const Case& c : cases) {
        xmltest::BoxRecorder::Boxes().clear();
        // A good export comes first, in OVERWRITE mode, so each case damages a fresh document. The
        // append then meets the damage while it builds the page for the earlier section.
        ASSERT_EQ(PreparePage(MixedTree()), 0);
        Edit(Xml(), c.what, c.with);
        EXPECT_EQ(PreparePage(MixedTree(), {}, "APPEND"), c.status) << c.box;
        EXPECT_TRUE(boxes_.Showed(c.box));
        EXPECT_TRUE(boxes_.Showed("Error in Exporting !"));
        EXPECT_EQ(message_, "Error in Exporting !");
        const std::string html = xmltest::ReadAll(Page());
        // The closing tags and the footer show that the writing went on to the end after the
        // error, even though the run reports a failure.
        EXPECT_TRUE(html.ends_with("</body></html>\n")) << c.box;
        EXPECT_NE(html.find("    Published with Quiddex</font></td>"), std::string::npos);
    }
}

TEST_F(DataExportPageTest, DataExportBelowVersionSixNamesTheDocumentAfterThePage)
{
    MixedTree().Write(temp_.Path());
    auto object = NewObject();
    // This name is not the one used: with version 5 the document is called after the page, so
    // Report.HTM leads to Report.xml and Report_FILES. The ending is cut in capitals too, while
    // the page keeps the spelling it was given.
    PutDataExport(object.Get(), temp_.File("ignored.xml"));
    Put(object.Get(), u"pub_str_HTMLViewFileName", temp_.File("Report.HTM"));
    Put(object.Get(), u"pub_str_IEVersion", "5");
    // This goes through the general export call and not ViewInHTML_For_Export; with the version
    // below six it must still write the page, its document and the companion folder.
    EXPECT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    EXPECT_EQ(Get(object.Get(), u"pub_str_LaunchXmlHtml"), temp_.File("Report.HTM"));
    EXPECT_TRUE(std::filesystem::exists(temp_.File("Report.xml")));
    EXPECT_TRUE(std::filesystem::exists(temp_.File("Report_FILES/editProperty.html")));
    // The page has to load the document by its derived name, or it would open without data.
    EXPECT_NE(xmltest::ReadAll(temp_.File("Report.HTM")).find("fnGetTagsExport('Report_FILES','Report.xml',0,'')"),
              std::string::npos);
}

} // namespace
