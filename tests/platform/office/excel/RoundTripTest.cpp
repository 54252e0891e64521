/*
 * Checks that workbooks pass between the Excel layer and other programs without loss. Two tests
 * start from a file made by a Python script, open and save it through the layer, and let openpyxl
 * read the result. The third goes the other way first: the layer writes a workbook, LibreOffice
 * converts it to CSV and to xlsx, and the layer then edits that xlsx. Python and LibreOffice run
 * as separate processes and see only what is on disk, so a workbook must be saved before a tool is
 * started on it.
 */
#include "ExcelTestSupport.h"

#include <filesystem>

using namespace platform::com;
using exceltest::Openpyxl;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

class ExcelRoundTrip : public exceltest::ExcelFixture {
protected:
    // Opens the file through the layer, changes one cell, saves it in place and closes it.
    void AppendOneCell(const std::string& path)
    {
        Variant book = Invoke(Get(app_.Get(), u"Workbooks").pdispVal, u"Open", {Variant(path)});
        // B5 lies outside the cells and merged ranges the tests fill (A1:A3 and C1:D2 in one,
        // A1:C1 in the other), so the edit adds a cell and overwrites nothing that is compared
        // later.
        SetValue(Sheet(book.pdispVal, 1).pdispVal, "B5", Variant("added"));
        // Saving to the path it was opened from rewrites the other program's file, so whatever the
        // layer did not carry over would be gone from it.
        Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
        Invoke(book.pdispVal, u"Close");
    }
};

} // namespace

