/*
 * Drives the Excel automation object by member name and judges the result in two ways: by reading
 * properties back through the same interface, and by saving a workbook and letting openpyxl
 * evaluate expressions on the file. The fixture starts a fresh application and temporary folder
 * for each test. Values and formats go in first, then SaveAs, then the outside check, because
 * openpyxl sees just what has been saved. Get, Put and Invoke expect success, so steps that must
 * fail use Call and compare its result.
 */
#include "ExcelTestSupport.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/com/SafeArray.h"
#include "platform/com/VariantDate.h"

using namespace platform::com;
using exceltest::Openpyxl;
using testsupport::ShellQuote;

namespace {

class ExcelApplication : public exceltest::ExcelFixture {};

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(ExcelApplication, StartsAsVersionElevenWithThreeSheetsPerNewWorkbook)
{
    EXPECT_EQ(BstrToUtf8(Get(app_.Get(), u"Version").bstrVal), "11.0");
    EXPECT_EQ(Get(app_.Get(), u"SheetsInNewWorkbook").lVal, 3);
    // The setting has to be made before the workbook is added, as it decides the sheet count at
    // that moment. It is put as a double and must still be taken as a count.
    Put(app_.Get(), u"SheetsInNewWorkbook", Variant(5.0));
    Variant book = NewWorkbook();
    EXPECT_EQ(Get(Get(book.pdispVal, u"Worksheets").pdispVal, u"Count").lVal, 5);
    EXPECT_EQ(BstrToUtf8(Get(Sheet(book.pdispVal, 5).pdispVal, u"Name").bstrVal), "Sheet5");
    Variant sheets = Get(book.pdispVal, u"Worksheets");
    Variant missing;
    // Index 6 is one past the five sheets. Call is used because the failure is the expected
    // outcome.
    EXPECT_EQ(Call(sheets.pdispVal, u"Item", DISPATCH_PROPERTYGET, {Variant(int16_t{6})}, &missing), DISP_E_EXCEPTION);
    Put(app_.Get(), u"DisplayAlerts", Variant(false));
    Invoke(app_.Get(), u"Quit");
    // The application object still answers after Quit, and the unsaved workbook is gone from its
    // list.
    EXPECT_EQ(Get(Get(app_.Get(), u"Workbooks").pdispVal, u"Count").lVal, 0);
}

// How a value put is stored, as openpyxl sees the cell and as Value reads it back.
TEST_F(ExcelApplication, CoercesPutTextsAsExcelDoes)
{
    // One row serves two checks: readBack is compared right after the put, the two openpyxl texts
    // after the file has been saved.
    struct Case {
        const char* address;
        Variant put;
        const char* openpyxlValue;
        const char* openpyxlType; // data_type, then quotePrefix, then number_format
        VARTYPE readBack;
    };
    // A leading apostrophe forces text and is dropped from the value, so "'007" stays "007" while
    // "007" becomes the number 7. Text turns into a number or date just when the whole of it is
    // one: -12.5e1 is -125, but "12 kB" and the impossible date 2005/02/30 stay text. An
    // apostrophe alone gives an empty text cell, which reads back as VT_BSTR and not as VT_EMPTY.
    const Case cases[] = {
        {"A1", Variant("'007"), "007", "s True General", VT_BSTR},
        {"A2", Variant("007"), "7", "n False General", VT_R8},
        {"A3", Variant("-12.5e1"), "-125", "n False General", VT_R8},
        {"A4", Variant("2005/01/31"), "2005-01-31 00:00:00", "d False yyyy/mm/dd", VT_DATE},
        {"A5", Variant("13:45:07"), "13:45:07", "d False hh:mm:ss", VT_DATE},
        {"A6", Variant("=SUM(A2:A3)"), "=SUM(A2:A3)", "s False General", VT_BSTR},
        {"A7", Variant("2005/02/30"), "2005/02/30", "s False General", VT_BSTR},
        {"A8", Variant(int32_t{42}), "42", "n False General", VT_R8},
        {"A9", Variant("12 kB"), "12 kB", "s False General", VT_BSTR},
        {"A10", Variant("'"), "", "s True General", VT_BSTR},
    };
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 1);
    // Two expressions are collected per case, so one save and one Python run cover the whole
    // table.
    std::vector<std::string> expressions;
    for (const auto& c : cases) {
        SetValue(sheet.pdispVal, c.address, c.put);
        EXPECT_EQ(Value(sheet.pdispVal, c.address).vt, c.readBack) << c.address;
        const std::string cell = std::string("c(1, '") + c.address + "')";
        // A formula would print as text too, so the cell's type settles it.
        expressions.push_back(cell + ".value");
        expressions.push_back(cell + ".data_type + ' ' + str(" + cell + ".quotePrefix) + ' ' + " + cell
                              + ".number_format");
    }
    const std::string path = folder_.File("values.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    const auto lines = Openpyxl(path, expressions);
    ASSERT_EQ(lines.size(), expressions.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[2 * i], cases[i].openpyxlValue) << cases[i].address;
        EXPECT_EQ(lines[2 * i + 1], cases[i].openpyxlType) << cases[i].address;
    }
    DateParts parts;
    ASSERT_TRUE(VariantTimeToDateParts(Value(sheet.pdispVal, "A4").date, parts));
    // Packs the date into one number for a single comparison: 2005 * 10000 + 1 * 100 + 31 =
    // 20050131.
    EXPECT_EQ(parts.year * 10000 + parts.month * 100 + parts.day, 20050131);
}

