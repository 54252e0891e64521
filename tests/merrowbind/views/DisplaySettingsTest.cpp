// Each Inspection's display settings read back into the module state, and the style rules of its
// cells, called directly over small documents.
#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/XmlTestSupport.h"

#include "platform/xml/XmlDocument.h"

#include <sstream>

using namespace merrowbind::views;
using merrowbind::xml::ExportToXMLState;
using merrowbind::xml::State;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using xmltest::BoxRecorder;

namespace {

// The functions under test write their results into the one module state, so it is reset on both
// sides of a test: no setting or document leaks in from an earlier test or out to a later one.
class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { merrowbind::xml::ResetState(); }
    void TearDown() override { merrowbind::xml::ResetState(); }

    // The first Inspection of the document text.
    XmlNode Inspection(const std::string& xml)
    {
        // EXPECT, because ASSERT cannot be used in a function that returns a value; a text that
        // fails to load is reported and the test runs on. The Inspection must be the root's first
        // child, with nothing before it.
        EXPECT_TRUE(document_.LoadXml(xml)) << xml;
        return document_.DocumentElement().FirstChild();
    }

    // A member, so that the document outlives the helper that hands out one of its nodes. Each
    // call loads the next text into it, so a node is used before the helper is called again.
    XmlDocument document_;
    BoxRecorder boxes_;
    testsupport::TempFolder temp_;
};

// Puts a bar in place of each line end, so a whole file compares as one literal. A last line
// without a line feed gets its bar too: "a\nb" and "a\nb\n" both give "a|b|".
std::string Lines(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        out += line + "|";
    return out;
}

