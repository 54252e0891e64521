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
    ExportInput input;
    input.folder = "/data/" + root;
    input.fields = {{"FILE_NAME", "File Name"}, {"FILE_TYPE", "Type"}, {"FILE_LOCATION", "Location"},
        {"FILE_SIZE", "Size", "3", "0009"}, {"TITLE", "Title"}, {"MAIL_BODY", "Body"}, {"TREE_PATH", "Tree Path"}};
    const std::string& f = input.folder;
    input.nodes = {
        {"0", {root, "FLD", f, "", "", "", root}, "FLD", f, root, "2"},
        {"1", {"a<b>", "FLD", f + "/a<b>", "", "", "", root + "/a<b>"}, "FLD", f + "/a<b>", root + "/a<b>", "2"},
        {"2", {"report.doc", "DOC", f + "/a<b>/report.doc", "12", "Q&A \"1\"", "", root + "/a<b>/report.doc"}, "DOC",
            f + "/a<b>/report.doc", root + "/a<b>/report.doc", "1"},
        {"3", {"m.eml", "EML", f + "/a<b>/m.eml", "3", "", "one <i> two</script>", root + "/a<b>/m.eml"}, "EML",
            f + "/a<b>/m.eml", root + "/a<b>/m.eml", "1"},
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
    input.nodes = {
        {"0", {"Group", ""}, "VFLD", "", "Group", "2"},
        {"1", {"Ann", ""}, "VFLD", "", "Group/Ann", "2"},
        {"2", {"x.doc", "Ann"}, "DOC", "/data/v/x.doc", "Group/Ann/x.doc", "1"},
    };
    return input;
}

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
        for (const auto& [name, value] : changes)
            Put(object.Get(), name, value);
        const int16_t result = Call(object.Get(), u"ViewInHTML_For_Export");
        message_ = Get(object.Get(), u"pub_str_ErrorMessage");
        EXPECT_EQ(GetLevel(object.Get()), result);
        return result;
    }
    std::string Xml() { return temp_.File("Data.xml"); }
    std::string Page() { return temp_.File("Data.htm"); }
    std::string Structure() { return Python("data_page.py", ShellQuote(Page()) + " " + ShellQuote(Xml())); }

    std::string message_;
};

const std::string Head = "head text/html; charset=utf-8 scripts Data_FILES/scripts.js,Data_FILES/VBScripts.vbs copy same\n"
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
    };
    const std::string tableHeader = "section 1 #E4F8D3 levels 0,0 1,0 widths 35 70 headers ";
    const std::string summary = "  header InF Inspected Folder : /data/R&D\n  header InF1 Inspected Results :\n"
                                "  info Inspection Type : File System\n"
                                "  info Inspection Date - Time : 15 Dec 2026 - 15:00:00\n  info Folder Count : 3\n";
    const std::vector<Case> cases = {
        {"table, location cut, file type hidden", MixedTree(), {{u"pub_str_ShowFileType", "1"}},
            Head + tableHeader + "File Name|Location|Size|Title|Body\n" + summary + "  info File Count : 4\n"
                "  row HFld 0 0 R&D|||| links file:///data/R%26D edit - br 0\n"
                "  row OFld 1 0 a<b>|/a<b>||| links file:///data/R%26D/a%3Cb%3E edit - br 0\n"
                "  row iT1 2 1 report.doc|/a<b>/report.doc|12|Q&A \"1\"| links file:///data/R%26D/a%3Cb%3E/report.doc "
                "edit fnShowEdit:TTL br 0\n"
                "  row iT1 2 1 m.eml|/a<b>/m.eml|3||one <i> two</script> links file:///data/R%26D/a%3Cb%3E/m.eml "
                "edit fnShowEdit:TTL br 0\n"
                "  row iT1 1 1 z.txt|/z.txt|7|| links file:///data/R%26D/z.txt edit fnShowEdit:TTL br 0\n"},
        {"records, location hidden, no links", MixedTree(),
            {{u"pub_str_TableView", "0"}, {u"pub_str_FileLocationShow", "1"}, {u"pub_str_ShowHyperlink", "1"}},
            Head + tableHeader + "\n" + summary + "  info File Count : 4\n"
                "  row HFld 0 0 File Name R&D Type : FLD Location : Size : Title : Body : links - edit - br 0\n"
                "  row OFld 1 0 File Name a<b> Type : FLD Location : Size : Title : Body : links - edit - br 0\n"
                "  row Fl 2 1 File Name report.doc Type : DOC Location : Size : 12 Title : Q&A \"1\" Body : links - "
                "edit fnShowEditFlat:TTL br 0\n"
                "  row Fl 2 1 File Name m.eml Type : EML Location : Size : 3 Title : Body : one <i> two</script> "
                "links - edit fnShowEditFlat:TTL br 1\n"
                "  row Fl 1 1 File Name z.txt Type : TXT Location : Size : 7 Title : Body : links - "
                "edit fnShowEditFlat:TTL br 0\n"},
        {"folders only, full location", MixedTree(), {{u"pub_str_ShowWithFile", "0"}, {u"pub_str_FileLocationShow", "0"}},
            Head + tableHeader + "File Name|Type|Location|Size|Title|Body\n" + summary
                + "  row HFld 0 0 R&D|FLD|/data/R&D||| links file:///data/R%26D edit - br 0\n"
                  "  row OFld 1 0 a<b>|FLD|/data/R&D/a<b>||| links file:///data/R%26D/a%3Cb%3E edit - br 0\n"},
        {"virtual root", VirtualTree(), {{u"pub_str_InsType", "file system"}},
            Head + tableHeader + "File Name|Author\n"
                "  header InF Inspected Folder : /data/v\n  header InF1 Inspected Results :\n"
                "  info Inspection Type : file system\n  info Inspection Date - Time : 15 Dec 2026 - 15:00:00\n"
                "  info Folder Count : 3\n  info File Count : 4\n"
                "  row HFld 0 0 Group| links - edit - br 0\n  row OFld 1 0 Ann| links - edit - br 0\n"
                "  row iT1 2 1 x.doc|Ann links file:///data/v/x.doc edit fnShowEdit:AU br 0\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(PreparePage(c.input, c.changes), 0) << c.name;
        EXPECT_EQ(message_, "Export is successfully completed !");
        EXPECT_EQ(Structure(), c.expected) << c.name;
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

} // namespace