TEST_F(ExcelApplication, EmptyClearsAndAnArrayIsCutToItsRange)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 1);
    SetValue(sheet.pdispVal, "C3", Variant("x"));
    // A default Variant is VT_EMPTY. Putting it removes the value, so the cell reads back empty
    // and not as an empty text.
    SetValue(sheet.pdispVal, "C3", Variant());
    EXPECT_EQ(Value(sheet.pdispVal, "C3").vt, VT_EMPTY);

    // Each bound is an element count followed by a lower bound: three rows and three columns, both
    // counted from 1.
    const SAFEARRAYBOUND bounds[2] = {{3, 1}, {3, 1}};
    Variant array;
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            const int32_t index[2] = {r, c};
            // Each text names its own row and column, so a shifted or transposed element shows.
            // The apostrophe at the end must survive, as just a leading one marks text.
            const Variant text(std::to_string(r) + "," + std::to_string(c) + "'");
            SafeArrayPutElement(array.parray, index, &text);
        }
    SetValue(sheet.pdispVal, "B2:C3", array);
    // B2 takes element (1,1), so C3 takes (2,2). The array's third column and third row fall
    // outside B2:C3 and must not spill into D2 or B4.
    EXPECT_EQ(BstrToUtf8(Value(sheet.pdispVal, "C3").bstrVal), "2,2'");
    EXPECT_EQ(Value(sheet.pdispVal, "D2").vt, VT_EMPTY);
    EXPECT_EQ(Value(sheet.pdispVal, "B4").vt, VT_EMPTY);
    Variant block = Value(sheet.pdispVal, "B2:C3");
    ASSERT_EQ(block.vt, VT_ARRAY | VT_VARIANT);
    int32_t upper = 0;
    // Dimension 2 runs over the columns; B and C give an upper bound of 2.
    SafeArrayGetUBound(block.parray, 2, &upper);
    EXPECT_EQ(upper, 2);
}

