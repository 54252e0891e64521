// Typing, fonts, page setup, header and footer through "Word.Application", judged by python-docx
// and by the saved XML.
#include <filesystem>
#include <fstream>

#include "WordTestSupport.h"

using namespace wordtest;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

// One part of a saved package as text.
std::string Part(const std::string& docx, const std::string& part)
{
    // With -p unzip writes just the part's bytes to standard output, so the output is the part's
    // own text.
    return RunTool("unzip -p " + ShellQuote(docx) + " " + ShellQuote(part)).output;
}

// Gives the result of one XPath expression as a line. The redirection applies to xmllint, so its
// error message becomes the compared text and shows up in the failed check.
std::string XPath(const std::string& docx, const std::string& part, const std::string& path)
{
    return testsupport::ToolLine("unzip -p " + ShellQuote(docx) + " " + ShellQuote(part) + " | xmllint --xpath "
                                 + ShellQuote(path) + " - 2>&1");
}

} // namespace

class WordEditing : public WordTest {};

TEST_F(WordEditing, FontsApplyToWhatIsTypedNextOrToTheExtendedSelection)
{
    auto selection = NewDocument();
    // Typed before any font property is set, so this run carries no formatting of its own and the
    // report shows None for each property.
    Type("plain ");
    auto font = Get(selection.Get(), u"Font");
    Put(font.Get(), u"Name", Variant("Arial"));
    Put(font.Get(), u"Size", Variant(int32_t(10)));
    Put(font.Get(), u"Bold", Variant(true));
    // Red sits in the low byte of the colour number: 255 is pure red and is reported as FF0000.
    Put(font.Get(), u"Color", Variant(int32_t(255)));
    // The tab is kept and the control character 0x01 is dropped: the report reads 'red\tbold!'.
    Type("red\tbold\x01!");
    // The font set above carries over the paragraph end, so "second" is Arial 10 bold as well.
    ASSERT_EQ(Call(selection.Get(), u"TypeParagraph"), S_OK);
    Type("second");
    // Saved before the selection is extended, so the first file shows the formatting without
    // italics and the second one with them.
    const std::string first = folder_.File("typed.docx");
    ASSERT_EQ(Save(first), S_OK) << Description();

    Variant moved;
    // The second argument, 1, extends the selection instead of just moving it: it now reaches from
    // the end of the typed text back to the start, and the italic set next applies to both
    // paragraphs.
    ASSERT_EQ(Call(selection.Get(), u"HomeKey", {Variant(int32_t(6)), Variant(int32_t(1))}, &moved), S_OK);
    Put(Get(selection.Get(), u"Font").Get(), u"Italic", Variant(true));
    const std::string second = folder_.File("italic.docx");
    ASSERT_EQ(Save(second), S_OK);

    EXPECT_EQ(DocxReport(first),
              "page 612 x 792 margins 72 90 72 90 orientation 0\n"
              "header ''\n"
              "footer ''\n"
              "body 'plain red\\tbold!'\n"
              "  run 'plain ' name=None size=None bold=None italic=None underline=None color=None\n"
              "  run 'red\\tbold!' name=Arial size=10 bold=True italic=None underline=None color=FF0000\n"
              "body 'second'\n"
              "  run 'second' name=Arial size=10 bold=True italic=None underline=None color=FF0000\n");
    // Setting one property leaves the others as they were: "plain " gains italics and still has no
    // name or size, while "second" keeps Arial 10 bold.
    const std::string report = DocxReport(second);
    EXPECT_NE(report.find("run 'plain ' name=None size=None bold=None italic=True"), std::string::npos) << report;
    EXPECT_NE(report.find("run 'second' name=Arial size=10 bold=True italic=True"), std::string::npos) << report;
    // Typed text without a font of its own takes the Normal style.
    EXPECT_NE(Part(first, "word/styles.xml").find("w:ascii=\"Times New Roman\""), std::string::npos);
    // The value counts half points, so 24 means 12 points.
    EXPECT_NE(Part(first, "word/styles.xml").find("<w:sz w:val=\"24\"/>"), std::string::npos);
}

