// The data export view in headless Chromium: a document holding a table-layout and a
// record-layout inspection, with names, print names, values and mail bodies that try to break out
// of the page.
#include "DataViewSupport.h"

using namespace viewtest;
using testsupport::ShellQuote;

namespace {

// Inside an inline script the closing tag would end it early; taken as markup, the image's failed
// load would set window.qdxInjected, which plain text never does.
const std::string HostileHeader = "</script><img src=x onerror=\"window.qdxInjected=1\">";

// Escapes just the line feed, quote and backslash, enough for the texts passed below; a raw tab or
// carriage return would make the JSON invalid.
std::string Json(const std::vector<std::string>& texts)
{
    std::string json = "[";
    for (const std::string& t : texts) {
        // The length exceeds 1 once an element is in, even an empty one with its two quotes, so a
        // and b give ["a","b"].
        json += json.size() > 1 ? ",\"" : "\"";
        for (const char c : t)
            json += c == '\n' ? std::string("\\n") : c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        json += "\"";
    }
    return json + "]";
}

TEST_F(DataViewTest, BothLayoutsFoldByLevelFolderAndSectionAndShowHostileTextsAsText)
{
    const std::string xml = temp_.File("a{1}.xml");
    const std::map<std::u16string, std::string> hostile = {{u"pub_str_CustomHeader", HostileHeader},
                                                           {u"pub_str_InsType", "R&D <b>"}};
    // A copy, so both inspections carry the hostile header and type. TableView 0 picks the record
    // layout, and APPEND needs the document of the first export to add to.
    auto records = hostile;
    records[u"pub_str_TableView"] = "0";
    records[u"pub_str_AppOvrUpd"] = "APPEND";
    ASSERT_EQ(PrepareDataView(DataTree(), xml, hostile), 0);
    ASSERT_EQ(PrepareDataView(DataTree("proj", "Second <i>"), xml, records), 0);
    const std::string page = Rendered(xml);
    const std::string texts = temp_.File("texts.json");
    // The texts as a reader sees them, unescaped. The mail body is exported with a carriage return
    // and line feed but expected with the line feed alone.
    xmltest::WriteAll(texts,
                      Json({"a&b", "Report <draft> & \"final\"", "Second <i>", "Owner </script>",
                            "line <1>\n</script>two", HostileHeader, "R&D <b>"}));
    const std::string screenshot = std::string(QDX_APP_DIR) + "/../screenshots/data-view.png";
    const std::string output = Python(
        "data_view_browser.py", "view " + ShellQuote(page) + " " + ShellQuote(texts) + " " + ShellQuote(screenshot));
    EXPECT_NE(output.find("ok 2 sections"), std::string::npos) << output;
}

// A chain of 60 folders below the inspected folder, one file in the deepest: 61 level buttons.
ExportInput DeepTree()
{
    ExportInput input;
    input.folder = "/data/deep";
    input.fields = {{"FILE_NAME", "File Name"},
                    {"FILE_TYPE", "Type"},
                    {"FILE_LOCATION", "Location"},
                    {"FILE_SIZE", "Size", "3", "0009"}};
    std::string path = input.folder, tree = "deep";
    // The root is level 0, so the 60 folders of the loop bring the levels to 61.
    input.nodes.push_back({"0", {"deep", "FLD", path, ""}, "FLD", path, tree, "2"});
    for (int level = 1; level <= 60; ++level) {
        const std::string name = "folder " + std::to_string(level);
        path += "/" + name;
        tree += "/" + name;
        input.nodes.push_back({std::to_string(level), {name, "FLD", path, ""}, "FLD", path, tree, "2"});
    }
    // After the loop both paths still name the deepest folder, which therefore receives the file.
    input.nodes.push_back(
        {"61", {"last.txt", "TXT", path + "/last.txt", "5"}, "TXT", path + "/last.txt", tree + "/last.txt", "1"});
    return input;
}

TEST_F(DataViewTest, DeepTreeKeepsItsNamesAndLevelButtonsInTheWindowInBothLayouts)
{
    for (const std::string layout : {"1", "0"}) {
        const std::string xml = temp_.File("Deep.xml");
        ASSERT_EQ(PrepareDataView(DeepTree(), xml, {{u"pub_str_TableView", layout}}), 0);
        const std::string output =
            Python("data_view_browser.py", "deep " + ShellQuote(Rendered(xml)) + " " + ShellQuote(xml));
        EXPECT_NE(output.find("ok 61 buttons"), std::string::npos) << layout << ": " << output;
    }
}

} // namespace