// The header, shading and border calls of the export, as the file carries them.
TEST_F(ExcelApplication, WritesFontsColoursAndBordersAsTheFileFormatNamesThem)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 2);
    SetValue(sheet.pdispVal, "A1", Variant("Name"));
    Variant header = Range(sheet.pdispVal, "A1:C1");
    Variant font = Get(header.pdispVal, u"Font");
    Put(font.pdispVal, u"FontStyle", Variant("BOLD"));
    Put(font.pdispVal, u"Size", Variant(int16_t{8}));
    // The file's indexed colour is the ColorIndex plus 7: 3 is expected as 10 in the header, and
    // 27 as 34 in the row below.
    Put(Get(header.pdispVal, u"Interior").pdispVal, u"ColorIndex", Variant(int16_t{3}));

    Variant root = Range(sheet.pdispVal, "A2:C2");
    Put(Get(root.pdispVal, u"Interior").pdispVal, u"ColorIndex", Variant(int16_t{27}));
    // Index 11 addresses the lines between neighbouring columns, here A|B and B|C, and leaves the
    // outer edge alone.
    Variant inside = Get(Get(root.pdispVal, u"Rows").pdispVal, u"Borders", {Variant(int16_t{11})});
    Put(inside.pdispVal, u"LineStyle", Variant(int16_t{4}));
    // Style and weight are put separately but end up as one name in the file: 4 with -4138 becomes
    // "mediumDashDot".
    Put(inside.pdispVal, u"Weight", Variant(int16_t{-4138}));
    // Draws just the outer edge: left of A2, right of C2 and along the top of B2. The inner lines
    // set above must keep their own style.
    Invoke(root.pdispVal, u"BorderAround", {Variant(int16_t{1}), Variant(int16_t{-4138}), Variant(int16_t{-4105})});

    Variant folder = Range(sheet.pdispVal, "A3:C3");
    Variant dotted = Get(Get(folder.pdispVal, u"Rows").pdispVal, u"Borders", {Variant(int16_t{11})});
    Put(dotted.pdispVal, u"LineStyle", Variant(int16_t{-4118}));
    // No BorderAround follows for this row, so the left edge of A3 is expected to have no style at
    // all.
    Put(dotted.pdispVal, u"Weight", Variant(int16_t{2}));

    Variant emphasized = Get(Range(sheet.pdispVal, "A5").pdispVal, u"Font");
    Put(emphasized.pdispVal, u"FontStyle", Variant("BOLD"));
    Put(emphasized.pdispVal, u"Underline", Variant(int32_t{2}));

    const std::string path = folder_.File("formats.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    const auto lines =
        Openpyxl(path,
                 {
                     "c(2,'B1').font.b, c(2,'B1').font.sz, c(2,'B1').fill.fgColor.indexed",
                     "c(2,'A2').fill.fgColor.indexed, c(2,'B2').fill.fill_type",
                     "c(2,'A2').border.left.style, c(2,'A2').border.right.style, c(2,'B2').border.left.style",
                     "c(2,'B2').border.right.style, c(2,'C2').border.right.style, c(2,'B2').border.top.style",
                     "c(2,'A2').border.left.color.auto, c(2,'A2').border.right.color",
                     "c(2,'A3').border.left.style, c(2,'A3').border.right.style, c(2,'B3').border.left.style",
                     "c(2,'A5').font.b, c(2,'A5').font.u, c(2,'A4').font.b",
                 });
    ASSERT_EQ(lines.size(), 7u);
    // B1 holds no value, yet it must carry the header's format, so formats are saved for empty
    // cells too.
    EXPECT_EQ(lines[0], "(True, 8.0, 10)");
    EXPECT_EQ(lines[1], "(34, 'solid')");
    // A line between two cells is stored on both sides: as the right border of A2 and the left
    // border of B2.
    EXPECT_EQ(lines[2], "('medium', 'mediumDashDot', 'mediumDashDot')");
    EXPECT_EQ(lines[3], "('mediumDashDot', 'medium', 'medium')");
    // The outer edge was given an automatic colour, while the inner line was given none and so has
    // no colour entry.
    EXPECT_EQ(lines[4], "(True, None)");
    EXPECT_EQ(lines[5], "(None, 'dotted', 'dotted')");
    // A4 was not formatted and shows that the bold of A5 does not leak to its neighbour.
    EXPECT_EQ(lines[6], "(True, 'single', False)");
}