// Attributes are taken in the order they stand in the element, and a pass address is kept only if
// RHlink is nonzero at that moment. RHLinkType therefore has to come before the addresses it
// governs.
TEST_F(DisplaySettingsTest, PassAddressesSurviveOnlyWhileLinksAreRelative)
{
    struct Case {
        uint8_t before; // RHlink before the element is read
        std::string attributes;
        std::string pass, pass1;
    };
    const std::string locations =
        R"( InsFolderLocationPass="file:///d/a%20b/" InsFolderLocationPass1="file:///d/a%20b")";
    const std::vector<Case> cases = {
        {0, R"(RHLinkType="1")" + locations, "file:///d/a%20b/", "file:///d/a%20b"},
        {1, R"(RHLinkType="0")" + locations, "", ""},
        {1, locations, "file:///d/a%20b/", "file:///d/a%20b"}, // no RHLinkType: the earlier value holds
        {0, locations, "", ""},
        {0, locations + R"( RHLinkType="1")", "", ""}, // read after them: too late
        {0, R"(rhlinktype="1" insfolderlocationpass="file:///x")", "file:///x", ""},
    };
    for (const Case& c : cases) {
        // Absent attributes leave the state as it was, so each case sets its own starting link
        // type and clears the addresses the case before may have left.
        State().RHlink = c.before;
        State().InsFolderLocationPass = State().InsFolderLocationPass1 = "";
        SummaryTexts summary;
        ASSERT_EQ(fnGetAttributeFromExport(Inspection("<Q><Inspection " + c.attributes + "/></Q>"), summary), 0);
        EXPECT_EQ(State().InsFolderLocationPass, c.pass) << c.attributes;
        EXPECT_EQ(State().InsFolderLocationPass1, c.pass1) << c.attributes;
    }
}

TEST_F(DisplaySettingsTest, UnkIdNamesTheCellIds)
{
    // Blanks around the number are dropped and reading stops at the first character that is no
    // digit, so 12abc gives 12. Text without a usable number gives 0 and still returns success,
    // unlike the numeric settings, which stop with an error.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" 7 ", "7"}, {"12abc", "12"}, {"x9", "0"}, {"", "0"}, {"-3", "0"}};
    for (const auto& [value, number] : cases) {
        SummaryTexts summary;
        ASSERT_EQ(fnGetAttributeFromExport(Inspection("<Q><Inspection unkid='" + value + "'/></Q>"), summary), 0);
        // The ids are built from the parsed number and not from the raw attribute, so no other
        // text of the document can get into them.
        EXPECT_EQ(State().UnkIdText, number) << value;
        EXPECT_EQ(State().CellIdLeft, "iT" + number) << value;
        EXPECT_EQ(State().CellIdRight, "iS" + number) << value;
    }
}

TEST_F(DisplaySettingsTest, ReadsEveryAttributeInAnyCaseAndKeepsWhatIsAbsent)
{
    ExportToXMLState& s = State();
    // These two settings and the last summary text have no attribute in the element below; their
    // values must survive the call.
    s.ShowFileType = 1;
    s.InsType = "kept";
    SummaryTexts summary{"", "", "", "", "untouched"};
    // The folders nest down to level 2 because a TopLevel of 2 would otherwise be cut. The unknown
    // attribute Other must be passed over without an error.
    const XmlNode inspection =
        Inspection(R"(<Q><Inspection DATE="12/01/2026" time="10:11:12" Folder="/d/R&amp;D &lt;x&gt;"
        noOfFoldersInspected="3" TOPLEVEL="2" tableview="1" FontStyle="Arial, sans-serif" fontsize="10.5"
        ForeColor="#FF0000" BackColorBody="white" BackColorHeader="#abc" FileLocationShow="2" ShowHyperlink="0"
        ShowFolderName="1" ShowInsType="1" ShowInsDateTime="1" ShowFolderCount="1" ShowFileCount="1"
        ShowCustomHeader="1" ExportView="1" CustomProp="1" InsFolderLocation="/d/R&amp;D/" InsFolderLocation1="R&amp;D"
        Other="x"><Folder level="0"><Folder level="1"><Folder level="2"/></Folder></Folder></Inspection></Q>)");
    ASSERT_EQ(fnGetAttributeFromExport(inspection, summary), 0);
    EXPECT_EQ(summary.date, "12/01/2026");
    EXPECT_EQ(summary.time, "10:11:12");
    EXPECT_EQ(summary.folder, "/d/R&D <x>"); // raw: every writer escapes it where it lands
    EXPECT_EQ(summary.folders, "3");
    EXPECT_EQ(summary.files, "untouched");
    EXPECT_EQ(s.TopLevel, 2);
    EXPECT_EQ(s.TableView, 1);
    EXPECT_EQ(s.FontStyle, "Arial, sans-serif");
    EXPECT_EQ(s.FontSize, "10.5");
    EXPECT_EQ(s.ForeColor, "#FF0000");
    EXPECT_EQ(s.BackColorBody, "white");
    EXPECT_EQ(s.BackColorHeader, "#abc");
    EXPECT_EQ(s.FileLocationShow, 2);
    EXPECT_EQ(s.ShowHyperlink, 0);
    // The CustomProp attribute is the one that lands in HasCustomFields; the other flags here bear
    // their attribute's name.
    for (const uint8_t flag : {s.ShowFolderName, s.ShowInsType, s.ShowInsDateTime, s.ShowFolderCount, s.ShowFileCount,
                               s.ShowCustomHeader, s.ExportView, s.HasCustomFields})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(s.ShowFileType, 1);
    EXPECT_EQ(s.InsType, "kept");
    EXPECT_EQ(s.InsFolderLocation, "/d/R&D/");
    EXPECT_EQ(s.InsFolderLocation1, "R&D");
}

TEST_F(DisplaySettingsTest, TopLevelIsCutToTheDeepestFolder)
{
    // The file's level 5 must not count, and the deepest folder sits in the second branch, so
    // looking at the first child alone would give 1 instead of 2.
    const std::string tree =
        R"(<Folder level="0"><Folder level="1"/><File level="5"/><Folder level="1"><Folder level="2"/></Folder></Folder>)";
    const std::vector<std::pair<std::string, int32_t>> cases = {{"2", 2}, {"1", 1}, {"2000000000", 2}, {"0", 0}};
    for (const auto& [value, level] : cases) {
        SummaryTexts summary;
        ASSERT_EQ(fnGetAttributeFromExport(
                      Inspection("<Q><Inspection TopLevel='" + value + "'>" + tree + "</Inspection></Q>"), summary),
                  0);
        EXPECT_EQ(State().TopLevel, level) << value;
    }
    // Without any folder the deepest level is 0, so a requested 9 comes out as 0.
    SummaryTexts summary;
    ASSERT_EQ(fnGetAttributeFromExport(Inspection("<Q><Inspection TopLevel='9'/></Q>"), summary), 0);
    EXPECT_EQ(State().TopLevel, 0);
}

TEST_F(DisplaySettingsTest, BadNumberStopsWithItsBoxAndKeepsTheEarlierSettings)
{
    struct Case {
        std::string attributes;
        int32_t number;
    };
    // A number outside the field's range gives 6, as 300 and -1 do for a byte; text that is no
    // number gives 13. The bad value stands between two good ones to show where reading stops.
    const std::vector<Case> cases = {
        {R"(FontSize="14" TableView="300" FileLocationShow="2")", 6},
        {R"(FontSize="14" ShowHyperlink="yes" FileLocationShow="2")", 13},
        {R"(FontSize="14" TopLevel="deep" FileLocationShow="2")", 13},
        {R"(FontSize="14" RHLinkType="-1" FileLocationShow="2")", 6},
    };
    for (const Case& c : cases) {
        // With state and boxes emptied for each case, the single box and the font size checked
        // below can come only from this call.
        merrowbind::xml::ResetState();
        BoxRecorder::Boxes().clear();
        SummaryTexts summary;
        EXPECT_EQ(fnGetAttributeFromExport(Inspection("<Q><Inspection " + c.attributes + "/></Q>"), summary), c.number)
            << c.attributes;
        EXPECT_EQ(State().ErrorLevel, c.number);
        EXPECT_FALSE(State().ErrorMessage.empty());
        // ASSERT, since the lines below index the first box and would read past the end of an
        // empty list.
        ASSERT_EQ(BoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(BoxRecorder::Boxes()[0].text, State().ErrorMessage + "(fnGetAttributeFromExport)");
        EXPECT_EQ(BoxRecorder::Boxes()[0].icon, platform::box::Icon::Critical);
        // What was read before the bad attribute stays, with no rollback, while FileLocationShow
        // comes after it and keeps its reset value 0.
        EXPECT_EQ(State().FontSize, "14");
        EXPECT_EQ(State().FileLocationShow, 0);
    }
}

TEST(CssValues, OnlyValuesThatCannotLeaveTheirRule)
{
    struct Case {
        std::string value, colour, size, font;
    };
    // A refused value is replaced whole, never trimmed: "1." gives 12 and not 1. The same text can
    // pass one rule and fail another: 12 is a size and a font name but no colour, and 10.5 fails
    // as a font because of its dot.
    const std::vector<Case> cases = {
        {"#D3F8E4", "#D3F8E4", "12", "Times New Roman"},
        {"BLACK", "BLACK", "12", "BLACK"},
        {"12", "fallback", "12", "12"},
        {"10.5", "fallback", "10.5", "Times New Roman"},
        {"", "fallback", "12", "Times New Roman"},
        {"#1234567", "fallback", "12", "Times New Roman"},
        {"red;}</STYLE><script>x()</script>", "fallback", "12", "Times New Roman"},
        {"Arial, Sans-Serif 2", "fallback", "12", "Arial, Sans-Serif 2"},
        {"Arial\"; color:red", "fallback", "12", "Times New Roman"},
        {"1.", "fallback", "12", "Times New Roman"},
        {"   ", "fallback", "12", "Times New Roman"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CssColour(c.value, "fallback"), c.colour) << c.value;
        EXPECT_EQ(CssFontSize(c.value), c.size) << c.value;
        EXPECT_EQ(CssFontFamily(c.value), c.font) << c.value;
    }
}

// A bad style value is swapped for its field's own default and the call still returns 0, whereas a
// bad number ends the reading. Entities are decoded before the check, so the escaped closing style
// tag is judged as the real one.
TEST_F(DisplaySettingsTest, CraftedStylesNeverReachTheState)
{
    SummaryTexts summary;
    ASSERT_EQ(fnGetAttributeFromExport(Inspection(R"(<Q><Inspection FontStyle="x;}&lt;/style&gt;" FontSize="12pt;x"
        ForeColor="red&quot;" BackColorBody="#12345678" BackColorHeader="a b"/></Q>)"),
                                       summary),
              0);
    EXPECT_EQ(State().FontStyle, "Times New Roman");
    EXPECT_EQ(State().FontSize, "12");
    EXPECT_EQ(State().ForeColor, "BLACK");
    EXPECT_EQ(State().BackColorBody, "#E4F8D3");
    EXPECT_EQ(State().BackColorHeader, "#66cccc");
}

TEST_F(DisplaySettingsTest, StyleRulesForEveryInspectionInDocumentOrder)
{
    struct Case {
        std::string document, lines;
    };
    // The third inspection has no size or colour and must get the defaults, not the 14 and BLUE of
    // the one before it. Elements other than inspections add no rules, and a document without
    // inspections gives an empty file and success.
    const std::vector<Case> cases = {
        {R"(<QuiddexFolders><Fields_XML/><Inspection UnkID="1" FontStyle="Arial" FontSize="10" ForeColor="#FF0000"/>
            <Inspection UnkID=" 2 " fontsize="14" fontstyle="Verdana" forecolor="BLUE"/>
            <inspection UnkID="3" FontStyle="x;}&lt;/style&gt;"/></QuiddexFolders>)",
         "    #iT1 {vertical-align:top;text-align:left; font:10pt Arial bold ;color:#FF0000;}|"
         "    #iS1 {vertical-align:top;text-align:right; font:10pt Arial bold ;color:#FF0000;}|"
         "    #iT2 {vertical-align:top;text-align:left; font:14pt Verdana bold ;color:BLUE;}|"
         "    #iS2 {vertical-align:top;text-align:right; font:14pt Verdana bold ;color:BLUE;}|"
         "    #iT3 {vertical-align:top;text-align:left; font:12pt Times New Roman bold ;color:BLACK;}|"
         "    #iS3 {vertical-align:top;text-align:right; font:12pt Times New Roman bold ;color:BLACK;}|"},
        {"<QuiddexFolders><Fields_XML/><Fields_Print/></QuiddexFolders>", ""},
    };
    for (const Case& c : cases) {
        // fnGetForeColor takes its document from the state and not as an argument, so each case
        // installs a new one there; the state owns it.
        State().XmlDocument = std::make_unique<XmlDocument>();
        ASSERT_TRUE(State().XmlDocument->LoadXml(c.document));
        const std::string path = temp_.File("rules.css");
        PageWriter page(path);
        ASSERT_EQ(fnGetForeColor(page), 0);
        // Closed before the file is read back, so that everything written has reached it.
        page.Close();
        EXPECT_EQ(Lines(xmltest::ReadAll(path)), c.lines);
    }
    // With no document in the state the call must fail with 91 and show its box, rather than pass
    // for a document without inspections.
    State().XmlDocument.reset();
    PageWriter page(temp_.File("none.css"));
    EXPECT_EQ(fnGetForeColor(page), 91);
    EXPECT_EQ(State().ErrorLevel, 91);
    EXPECT_TRUE(boxes_.Showed("(fnGetForeColor)"));
}

} // namespace