// What another program added to a workbook survives a save of ours.
TEST_F(ExcelRoundTrip, KeepsFormulasStylesAndSheetsOfAnotherProgram)
{
    const std::string path = folder_.File("other.xlsx");
    // Each thing made here is one the later edit does not touch: a formula, a font, a fill, a
    // merged range and a second sheet. Colours are alpha, red, green, blue in hex, so FF00FF00 is
    // opaque green. With "python3 -c" the path arrives as sys.argv[1].
    const std::string script = "import openpyxl, sys\n"
                               "from openpyxl.styles import Font, PatternFill\n"
                               "wb = openpyxl.Workbook()\n"
                               "ws = wb.active\n"
                               "ws.title = 'Data'\n"
                               "ws['A1'] = 2\n"
                               "ws['A2'] = '=A1*21'\n"
                               "ws['A3'] = 'styled'\n"
                               "ws['A3'].font = Font(italic=True, color='FF00FF00')\n"
                               "ws['A3'].fill = PatternFill('solid', fgColor='FFFFFF00')\n"
                               "ws.merge_cells('C1:D2')\n"
                               "wb.create_sheet('Notes')['A1'] = 'kept'\n"
                               "wb.save(sys.argv[1])\n";
    ASSERT_EQ(RunTool("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(path)).exitCode, 0);
    AppendOneCell(path);
    // Each string is a Python expression whose value comes back as one line. Sheets count from 1
    // in ws() and c(), so c(2,'A1') is the cell on 'Notes'.
    const auto lines = Openpyxl(path,
                                {
                                    "wb.sheetnames",
                                    "c(1,'A2').value, c(1,'B5').value",
                                    "c(1,'A3').font.i, c(1,'A3').font.color.rgb, c(1,'A3').fill.fgColor.rgb",
                                    "ws(1).merged_cells.ranges",
                                    "c(2,'A1').value",
                                });
    // An assertion rather than an expectation, because the lines below index the vector and a
    // short one would be read past its end.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "['Data', 'Notes']");
    // The formula's own text comes back here, not its result, so a save that kept just the
    // computed 42 would fail.
    EXPECT_EQ(lines[1], "('=A1*21', 'added')");
    EXPECT_EQ(lines[2], "(True, 'FF00FF00', 'FFFFFF00')");
    EXPECT_EQ(lines[3], "[<MergedCellRange C1:D2>]");
    EXPECT_EQ(lines[4], "kept");
}

// LibreOffice opens what we write, and we open what it writes.
TEST_F(ExcelRoundTrip, LibreOfficeReadsOurWorkbookAndWeReadItsOwn)
{
    Variant book = NewWorkbook();
    // Relies on a new workbook having at least two sheets, numbered from 1.
    for (int16_t n = 1; n <= 2; ++n) {
        Variant sheet = Sheet(book.pdispVal, n);
        Put(sheet.pdispVal, u"Name", Variant(n == 1 ? "First" : "Second"));
        // The leading apostrophe marks the value as text: the cell holds 007 with its zeros and
        // without the apostrophe, as both the CSV and openpyxl show below.
        SetValue(sheet.pdispVal, "A1", Variant("'007"));
        // Given as a string without an apostrophe, this becomes a number: openpyxl prints 1024
        // without quotes at the end of the test.
        SetValue(sheet.pdispVal, "B1", Variant("1024"));
        SetValue(sheet.pdispVal, "C1", Variant(n == 1 ? "one" : "two"));
    }
    const std::string path = folder_.File("book.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    Invoke(book.pdispVal, u"Close");

    // LibreOffice takes its profile as a URL. A profile inside the test's folder keeps the run
    // apart from the settings and the lock of a LibreOffice already in use on the machine.
    const std::string profile = "file://" + folder_.File("profile");
    const std::string out = folder_.File("csv");
    // In the filter string 44 is the character code of the comma between fields, and the last
    // value, -1, asks for every sheet in a file of its own; hence the names book-First.csv and
    // book-Second.csv.
    const auto converted = RunTool(
        "cd " + ShellQuote(folder_.Path()) + " && soffice --headless -env:UserInstallation=" + ShellQuote(profile)
        + " --convert-to " + ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1")
        + " --outdir " + ShellQuote(out) + " " + ShellQuote(path) + " 2>&1");
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    EXPECT_EQ(testsupport::ToolLine("cat " + ShellQuote(out + "/book-First.csv")), "007,1024,one");
    EXPECT_EQ(testsupport::ToolLine("cat " + ShellQuote(out + "/book-Second.csv")), "007,1024,two");

    // The converted file is again called book.xlsx, so it goes to the folder "lo" and leaves our
    // own file alone.
    const auto resaved = RunTool("cd " + ShellQuote(folder_.Path()) + " && soffice --headless -env:UserInstallation="
                                 + ShellQuote(profile) + " --convert-to xlsx --outdir " + ShellQuote(folder_.File("lo"))
                                 + " " + ShellQuote(path) + " 2>&1");
    ASSERT_EQ(resaved.exitCode, 0) << resaved.output;
    const std::string again = folder_.File("lo/book.xlsx");
    AppendOneCell(again);
    // The slice takes the first two names, so the check does not depend on how many more sheets
    // the workbook has.
    const auto lines = Openpyxl(again, {"wb.sheetnames[:2]", "c(1,'A1').value, c(1,'B1').value, c(1,'B5').value"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "['First', 'Second']");
    EXPECT_EQ(lines[1], "('007', 1024, 'added')");
}

// A sheet part written by hand: a namespace prefix, blanks and comments between rows and cells,
// a CDATA value, an inline string of runs and a row without its number. Its values read as they
// stand and its formula survives our save.
TEST_F(ExcelRoundTrip, ReadsAHandWrittenSheetPart)
{
    const std::string path = folder_.File("hand.xlsx");
    // Two levels of escapes: "\n" ends a line of the Python script, while "\\n" reaches Python as
    // an escape and becomes a line break inside the XML. Python joins the adjacent literals of a
    // dictionary value into one part. The package has neither a styles part nor a shared strings
    // part, so the layer must read it without them.
    const std::string script =
        "import sys, zipfile\n"
        "main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
        "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
        "parts = {\n"
        " '[Content_Types].xml': '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">'\n"
        "  '<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>'\n"
        "  '<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>'\n"
        "  '<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>'\n"
        "  '</Types>',\n"
        " '_rels/.rels': '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
        "  '<Relationship Id=\"rId1\" Type=\"' + rel + '/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>',\n"
        " 'xl/workbook.xml': '<workbook xmlns=\"' + main + '\" xmlns:r=\"' + rel + '\"><sheets>'\n"
        "  '<sheet name=\"Hand\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>',\n"
        " 'xl/_rels/workbook.xml.rels': '<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
        "  '<Relationship Id=\"rId1\" Type=\"' + rel + '/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>',\n"
        " 'xl/worksheets/sheet1.xml': '<?xml version=\"1.0\"?>\\n<x:worksheet xmlns:x=\"' + main + '\">\\n'\n"
        "  ' <x:sheetData>\\n  <!-- rows -->\\n  <x:row r=\"1\">\\n   <x:c r=\"A1\"> <x:v>2</x:v> </x:c>\\n'\n"
        "  '   <x:c r=\"B1\"><x:f>A1*21</x:f><x:v>42</x:v></x:c>\\n  </x:row>\\n  <?note a?>\\n'\n"
        "  '  <x:row>\\n   <x:c r=\"A2\" t=\"inlineStr\"><x:is><x:r><x:t>in</x:t></x:r> "
        "<x:r><x:t>line</x:t></x:r></x:is></x:c>\\n'\n"
        "  '   <x:c r=\"B2\" t=\"str\"><x:v><![CDATA[a&b]]></x:v></x:c>\\n  </x:row>\\n "
        "</x:sheetData>\\n</x:worksheet>\\n',\n"
        "}\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name, text in parts.items():\n"
        "        z.writestr(name, text)\n";
    ASSERT_EQ(RunTool("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(path)).exitCode, 0);
    Variant book = Invoke(Get(app_.Get(), u"Workbooks").pdispVal, u"Open", {Variant(path)});
    // The calls below go through pdispVal, which holds an object only when the type is
    // VT_DISPATCH.
    ASSERT_EQ(book.vt, VT_DISPATCH);
    Variant sheet = Sheet(book.pdispVal, 1);
    EXPECT_EQ(Value(sheet.pdispVal, "A1:A1").dblVal, 2.0);
    // The part stores 42 beside the formula, and A1*21 with A1 = 2 gives the same.
    EXPECT_EQ(Value(sheet.pdispVal, "B1:B1").dblVal, 42.0);
    // The two runs "in" and "line" are joined; the blank between their elements is not part of the
    // text. Their row has no number, and the cells still land in row 2.
    EXPECT_EQ(BstrToUtf8(Value(sheet.pdispVal, "A2:A2").bstrVal), "inline");
    // Inside CDATA the ampersand stands for itself and needs no escape.
    EXPECT_EQ(BstrToUtf8(Value(sheet.pdispVal, "B2:B2").bstrVal), "a&b");
    // A cell the part does not mention reads as empty, not as zero or an empty string.
    EXPECT_EQ(Value(sheet.pdispVal, "C1:C1").vt, VT_EMPTY);
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    Invoke(book.pdispVal, u"Close");
    const auto lines = Openpyxl(path, {"c(1,'A1').value, c(1,'B1').value, c(1,'A2').value, c(1,'B2').value"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "(2, '=A1*21', 'inline', 'a&b')");
}