TEST_F(ExcelApplication, OutlinesFreezesHidesAndFitsColumns)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 2);
    // Zero puts the summary row above its group, which the file records as summaryBelow being
    // False.
    Put(Get(sheet.pdispVal, u"Outline").pdispVal, u"SummaryRow", Variant(int16_t{0}));
    Invoke(Get(Range(sheet.pdispVal, "A3:A9").pdispVal, u"Rows").pdispVal, u"Group");
    // Grouping again inside a group adds a level: rows 3 to 9 get 1, then rows 4 to 6 rise to 2.
    // Rows 2 and 10 stay at 0, which gives the list expected below.
    Invoke(Get(Range(sheet.pdispVal, "A4:A6").pdispVal, u"Rows").pdispVal, u"Group");
    SetValue(sheet.pdispVal, "DD1", Variant(int32_t{12}));
    Put(Get(Range(sheet.pdispVal, "DD1:DD1").pdispVal, u"EntireColumn").pdispVal, u"Hidden", Variant(true));
    SetValue(sheet.pdispVal, "B1", Variant("A rather long inspection folder name"));
    // Runs after B1 has its long text, because the width is taken from the contents. Column C is
    // empty and keeps 13.0, and the hidden column DD lies outside A1:F10.
    Invoke(Get(Range(sheet.pdispVal, "A1:F10").pdispVal, u"EntireColumn").pdispVal, u"AutoFit");
    Invoke(sheet.pdispVal, u"Select");
    Invoke(Range(sheet.pdispVal, "A2").pdispVal, u"Select");
    // Freezing acts on the active window at its current selection, so the sheet and then the cell
    // must be selected first. With A2 selected, row 1 is frozen and no column is.
    Put(Get(app_.Get(), u"ActiveWindow").pdispVal, u"FreezePanes", Variant(true));

    const std::string path = folder_.File("outline.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    const auto lines = Openpyxl(path,
                                {
                                    "ws(2).sheet_properties.outlinePr.summaryBelow",
                                    "[ws(2).row_dimensions[r].outline_level for r in range(2, 11)]",
                                    "ws(2).freeze_panes",
                                    "ws(2).column_dimensions['DD'].hidden, c(2,'DD1').value",
                                    "ws(2).column_dimensions['B'].width > 25, ws(2).column_dimensions['C'].width",
                                });
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "False");
    EXPECT_EQ(lines[1], "[0, 1, 2, 2, 2, 1, 1, 1, 0]");
    EXPECT_EQ(lines[2], "A2");
    EXPECT_EQ(lines[3], "(True, 12)");
    EXPECT_EQ(lines[4], "(True, 13.0)");
}

