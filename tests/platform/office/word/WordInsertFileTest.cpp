// InsertFile of text files and .docx files, bookmarks and the append of an earlier document.
#include <filesystem>
#include <fstream>

#include "WordTestSupport.h"
#include "platform/office/word/DocxFile.h"
#include "platform/office/word/WordError.h"

using namespace wordtest;
using platform::office::word::ReadDocxBodyFile;
using platform::office::word::WordError;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/word/";

// xmllint prints each attribute with a blank before it, which the expected texts repeat. Its
// errors are dropped, so a document without bookmarks gives an empty string.
std::string BookmarkNames(const std::string& docx)
{
    return RunTool("unzip -p " + ShellQuote(docx) + " word/document.xml | xmllint --xpath "
                   + ShellQuote("//*[local-name()='bookmarkStart']/@*[local-name()='name']") + " - 2>/dev/null")
        .output;
}

// A copy of a package with one part replaced, made by Python's zipfile.
void ReplacePart(const std::string& source, const std::string& target, const std::string& part, const std::string& text)
{
    // Passing the entry's own record to writestr keeps its name and compression. A part name that
    // the source does not have replaces nothing and yields a plain copy. The new text travels on
    // the command line, so it has to be short.
    const std::string script =
        "import sys, zipfile\n"
        "src = zipfile.ZipFile(sys.argv[1]); dst = zipfile.ZipFile(sys.argv[2], 'w')\n"
        "for i in src.infolist():\n"
        "    dst.writestr(i, sys.argv[4].encode() if i.filename == sys.argv[3] else src.read(i))\n"
        "dst.close()\n";
    // A failed assertion returns from this helper only; the test that called it goes on.
    ASSERT_EQ(RunTool("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(source) + " " + ShellQuote(target)
                      + " " + ShellQuote(part) + " " + ShellQuote(text))
                  .exitCode,
              0);
}

} // namespace

class WordInsertFile : public WordTest {
protected:
    // A saved document: its text, then "ExportMark" at its end.
    std::string SavedExport(const std::string& name, const std::string& text)
    {
        NewDocument();
        Type(text);
        // "Param" ends up in the paragraph of the text and "ExportMark" in the empty paragraph
        // after it, which is where a later export is to be joined on.
        AddBookmark("Param");
        Type("\n");
        AddBookmark("ExportMark");
        const std::string path = folder_.File(name);
        // ASSERT_EQ returns without a value and so cannot be used in a function that returns a
        // string.
        EXPECT_EQ(Save(path), S_OK);
        return path;
    }
};

TEST_F(WordInsertFile, TextFilesComeInParagraphsFromTheOpenFolderOnly)
{
    // The literal is split after \xA9 because the "e" that follows is a hex digit and would be
    // read as part of the escape. The text mixes both kinds of line end and holds a control
    // character, 0x02, which is dropped on insertion.
    std::ofstream(folder_.File("Export.txt"), std::ios::binary) << "one\ttwo\r\nthr\xC3\xA9"
                                                                   "e\x02\nfour\n";
    auto selection = NewDocument();
    // A bare file name is refused until a file-open folder has been set; the same call succeeds
    // after the next step.
    EXPECT_EQ(Call(selection.Get(), u"InsertFile", {Variant("Export.txt"), Variant("")}), DISP_E_EXCEPTION);
    EXPECT_NE(Description().find("no file-open folder is set"), std::string::npos);
    ASSERT_EQ(Call(app_.Get(), u"ChangeFileOpenDirectory", {Variant(folder_.Path())}), S_OK);
    ASSERT_EQ(Call(selection.Get(), u"InsertFile",
                   {Variant("Export.txt"), Variant(""), Variant(false), Variant(false), Variant(false)}),
              S_OK)
        << Description();
    // The line end after "four" has already closed its paragraph, so "after" stands in one of its
    // own.
    Type("after");
    const std::string path = folder_.File("text.docx");
    ASSERT_EQ(Save(path), S_OK);
    const std::string report = DocxReport(path);
    EXPECT_EQ(Paragraphs(report),
              "body 'one\\ttwo'\nbody 'thr\xC3\xA9"
              "e'\nbody 'four'\nbody 'after'\n")
        << report;
}

TEST_F(WordInsertFile, AppendPutsTheEarlierDocumentFirstAndItsMarkTakesTheName)
{
    const std::string earlier = SavedExport("earlier.docx", "first export");
    const std::string target = folder_.File("both.docx");
    auto selection = NewDocument();
    Type("second export");
    AddBookmark("ExportMark");
    // The empty second argument moves the selection without extending it, so the file goes in
    // before "second export" and replaces nothing.
    ASSERT_EQ(Call(selection.Get(), u"HomeKey", {Variant(int32_t(6)), Variant()}), S_OK);
    ASSERT_EQ(Call(selection.Get(), u"InsertFile", {Variant(earlier), Variant("")}), S_OK) << Description();
    // Both documents had an "ExportMark" and a name can belong to one place only. The inserted
    // mark takes it over, so this leads to the end of the first export and not to the end of the
    // second.
    ASSERT_EQ(GoToBookmark("ExportMark"), S_OK);
    auto marks = Get(Selection().Get(), u"Bookmarks");
    Variant count;
    ASSERT_EQ(comtest::CallByName(marks.Get(), u"Count", DISPATCH_PROPERTYGET, {}, &count), S_OK);
    // The selection sits in the paragraph of "ExportMark" alone; "Param" is in the paragraph
    // before and is not counted.
    EXPECT_EQ(count.lVal, 1);
    Variant item;
    ASSERT_EQ(Call(marks.Get(), u"Item", {Variant(int32_t(1))}, &item), S_OK);
    ASSERT_EQ(Call(item.pdispVal, u"Delete"), S_OK);
    ASSERT_EQ(Call(Selection().Get(), u"InsertBreak", {Variant(int32_t(7))}), S_OK);
    ASSERT_EQ(Save(target), S_OK);

    const std::string report = DocxReport(target);
    // The page break (python-docx shows it as a line end) sits between the two exports.
    EXPECT_EQ(Paragraphs(report), "body 'first export'\nbody '\\n'\nbody 'second export'\n") << report;
    // Our own mark lost its name to the inserted one, and that one was deleted above, so just
    // "Param" of the earlier document is left.
    EXPECT_EQ(BookmarkNames(target), " w:name=\"Param\"\n");
}