// Seek chooses where typing goes: 9 leads to the header, 10 to the footer and 0 back to the body.
TEST_F(WordEditing, HeaderFooterFieldsAndPageSetup)
{
    NewDocument();
    Seek(9);
    auto font = Get(Selection().Get(), u"Font");
    Put(font.Get(), u"Name", Variant("Times New Roman"));
    Put(font.Get(), u"Italic", Variant(true));
    // Blue is the high byte and red the low one: 153 is hex 99 and 102 is hex 66, so the file
    // holds 666699.
    Put(font.Get(), u"Color", Variant(int32_t(153 * 65536 + 102 * 256 + 102)));
    Type("Head\ttext");
    Seek(10);
    Type("Page ");
    auto fields = Get(Selection().Get(), u"Fields");
    ASSERT_EQ(Call(fields.Get(), u"Add", {Variant(Get(Selection().Get(), u"Range").Get()), Variant(int32_t(33))}),
              S_OK);
    // Typing goes on behind the field just added. The two blanks at the end must both survive, as
    // the footer text "Page 1 of  1" shows.
    Type(" of  ");
    ASSERT_EQ(Call(fields.Get(), u"Add", {Variant(Get(Selection().Get(), u"Range").Get()), Variant(int32_t(26))}),
              S_OK);
    Seek(0);
    Type("body");
    auto page = Get(ActiveDocument().Get(), u"PageSetup");
    // The orientation goes first and the sizes after it, so the page ends up with the width and
    // height put here whatever the change of orientation does to them.
    Put(page.Get(), u"Orientation", Variant(int16_t(1)));
    Put(page.Get(), u"PageWidth", Variant(int32_t(792)));
    Put(page.Get(), u"PageHeight", Variant(int32_t(576)));
    Put(page.Get(), u"TopMargin", Variant(int32_t(36)));
    Put(page.Get(), u"BottomMargin", Variant(int32_t(72)));
    Put(page.Get(), u"LeftMargin", Variant(int32_t(144)));
    // Zero is a margin like another and must not be taken for one left unset.
    Put(page.Get(), u"RightMargin", Variant(int32_t(0)));
    const std::string path = folder_.File("page.docx");
    ASSERT_EQ(Save(path), S_OK);

    const std::string report = DocxReport(path);
    // The report lists the margins as top, right, bottom, left: 36, 0, 72, 144.
    EXPECT_NE(report.find("page 792 x 576 margins 36 0 72 144 orientation 1\n"), std::string::npos) << report;
    EXPECT_NE(report.find("header 'Head\\ttext'\n  run 'Head\\ttext' name=Times New Roman size=None bold=None "
                          "italic=True underline=None color=666699"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("body 'body'"), std::string::npos);
    // Matching by local-name() spares declaring the w: namespace to xmllint. The blanks around the
    // field's name are part of the stored instruction.
    EXPECT_EQ(XPath(path, "word/footer1.xml", "string(//*[local-name()='fldSimple'][1]/@*[local-name()='instr'])"),
              " PAGE ");
    EXPECT_EQ(XPath(path, "word/footer1.xml", "string(//*[local-name()='fldSimple'][2]/@*[local-name()='instr'])"),
              " NUMPAGES ");
    // The string value of a paragraph joins its texts, including the result stored in each field,
    // here 1 for the page and 1 for the page count.
    EXPECT_EQ(XPath(path, "word/footer1.xml", "string(//*[local-name()='p'])"), "Page 1 of  1");
}

TEST_F(WordEditing, RefusedCallsSayWhy)
{
    EXPECT_EQ(Call(app_.Get(), u"ChangeFileOpenDirectory", {Variant(folder_.File("missing"))}), DISP_E_EXCEPTION);
    EXPECT_NE(Description().find("is not a valid folder"), std::string::npos);
    Variant result;
    // Called by name directly so that the test gets the result code and the exception's details,
    // which Description then reports.
    EXPECT_EQ(comtest::CallByName(app_.Get(), u"Selection", DISPATCH_PROPERTYGET, {}, &result, nullptr, &exception_),
              DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "This command is not available because no document is open.");

    // Comes after the check above, which needs an application without an open document.
    auto selection = NewDocument();
    EXPECT_EQ(GoToBookmark("Nowhere"), DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "The requested member of the collection does not exist.");
    EXPECT_EQ(Save(folder_.File("no/such/folder/x.docx")), DISP_E_EXCEPTION);
    EXPECT_NE(Description().find("Cannot save the document"), std::string::npos) << Description();
    // A refused save must not leave behind the folders it would have needed.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("no")));
}

TEST_F(WordEditing, SavingReplacesTheFileWhateverFormatItNames)
{
    const std::string path = folder_.File("old.doc");
    // The temporary stream closes at the end of the statement, so the old file is complete on disk
    // before the save.
    std::ofstream(path) << "an older file";
    NewDocument();
    Type("new content");
    // The path ends in .doc, yet the saved file is a package that python-docx can read.
    ASSERT_EQ(
        Call(ActiveDocument().Get(), u"SaveAs", {Variant(path), Variant(int32_t(0)), Variant(false), Variant("")}),
        S_OK);
    EXPECT_NE(DocxReport(path).find("body 'new content'"), std::string::npos);
    // One entry in the folder means that the save left no temporary or backup file beside the
    // document.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

// An id belongs to the name and not to the kind of object, so a caller may look a name up on one
// object and use the id on another that has the same member.
TEST_F(WordEditing, OneDispatchIdPerNameOnEveryObject)
{
    auto selection = NewDocument();
    auto id = [&](IDispatch* object, const char16_t* name) {
        // If both lookups of a pair failed, their ids would still be equal; the check on S_OK is
        // what catches that.
        DISPID value = DISPID_UNKNOWN;
        const OLECHAR* names[] = {name};
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &value), S_OK);
        return value;
    };
    auto document = ActiveDocument();
    auto window = Get(app_.Get(), u"ActiveWindow");
    EXPECT_EQ(id(Get(app_.Get(), u"Documents").Get(), u"Add"), id(Get(document.Get(), u"Bookmarks").Get(), u"Add"));
    EXPECT_EQ(id(Get(selection.Get(), u"Fields").Get(), u"Add"), id(Get(document.Get(), u"Bookmarks").Get(), u"Add"));
    EXPECT_EQ(id(document.Get(), u"Bookmarks"), id(selection.Get(), u"Bookmarks"));
    EXPECT_EQ(id(window.Get(), u"View"), id(Get(window.Get(), u"ActivePane").Get(), u"View"));
    EXPECT_EQ(id(app_.Get(), u"Selection"), id(Get(app_.Get(), u"Application").Get(), u"Selection"));
}
