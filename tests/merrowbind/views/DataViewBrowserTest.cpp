// The data export view in headless Chromium: a document holding a table-layout and a
// record-layout inspection, with names, print names, values and mail bodies that try to break out
// of the page.
#include "DataViewSupport.h"

using namespace viewtest;
using testsupport::ShellQuote;

namespace {

const std::string HostileHeader = "</script><img src=x onerror=\"window.qdxInjected=1\">";

std::string Json(const std::vector<std::string>& texts)
{
    std::string json = "[";
    for (const std::string& t : texts) {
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
    auto records = hostile;
    records[u"pub_str_TableView"] = "0";
    records[u"pub_str_AppOvrUpd"] = "APPEND";
    ASSERT_EQ(PrepareDataView(DataTree(), xml, hostile), 0);
    ASSERT_EQ(PrepareDataView(DataTree("proj", "Second <i>"), xml, records), 0);
    const std::string page = Rendered(xml);
    const std::string texts = temp_.File("texts.json");
    xmltest::WriteAll(texts,
                      Json({"a&b", "Report <draft> & \"final\"", "Second <i>", "Owner </script>",
                            "line <1>\n</script>two", HostileHeader, "R&D <b>"}));
    const std::string screenshot = std::string(QDX_APP_DIR) + "/../screenshots/data-view.png";
    const std::string output = Python(
        "data_view_browser.py", "view " + ShellQuote(page) + " " + ShellQuote(texts) + " " + ShellQuote(screenshot));
    EXPECT_NE(output.find("ok 2 sections"), std::string::npos) << output;
}

} // namespace