// A link below the workbook's folder is relative unless "Hyperlink base" holds text.
TEST_F(ExcelApplication, LinksAreRelativeOrAbsoluteByTheHyperlinkBase)
{
    // Just the folders are made. The linked files do not exist, so adding a link must not depend
    // on its target.
    std::filesystem::create_directories(folder_.File("data/sub dir"));
    // A single space already counts as text for the base. *base is the terminating null for "" and
    // a space for " ", so it tells the two rounds apart.
    for (const char* base : {"", " "}) {
        Variant book = NewWorkbook();
        Variant sheet = Sheet(book.pdispVal, 1);
        Variant links = Get(sheet.pdispVal, u"Hyperlinks");
        // The name holds a space and a "#", which must be saved as %20 and %23; a bare "#" in a
        // URI would start a fragment.
        Invoke(links.pdispVal, u"Add", {Range(sheet.pdispVal, "A1:A1"), Variant(folder_.File("data/sub dir/a#1.txt"))});
        Invoke(links.pdispVal, u"Add", {Range(sheet.pdispVal, "A2:A2"), Variant("/elsewhere/b.txt")});
        // File URIs: one in the form this writer gives, one another program could have written.
        Invoke(links.pdispVal, u"Add", {Range(sheet.pdispVal, "A3:A3"), Variant("file:///a%20b/c.txt")});
        Invoke(links.pdispVal, u"Add", {Range(sheet.pdispVal, "A4:A4"), Variant("file:///x/./y%2e//z%7e")});
        // Each reads back as it was given, the first kept as its path.
        for (const auto& [n, address] : {std::pair{3, "file:///a%20b/c.txt"}, std::pair{4, "file:///x/./y%2e//z%7e"}}) {
            Variant link = Get(links.pdispVal, u"Item", {Variant(int32_t{n})});
            EXPECT_EQ(BstrToUtf8(Get(link.pdispVal, u"Address").bstrVal), address);
        }
        Variant properties = Get(book.pdispVal, u"BuiltinDocumentProperties");
        const int32_t count = Get(properties.pdispVal, u"Count").lVal;
        // The property is searched for by name over indexes starting at 1, so the test does not
        // depend on its position.
        for (int32_t n = count; n >= 1; --n) {
            Variant property = Get(properties.pdispVal, u"Item", {Variant(n)});
            if (BstrToUtf8(Get(property.pdispVal, u"Name").bstrVal) == "Hyperlink base" && *base)
                Put(property.pdispVal, u"Value", Variant(base));
        }
        // Each round has its own file name, so the second save does not replace the first file.
        const std::string path = folder_.File(*base ? "absolute.xlsx" : "relative.xlsx");
        Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
        const auto lines = Openpyxl(path,
                                    {"c(1,'A1').hyperlink.target", "c(1,'A2').hyperlink.target",
                                     "c(1,'A3').hyperlink.target", "c(1,'A4').hyperlink.target"});
        ASSERT_EQ(lines.size(), 4u);
        if (*base)
            EXPECT_EQ(lines[0], "file://" + folder_.File("data/sub%20dir/a%231.txt"));
        else
            EXPECT_EQ(lines[0], "data/sub%20dir/a%231.txt");
        // This target is not below the workbook's folder, so it is absolute in both rounds.
        EXPECT_EQ(lines[1], "file:///elsewhere/b.txt");
        EXPECT_EQ(lines[2], "file:///a%20b/c.txt");
        // The saved form is normalised although Address returned the text as given: "/./" and "//"
        // collapse to one slash, %2e becomes "." and %7e becomes "~".
        EXPECT_EQ(lines[3], "file:///x/y./z~");
        // local-name() matches the element without its namespace, and string() gives empty text
        // when the element is absent, which suits the round without a base.
        const std::string xpath = "string(//*[local-name()='HyperlinkBase'])";
        EXPECT_EQ(testsupport::ToolLine("cd " + ShellQuote(folder_.Path()) + " && unzip -p " + ShellQuote(path)
                                        + " docProps/app.xml | xmllint --xpath " + ShellQuote(xpath) + " -"),
                  base);
    }
}

