// The data export view driven through the registered library as the program drives it: the
// export files of a small tree with the fields the view treats apart, the program's puts, the
// method, and the page rendered as a browser is given it.
#pragma once

#include "FolderViewSupport.h"

namespace viewtest {

// A tree two folders deep with files; its cells hold what tries to break out of a page.
inline ExportInput DataTree(const std::string& root = "proj", const std::string& title = "Report <draft> & \"final\"")
{
    ExportInput input;
    input.folder = "/data/" + root;
    input.fields = {{"FILE_NAME", "File Name"},
                    {"FILE_TYPE", "Type"},
                    {"FILE_LOCATION", "Location"},
                    {"TITLE", "Title"},
                    {"CUST_PROP_Owner", "Owner </script>"},
                    {"FILE_SIZE", "Size", "3", "0009"},
                    {"MAIL_BODY", "Body"}};
    const std::string& f = input.folder;
    const std::string body = "<!@#$%*MAILBODYSTART*%$#@!>line <1>\r\n</script>two<!@#$%*MAILBODYEND*%$#@!>";
    input.nodes = {
        {"0", {root, "FLD", f, " ", " ", "", " "}, "FLD", f, root, "2"},
        {"1", {"a&b", "FLD", f + "/a&b", " ", " ", "", " "}, "FLD", f + "/a&b", root + "/a&b", "2"},
        {"2",
         {"r.doc", "DOC", f + "/a&b/r.doc", title, "Ann", "10", " "},
         "DOC",
         f + "/a&b/r.doc",
         root + "/a&b/r.doc",
         "3"},
        {"3", {"sub", "FLD", f + "/a&b/sub", " ", " ", "", " "}, "FLD", f + "/a&b/sub", root + "/a&b/sub", "2"},
        {"4",
         {"m.eml", "EML", f + "/a&b/sub/m.eml", "Mail", "Bob", "20", body},
         "EML",
         f + "/a&b/sub/m.eml",
         root + "/a&b/sub/m.eml",
         "3"},
        {"5", {"t.txt", "TXT", f + "/t.txt", " ", " ", "30", " "}, "TXT", f + "/t.txt", root + "/t.txt", "1"},
    };
    return input;
}

class DataViewTest : public FolderViewTest {
protected:
    // The program's puts for a data export; `changes` replaces single values.
    void PutDataView(IDispatch* object, const std::string& xmlPath,
                     const std::map<std::u16string, std::string>& changes)
    {
        PutDataExport(object, xmlPath);
        const std::map<std::u16string, std::string> view = {
            {u"pub_str_ShowCustomHeader", "1"}, {u"pub_str_ShowSaveButton", "1"}, {u"pub_str_ShowPrintButton", "1"}};
        for (const auto& [name, value] : view)
            Put(object, name, value);
        for (const auto& [name, value] : changes)
            Put(object, name, value);
    }

    // Exports the tree into the document (appending when AppOvrUpd says so) and prepares its
    // view; the method's result.
    int16_t PrepareDataView(const ExportInput& input, const std::string& xmlPath,
                            const std::map<std::u16string, std::string>& changes = {})
    {
        input.Write(temp_.Path());
        auto object = NewObject();
        PutDataView(object.Get(), xmlPath, changes);
        const int16_t result = Call(object.Get(), u"PrepareXmlDataExport");
        message_ = Get(object.Get(), u"pub_str_ErrorMessage");
        return result;
    }

    // The rendered page of a prepared document, failing the test when it does not render.
    std::string Rendered(const std::string& xmlPath)
    {
        const platform::xml::RenderOutcome page = platform::xml::RenderPage(xmlPath);
        EXPECT_TRUE(page.rendered) << page.message;
        return page.htmlPath;
    }

    std::string message_;
};

} // namespace viewtest
