// The page writers' text helpers and escapes, the companion folder and the impose edit page,
// called directly.
#include "GoldenFile.h"

#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/PageText.h"
#include "merrowbind/xml/ExportToXMLState.h"

#include <filesystem>

using namespace merrowbind::views;
using merrowbind::xml::State;
using xmltest::BoxRecorder;

namespace {

// The text helpers are checked as pure functions against tables of input and expected output. The
// companion folder tests work through the shared State(): Document stores the path of an XML file
// there, fnCopyFiles reads it, copies the page files and records the companion folder, and
// fnCreateEditDialog writes its page into that recorded folder. The calls therefore have to come
// in that order. The fixture resets the shared state around each test and swaps in a source folder
// of its own.
TEST(PageText, HelpersAndEscapes)
{
    struct Case {
        std::string input;
        std::string replaced, text, attribute, templateAttribute, script;
    };
    // Only fnReplaceAllSpChr trims, and it leaves angle brackets alone. No helper recognises text
    // that is already escaped, so an ampersand entity is escaped again. The template variant
    // differs from the plain attribute one in doubling braces, a{1} becoming a{{1}}, which a
    // stylesheet reads as literal braces. The script variant writes angle brackets as \x3C and
    // \x3E, so a closing script tag inside a string cannot end the script element.
    const std::vector<Case> cases = {
        {"  R&D  ", "R&amp;D", "  R&amp;D  ", "  R&amp;D  ", "  R&amp;D  ", "  R\\x26D  "},
        {"&amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;", "&amp;amp;", "\\x26amp;"},
        {"   ", "", "   ", "   ", "   ", "   "},
        {"", "", "", "", "", ""},
        {"a<b>", "a<b>", "a&lt;b&gt;", "a&lt;b&gt;", "a&lt;b&gt;", "a\\x3Cb\\x3E"},
        {"O'Brien \"x\"", "O'Brien \"x\"", "O'Brien \"x\"", "O&#39;Brien &quot;x&quot;", "O&#39;Brien &quot;x&quot;",
         "O\\'Brien \\\"x\\\""},
        {"a{1}", "a{1}", "a{1}", "a{1}", "a{{1}}", "a{1}"},
        {"c:\\x\r\n", "c:\\x\r\n", "c:\\x\r\n", "c:\\x\r\n", "c:\\x\r\n", "c:\\\\x\\r\\n"},
        {"</script>", "</script>", "&lt;/script&gt;", "&lt;/script&gt;", "&lt;/script&gt;", "\\x3C/script\\x3E"},
    };
    // One string goes through all five helpers in turn, so the first must not alter its argument:
    // EscapeText still expects the outer blanks that fnReplaceAllSpChr trimmed from its result.
    for (Case c : cases) {
        EXPECT_EQ(fnReplaceAllSpChr(c.input), c.replaced) << c.input;
        EXPECT_EQ(EscapeText(c.input), c.text) << c.input;
        EXPECT_EQ(EscapeAttribute(c.input), c.attribute) << c.input;
        EXPECT_EQ(EscapeTemplateAttribute(c.input), c.templateAttribute) << c.input;
        EXPECT_EQ(EscapeScriptString(c.input), c.script) << c.input;
    }
    std::string ab = "ab", empty;
    EXPECT_EQ(fnMultiString(ab, 3), "ababab");
    EXPECT_EQ(fnMultiString(ab, 0), "");
    // A negative count gives an empty string, just as zero does.
    EXPECT_EQ(fnMultiString(ab, -2), "");
    EXPECT_EQ(fnMultiString(empty, 4), "");
    // Braces are encoded one by one without being paired, so the unbalanced }} becomes %7D%7D.
    EXPECT_EQ(PageFolderName("a{1}}_FILES"), "a%7B1%7D%7D_FILES");
}

TEST(CompanionFolder, NamesAndEditPageColours)
{
    // The extension is matched in lower case only, so Report.XML keeps it, and a.xml.xml loses
    // both of its endings. A name without the extension just gets the suffix.
    const std::vector<std::pair<std::string, std::string>> names = {{"Report.xml", "Report_FILES"},
                                                                    {"Report.XML", "Report.XML_FILES"},
                                                                    {"a.xml.xml", "a_FILES"},
                                                                    {"a{1}.xml", "a{1}_FILES"},
                                                                    {"x", "x_FILES"}};
    for (const auto& [file, folder] : names)
        EXPECT_EQ(CompanionFolderName(file), folder) << file;
    // A colour passes as # with three or six hex digits or as a word of letters. Seven digits, a
    // blank, a quote or a digit in a word brings the default #E4F8D3, as does an empty value.
    const std::vector<std::pair<std::string, std::string>> colours = {
        {"#D3F8E4", "#D3F8E4"}, {"#abc", "#abc"},        {"BLACK", "BLACK"},
        {"", "#E4F8D3"},        {"#1234567", "#E4F8D3"}, {"red' onload='x", "#E4F8D3"},
        {"#12 34", "#E4F8D3"},  {"blue2", "#E4F8D3"}};
    for (const auto& [colour, written] : colours)
        EXPECT_EQ(EditPageColour(colour), written) << colour;
}

class CompanionFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        merrowbind::xml::ResetState();
        source_ = temp_.File("source/");
        std::filesystem::create_directories(source_);
        // Each source file holds its own name after "new", so a copy shows both that it is fresh
        // and that it came from the right file.
        for (const std::string_view name : PageFileNames)
            xmltest::WriteAll(source_ + std::string(name), "new " + std::string(name));
        old_ = ReplacePageFilesFolder(source_);
    }
    void TearDown() override
    {
        // The source folder setting outlives the test; without this, later tests in the process
        // would go on copying from this test's folder.
        ReplacePageFilesFolder(old_);
        merrowbind::xml::ResetState();
    }
    std::string Document(const std::string& relative)
    {
        const std::string path = temp_.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        xmltest::WriteAll(path, "<QuiddexFolders/>");
        State().XMLDataFileName = path;
        return path;
    }

    testsupport::TempFolder temp_;
    BoxRecorder boxes_;
    std::string source_, old_;
};

