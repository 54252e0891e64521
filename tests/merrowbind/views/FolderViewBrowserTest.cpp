// The folder views in headless Chromium: the rendered dynamic view and the plain page of a tree
// three levels deep, with names that try to break out of the page.
#include "FolderViewSupport.h"

#include <filesystem>

using namespace viewtest;
using testsupport::ShellQuote;

namespace {

const std::vector<std::string> HostileNames = {"R&D",  "<script>alert(1)<", "script>", "O'Brien \"x\".txt", "a<b",
                                               "f.txt"};
const std::string HostileHeader = "</script><img src=x onerror=\"window.qdxInjected=1\">";

std::string NamesJson(const std::vector<std::string>& names)
{
    std::string json = "[";
    for (const std::string& n : names) {
        json += json.size() > 1 ? ",\"" : "\"";
        for (const char c : n)
            json += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
        json += "\"";
    }
    return json + "]";
}

class FolderViewBrowserTest : public FolderViewTest {
protected:
    void Check(const std::string& page, const std::vector<std::string>& rowTexts, const std::string& screenshot = "")
    {
        const std::string names = temp_.File("names.json");
        xmltest::WriteAll(names, NamesJson(rowTexts));
        const std::string output = Python("folder_view_browser.py",
                                          ShellQuote(page) + " " + ShellQuote(names)
                                              + (screenshot.empty() ? "" : " " + ShellQuote(screenshot)));
        EXPECT_NE(output.find("ok"), std::string::npos) << output;
    }
    std::map<std::u16string, std::string> Hostile() const
    {
        return {{u"pub_str_CustomHeader", HostileHeader}, {u"pub_str_InsType", "R&D <b>"}};
    }
    // Root, R&D, the two halves of the script path, the files: in document order, as the names are.
    std::vector<std::string> RowTexts() const
    {
        const auto& n = HostileNames;
        return {"proj", n[0], n[1], n[2], n[3], n[4], n[5]};
    }
};

TEST_F(FolderViewBrowserTest, RenderedDynamicViewExpandsAndCollapses)
{
    const std::string xml = temp_.File("a{1}.xml");
    ASSERT_EQ(PrepareView(FolderTree("proj", HostileNames), xml, Hostile()), 0);
    const platform::xml::RenderOutcome page = platform::xml::RenderPage(xml);
    ASSERT_TRUE(page.rendered) << page.message;
    const std::string screenshots = std::string(QDX_APP_DIR) + "/../screenshots/folder-view.png";
    Check(page.htmlPath, RowTexts(), screenshots);
}

TEST_F(FolderViewBrowserTest, PlainPageForOlderBrowsersExpandsAndCollapses)
{
    const std::string htm = temp_.File("a{1}.htm");
    ASSERT_EQ(PrepareView(FolderTree("proj", HostileNames), htm,
                          [&] {
                              auto changes = Hostile();
                              changes[u"pub_str_IEVersion"] = "5";
                              return changes;
                          }()),
              0);
    ASSERT_TRUE(std::filesystem::exists(temp_.File("a{1}.xml")));
    ASSERT_TRUE(std::filesystem::exists(temp_.File("a{1}_FILES/scripts.js")));
    // The property lists before the root give rows of level -9, which the tree leaves alone.
    Check(htm, RowTexts());
}

} // namespace
