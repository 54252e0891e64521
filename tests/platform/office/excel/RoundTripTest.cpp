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
        SetValue(Sheet(book.pdispVal, 1).pdispVal, "B5", Variant("added"));
        Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
        Invoke(book.pdispVal, u"Close");
    }
};

} // namespace

// What another program added to a workbook survives a save of ours.
TEST_F(ExcelRoundTrip, KeepsFormulasStylesAndSheetsOfAnotherProgram)
{
    const std::string path = folder_.File("other.xlsx");
    const std::string script =
        "import openpyxl, sys\n"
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
    const auto lines = Openpyxl(path, {
        "wb.sheetnames",
        "c(1,'A2').value, c(1,'B5').value",
        "c(1,'A3').font.i, c(1,'A3').font.color.rgb, c(1,'A3').fill.fgColor.rgb",
        "ws(1).merged_cells.ranges",
        "c(2,'A1').value",
    });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "['Data', 'Notes']");
    EXPECT_EQ(lines[1], "('=A1*21', 'added')");
    EXPECT_EQ(lines[2], "(True, 'FF00FF00', 'FFFFFF00')");
    EXPECT_EQ(lines[3], "[<MergedCellRange C1:D2>]");
    EXPECT_EQ(lines[4], "kept");
}

// LibreOffice opens what we write, and we open what it writes.
TEST_F(ExcelRoundTrip, LibreOfficeReadsOurWorkbookAndWeReadItsOwn)
{
    Variant book = NewWorkbook();
    for (int16_t n = 1; n <= 2; ++n) {
        Variant sheet = Sheet(book.pdispVal, n);
        Put(sheet.pdispVal, u"Name", Variant(n == 1 ? "First" : "Second"));
        SetValue(sheet.pdispVal, "A1", Variant("'007"));
        SetValue(sheet.pdispVal, "B1", Variant("1024"));
        SetValue(sheet.pdispVal, "C1", Variant(n == 1 ? "one" : "two"));
    }
    const std::string path = folder_.File("book.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    Invoke(book.pdispVal, u"Close");

    const std::string profile = "file://" + folder_.File("profile");
    const std::string out = folder_.File("csv");
    const auto converted = RunTool("cd " + ShellQuote(folder_.Path()) + " && soffice --headless -env:UserInstallation="
        + ShellQuote(profile) + " --convert-to " + ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1")
        + " --outdir " + ShellQuote(out) + " " + ShellQuote(path) + " 2>&1");
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    EXPECT_EQ(testsupport::ToolLine("cat " + ShellQuote(out + "/book-First.csv")), "007,1024,one");
    EXPECT_EQ(testsupport::ToolLine("cat " + ShellQuote(out + "/book-Second.csv")), "007,1024,two");

    const auto resaved = RunTool("cd " + ShellQuote(folder_.Path()) + " && soffice --headless -env:UserInstallation="
        + ShellQuote(profile) + " --convert-to xlsx --outdir " + ShellQuote(folder_.File("lo")) + " " + ShellQuote(path)
        + " 2>&1");
    ASSERT_EQ(resaved.exitCode, 0) << resaved.output;
    const std::string again = folder_.File("lo/book.xlsx");
    AppendOneCell(again);
    const auto lines = Openpyxl(again, {"wb.sheetnames[:2]", "c(1,'A1').value, c(1,'B1').value, c(1,'B5').value"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "['First', 'Second']");
    EXPECT_EQ(lines[1], "('007', 1024, 'added')");
}