TEST_F(CompanionFolderTest, CopiesIntoTheDocumentsOwnFolderAndReusesIt)
{
    // The parent folder has .xml in its name on purpose: the extension may be taken off the file
    // name only, never off the whole path.
    Document("data.xml.old/a.xml");
    const std::string companion = temp_.File("data.xml.old/a_FILES/");
    std::filesystem::create_directories(companion);
    // scripts.js is one of the page files and must be overwritten, while mine.txt is not and must
    // survive.
    xmltest::WriteAll(companion + "scripts.js", "old");
    xmltest::WriteAll(companion + "mine.txt", "kept");
    std::string folder, name;
    ASSERT_EQ(fnCopyFiles(folder, name), 0);
    EXPECT_EQ(folder, temp_.File("data.xml.old/"));
    EXPECT_EQ(name, "a_FILES");
    EXPECT_EQ(State().XmlFileName, "a.xml");
    EXPECT_EQ(State().CompanionFolderPath, companion);
    for (const std::string_view file : PageFileNames)
        EXPECT_EQ(xmltest::ReadAll(companion + std::string(file)), "new " + std::string(file));
    EXPECT_EQ(xmltest::ReadAll(companion + "mine.txt"), "kept");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(CompanionFolderTest, MissingSourceOrDocumentFailsWithItsBox)
{
    Document("d.xml");
    // Copying follows the order of PageFileNames and stops at the first missing file. What was
    // already copied stays, but the companion path remains unset.
    std::filesystem::remove(source_ + "col.gif");
    std::string folder, name;
    EXPECT_EQ(fnCopyFiles(folder, name), 53);
    EXPECT_TRUE(boxes_.Showed("(fnCopyFiles)"));
    EXPECT_EQ(State().CompanionFolderPath, "");
    EXPECT_TRUE(std::filesystem::exists(temp_.File("d_FILES/CF.gif")));   // copied before the gap
    EXPECT_FALSE(std::filesystem::exists(temp_.File("d_FILES/exp.gif"))); // not after it

    // Without clearing, the box of the first failure would satisfy the check after the second.
    BoxRecorder::Boxes().clear();
    State().XMLDataFileName = temp_.File("absent.xml");
    EXPECT_EQ(fnCopyFiles(folder, name), 53);
    EXPECT_TRUE(boxes_.Showed("(fnCopyFiles)"));
}

TEST_F(CompanionFolderTest, EditPageIsWrittenInTheBracedFolder)
{
    Document("a{1}.xml");
    std::string folder, name;
    ASSERT_EQ(fnCopyFiles(folder, name), 0);
    State().BackColorBody = "#D3F8E4";
    std::string unused;
    ASSERT_EQ(fnCreateEditDialog(unused), 0);
    // The second call must replace the page: text appended to the first one would no longer match
    // the golden copy.
    ASSERT_EQ(fnCreateEditDialog(unused), 0);
    const std::string page = temp_.File("a{1}_FILES/editProperty.html");
    viewtest::ExpectGolden(page, "editProperty.html");

    State().CompanionFolderPath = temp_.File("missing/");
    EXPECT_EQ(fnCreateEditDialog(unused), 76);
    EXPECT_EQ(State().ErrorLevel, 76);
    EXPECT_TRUE(boxes_.Showed("(fnCreateEditDialog)"));
}

} // namespace