TEST_F(WordInsertFile, ForeignDocumentsBringTheirBodyOnly)
{
    auto selection = NewDocument();
    Seek(9);
    Type("our header");
    Seek(0);
    Type("ours");
    // Back to the start, so that the inserted body comes before "ours", which the report then
    // shows last.
    ASSERT_EQ(Call(selection.Get(), u"HomeKey", {Variant(int32_t(6))}), S_OK);
    ASSERT_EQ(Call(selection.Get(), u"InsertFile", {Variant(Fixtures + "foreign.docx")}), S_OK) << Description();
    const std::string path = folder_.File("merged.docx");
    ASSERT_EQ(Save(path), S_OK);
    const std::string report = DocxReport(path);
    // The page size, the margins and the header are still those of our document.
    EXPECT_NE(report.find("page 612 x 792 margins 72 90 72 90 orientation 0\nheader 'our header'\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("body 'Earlier report'\n  run 'Earlier report' name=None size=None bold=True"),
              std::string::npos);
    EXPECT_NE(
        Paragraphs(report).find("body 'Second\\tline'\nbody 'cell one'\nbody 'cell two'\nbody 'Last'\nbody 'ours'\n"),
        std::string::npos)
        << report;
    // This test adds no bookmark itself, so the mark came in with the inserted body.
    EXPECT_EQ(BookmarkNames(path), " w:name=\"ExportMark\"\n");
}

TEST_F(WordInsertFile, UnreadableDocumentsFailAndChangeNothing)
{
    const std::string valid = SavedExport("valid.docx", "text");
    const std::string notZip = folder_.File("plain.docx");
    std::ofstream(notZip) << "not a package";
    const std::string doctype = folder_.File("doctype.docx");
    // Well-formed XML whose text comes from an entity declared in the document type; the reader
    // refuses it instead of expanding the entity.
    ReplacePart(
        valid, doctype, "word/document.xml",
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaa\">]><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>&a;</w:t>"
        "</w:r></w:p></w:body></w:document>");
    const std::string broken = folder_.File("broken.docx");
    // This part breaks off with its elements open, while the one for nobody.docx is well formed
    // and merely has no document body.
    ReplacePart(valid, broken, "word/document.xml", "<w:document><w:body>");
    const std::string noBody = folder_.File("nobody.docx");
    ReplacePart(valid, noBody, "word/document.xml", "<x/>");
    // Empty paragraphs deflate about a thousandfold, past the ratio a real document reaches.
    const std::string bomb = folder_.File("bomb.docx");
    // Two million paragraphs of 6 bytes make about 12 MB. ZIP_DEFLATED has to be given because
    // zipfile stores entries uncompressed by default, and the entries are written by name so that
    // this setting applies rather than the one in the source's record.
    const std::string inflate =
        "import sys, zipfile\n"
        "src = zipfile.ZipFile(sys.argv[1]); dst = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
        "body = b'<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>'\n"
        "for i in src.infolist():\n"
        "    dst.writestr(i.filename, body + b'<w:p/>' * 2000000 + b'</w:body></w:document>'\n"
        "                 if i.filename == 'word/document.xml' else src.read(i))\n"
        "dst.close()\n";
    ASSERT_EQ(RunTool("/usr/bin/python3 -c " + ShellQuote(inflate) + " " + ShellQuote(valid) + " " + ShellQuote(bomb))
                  .exitCode,
              0);

    auto selection = NewDocument();
    Type("kept");
    // The last path is never created, so it covers a file that cannot be opened at all.
    for (const std::string& path : {notZip, doctype, broken, noBody, bomb, folder_.File("missing.docx")}) {
        EXPECT_EQ(Call(Selection().Get(), u"InsertFile", {Variant(path)}), DISP_E_EXCEPTION) << path;
        EXPECT_FALSE(Description().empty());
        if (path == bomb) {
            EXPECT_NE(Description().find("inflates beyond what its stored size allows"), std::string::npos)
                << Description();
        }
    }
    // The reader itself refuses the file with a WordError, apart from the call through the
    // application.
    EXPECT_THROW(ReadDocxBodyFile(doctype), WordError);
    const std::string path = folder_.File("kept.docx");
    ASSERT_EQ(Save(path), S_OK);
    // The paragraph holds "kept" and nothing more, so none of the refused files left a part of its
    // text in it.
    EXPECT_NE(DocxReport(path).find("body 'kept'\n"), std::string::npos);
}