TEST_F(ExcelApplication, ReadsBackWhatTheImportReads)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 1);
    SetValue(sheet.pdispVal, "A17", Variant("File Name"));
    SetValue(sheet.pdispVal, "B17", Variant("9"));
    SetValue(sheet.pdispVal, "C17", Variant("2005/01/31"));
    const std::string path = folder_.File("import.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    // Closing first makes the values below come from the file and not from the workbook still in
    // memory.
    Invoke(book.pdispVal, u"Close");

    Variant opened = Invoke(Get(app_.Get(), u"Workbooks").pdispVal, u"Open", {Variant(path)});
    Variant first = Sheet(opened.pdispVal, 1);
    EXPECT_EQ(BstrToUtf8(Value(first.pdispVal, "A17:A17").bstrVal), "File Name");
    const Variant code = Value(first.pdispVal, "B17:B17");
    // The text "9" became a number when it was put, so the import meets a double and not a string.
    EXPECT_EQ(code.vt, VT_R8);
    EXPECT_EQ(code.dblVal, 9.0);
    EXPECT_EQ(Value(first.pdispVal, "C17:C17").vt, VT_DATE);
    // Row 18 was not written; a reader looking for the end of the data meets VT_EMPTY there.
    EXPECT_EQ(Value(first.pdispVal, "A18:A18").vt, VT_EMPTY);

    Variant missing;
    EXPECT_EQ(Call(Get(app_.Get(), u"Workbooks").pdispVal, u"Open", DISPATCH_METHOD,
                   {Variant(folder_.File("none.xlsx"))}, &missing),
              DISP_E_EXCEPTION);
}

// Controls legal in Linux file names, and bytes that are no UTF-8, still give a file that opens.
TEST_F(ExcelApplication, EscapesControlCharactersAndRepairsBrokenText)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 1);
    // The leading apostrophe keeps this as text and is not part of the value. "_x0041_" is plain
    // text that looks like the file format's escape for "A", so the writer has to protect it. The
    // escape \x07 ends at "t" because that is no hexadecimal digit; a following letter from a to f
    // would be swallowed.
    SetValue(sheet.pdispVal, "A1", Variant("'bell\x07tab\tcr\r_x0041_"));
    // 0xD800 is half of a surrogate pair and has no UTF-8 form. It is replaced by U+FFFD, the
    // bytes EF BF BD expected below.
    SetValue(sheet.pdispVal, "A2", Variant(std::u16string_view(u"half \xD800 pair")));
    const std::string path = folder_.File("controls.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    const auto lines = Openpyxl(path, {"repr(c(1,'A1').value)", "c(1,'A2').value"});
    ASSERT_EQ(lines.size(), 2u);
    // openpyxl keeps the control's escape and takes back the protected "_x".
    EXPECT_EQ(lines[0], "'bell_x0007_tab\\tcr\\r_x0041_'");
    EXPECT_EQ(lines[1], "half \xEF\xBF\xBD pair");
    Invoke(book.pdispVal, u"Close");
    Variant opened = Invoke(Get(app_.Get(), u"Workbooks").pdispVal, u"Open", {Variant(path)});
    // The application's own reader undoes both escapes and restores the text exactly.
    EXPECT_EQ(BstrToUtf8(Value(Sheet(opened.pdispVal, 1).pdispVal, "A1").bstrVal), "bell\x07tab\tcr\r_x0041_");
}

// SaveAs replaces the file whole or not at all.
TEST_F(ExcelApplication, SaveLeavesAReadOnlyOrUnwritableTargetAsItWas)
{
    const std::string path = folder_.File("kept.xlsx");
    // The temporary stream is closed at the end of the statement, so the contents are written
    // before the file becomes read-only.
    std::ofstream(path) << "old contents";
    ::chmod(path.c_str(), 0444);
    Variant book = NewWorkbook();
    Variant ignored;
    EXPECT_EQ(Call(book.pdispVal, u"SaveAs", DISPATCH_METHOD, {Variant(path)}, &ignored), DISP_E_EXCEPTION);
    // The description belongs to the latest Call, so it has to be read before the next SaveAs.
    EXPECT_NE(Description().find("read-only"), std::string::npos);
    EXPECT_EQ(ReadAll(path), "old contents");

    const std::string missingFolder = folder_.File("no/such/folder.xlsx");
    EXPECT_EQ(Call(book.pdispVal, u"SaveAs", DISPATCH_METHOD, {Variant(missingFolder)}, &ignored), DISP_E_EXCEPTION);
    // Counts the entries directly in the folder. Just kept.xlsx may remain, so a leftover file or
    // a newly made "no" folder would raise the count.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file is left behind
}
