/*
 * Pins the print job's page and font arithmetic, its column list and its cell layout to exact
 * numbers and strings. The first test calls the formulas directly; the others run on a job built
 * over a small exported tree with fixed screen metrics. A column is created by name, added to the
 * list and then resized, moved or removed, while the job's counters follow. Page size is filled in
 * by ComputePageSize, so a test calls that after setting margins and before reading the page or
 * the remaining characters.
 */
#include "PrintAnchor.h"
#include "export/print/PrintLayoutFormulas.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "shared/log/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using Field = InspectionPrint::PrintField;

TEST(PrintLayoutFormulasTest, KeepTheTruncatingArithmetic)
{
    using namespace printlayout;
    // Point sizes are in tenths: 10 points at 600 dots per inch are 83.3 dots, cut to 83.
    EXPECT_EQ(PrintingFontHeight(600, 100), -83);
    // 9.5 points at 300 dots are 39.58, still cut to 39. The default height below rounds instead:
    // 10 points at 120 dots are 16.67 and give 17.
    EXPECT_EQ(PrintingFontHeight(300, 95), -39);
    EXPECT_EQ(DefaultFontHeight(96), -13);
    EXPECT_EQ(DefaultFontHeight(120), -17);
    // Letter with one-inch margins at 96 pixels per inch in an 8 x 16 cell.
    EXPECT_EQ(PageWidthInCharacters(96, 8500, 1000, 1000, 8), 78);
    // Nine inches remain between the margins: 864 pixels, or 54 lines of 16.
    EXPECT_EQ(PageHeightInLines(96, 11000, 1000, 1000, 16), 54);
    // No cell to measure by gives no page rather than a fault.
    EXPECT_EQ(PageWidthInCharacters(96, 8500, 1000, 1000, 0), 0);
    // A product beyond 32 bits wraps as it always did.
    EXPECT_EQ(Multiply(INT_MAX, 2), -2);
    // The true quotient, 2147483648, does not fit in 32 bits, and the plain C++ operator leaves
    // this division undefined, so the wrapped value is pinned here.
    EXPECT_EQ(Divide(INT_MIN, -1), INT_MIN);
    // The top margin 1500 prints one whole inch down, unless the unprintable edge is larger.
    EXPECT_EQ(PrintedOrigin(0, 600, 1500), 600);
    EXPECT_EQ(PrintedOrigin(700, 600, 1500), 700);
    // Unlike the printed origin, this conversion keeps the half inch: 1.5 * 96 = 144.
    EXPECT_EQ(ToPixels(1500, 96), 144);
    // One line of each page goes to the header, so 41 lines hold 40 rows and 120 rows fill three
    // pages.
    EXPECT_EQ(PreviewPageCount(120, 41), 3);
    EXPECT_EQ(PreviewPageCount(250, 51), 5);
    EXPECT_EQ(PreviewPageCount(0, 41), 0);
    // A page of one line has no room below its header; the count is 0 instead of a division by
    // zero.
    EXPECT_EQ(PreviewPageCount(10, 1), 0);
    // Pages count from 1 and rows from 0: two pages of 40 rows come before page 3.
    EXPECT_EQ(FirstRowOfPage(3, 41), 80);
    EXPECT_TRUE(PageHoldsRows(1, 2));
    EXPECT_FALSE(PageHoldsRows(0, 54));
    EXPECT_FALSE(PageHoldsRows(78, 1));
}

TEST_F(PrintAnchorTest, NoSettingsGiveLetterWithOneInchMarginsAndCourierAtTenPoints)
{
    auto job = NewJob();
    EXPECT_EQ(job->Margins, (std::array<int32_t, 4>{1000, 1000, 1000, 1000}));
    EXPECT_EQ(job->PaperSize, (std::array<int32_t, 2>{8500, 11000}));
    EXPECT_EQ(job->Orientation, 1);
    EXPECT_EQ(job->PointSize, 100);
    EXPECT_EQ(job->Font.FaceName, "Courier New");
    EXPECT_EQ(job->Font.Height, -13);
    EXPECT_EQ(job->RowCount, 7);
    job->ComputePageSize();
    EXPECT_EQ(job->PageWidth, 78);
    EXPECT_EQ(job->PageHeight, 54);
}

TEST_F(PrintAnchorTest, NewColumnsTakeWidthAndAlignmentFromTheValueType)
{
    auto job = NewJob();
    // Lower case finds the "Size" column, as column names are matched without regard to case.
    const auto size = job->CreatePrintField("size");
    EXPECT_EQ(size->PropertyId, FILE_SIZE);
    EXPECT_EQ(size->Alignment, AlignRight);
    // The widest size "20480" (+1) widened for its separators.
    EXPECT_EQ(size->WidestValue, 9);
    EXPECT_EQ(size->ChosenWidth, 9);
    const auto created = job->CreatePrintField("Create Date");
    EXPECT_EQ(created->Alignment, AlignCentre);
    EXPECT_EQ(created->WidestValue, static_cast<int32_t>(std::string("Create Date").size()));
    const auto name = job->CreatePrintField("File Name");
    EXPECT_EQ(name->Alignment, AlignLeft);
    EXPECT_EQ(name->WidestValue, static_cast<int32_t>(OddFileName.size()) + 1);
    // An empty name yields no column, while a name that matches no field throws.
    EXPECT_EQ(job->CreatePrintField(""), nullptr);
    EXPECT_THROW(job->CreatePrintField("No Such Field"), Exception);
}

TEST_F(PrintAnchorTest, CountersFollowTheListAndTheWidths)
{
    auto job = NewJob();
    for (const char* name : {"File Name", "Size", "Location"})
        job->AddToPrintFieldList(job->CreatePrintField(name));
    const int32_t nameWidth = job->FindPrintField("file name")->ChosenWidth;
    const int32_t locationWidth = job->FindPrintField("Location")->ChosenWidth;
    EXPECT_EQ(job->FieldCount, 3);
    EXPECT_EQ(job->DelimiterCount, 3);
    EXPECT_EQ(job->CharactersUsed, nameWidth + 9 + locationWidth);

    Field& size = *job->FindPrintField("Size");
    // Width 0 hides a column without removing it: it gives up its characters and its delimiter but
    // can be shown again by setting a width.
    job->SetChosenWidth(size, 0);
    EXPECT_EQ(job->DelimiterCount, 2);
    EXPECT_EQ(job->CharactersUsed, nameWidth + locationWidth);
    job->SetChosenWidth(size, 4);
    EXPECT_EQ(job->DelimiterCount, 3);
    EXPECT_EQ(job->CharactersUsed, nameWidth + 4 + locationWidth);

    job->ComputePageSize();
    EXPECT_EQ(job->CharactersRemaining(), 78 - job->CharactersUsed - 3);

    // Removal hands the column back and closes the gap in the order, so Size moves from 1 to 0.
    const auto removed = job->RemoveFromPrintFieldList("FILE NAME");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(job->FieldCount, 2);
    EXPECT_EQ(job->DelimiterCount, 2);
    EXPECT_EQ(job->FindPrintField("Size")->Order, 0);
    EXPECT_EQ(job->FindPrintField("Location")->Order, 1);
    EXPECT_EQ(job->RemoveFromPrintFieldList("File Name"), nullptr);

    job->ReorderFromList({"Location", "Size"});
    EXPECT_EQ(job->Fields[0]->DisplayName, "Location");
    EXPECT_EQ(job->FindPrintField("Size")->Order, 1);
    EXPECT_THROW(job->ReorderFromList({"File Name"}), Exception);
}

TEST_F(PrintAnchorTest, SavedColumnsComeBackRightAlignedWithTheirWidths)
{
    Export(FILE_SIZE);
    Export(FILE_CREATE_DATE);
    anchor->Print.PrintFieldCount = 4;
    // Each entry is name, width and position. The position decides the order, so File Name comes
    // before Size although it is stored after it.
    anchor->Print.PrintFields = {{"Size", 5, 2}, {"File Name", 12, 1}, {"Location", 7, 3}, {"Not A Field", 3, 4}};
    auto job = NewJob();
    // Location is not exported and "Not A Field" is unknown: both are left out.
    EXPECT_EQ(job->LoadSelectedFields(anchor->Print), (std::vector<std::string>{"File Name", "Size"}));
    ASSERT_EQ(job->Fields.size(), 2u);
    EXPECT_EQ(job->Fields[0]->ChosenWidth, 12);
    EXPECT_EQ(job->Fields[1]->ChosenWidth, 5);
    // A restored column is right-aligned even where a new one is not: File Name starts out
    // left-aligned when created.
    EXPECT_EQ(job->Fields[0]->Alignment, AlignRight);
    // The saved width of 5 does not touch the measured width, which is still 9.
    EXPECT_EQ(job->Fields[1]->WidestValue, 9);
    EXPECT_EQ(job->CharactersUsed, 17);
    const auto available = job->AvailableFieldNames();
    EXPECT_EQ(std::count(available.begin(), available.end(), "Size"), 0);
    EXPECT_EQ(std::count(available.begin(), available.end(), "File Name"), 0);
    EXPECT_EQ(available, (std::vector<std::string>{"Create Date"}));

    anchor->Print.PrintFieldCount = 3;
    // The count says three, but there are two entries and neither holds position 2, so loading
    // throws.
    anchor->Print.PrintFields = {{"Size", 5, 1}, {"File Name", 12, 3}};
    EXPECT_THROW(NewJob()->LoadSelectedFields(anchor->Print), Exception);
}

TEST_F(PrintAnchorTest, SavingWritesTheColumnsInListOrderAndThePage)
{
    auto job = NewJob();
    job->AddToPrintFieldList(job->CreatePrintField("File Name"));
    job->AddToPrintFieldList(job->CreatePrintField("Size"));
    job->SetChosenWidth(*job->FindPrintField("File Name"), 20);
    job->PrinterName = "Office";
    job->DriverName = "PDF";
    job->Margins = {500, 1500, 500, 750};
    // The names passed here set the saved positions: Size is written first although it was added
    // second.
    job->SaveSettings({"Size", "File Name"}, anchor->Print);
    anchor->SaveSetupFile();
    const std::string text = anchor->BuildSetupText();
    for (const char* line :
         {"$PRN_NAME=Office;\n", "$DRV_NAME=PDF;\n", "$PRN_FIELDS_COUNT=2;\n",
          "$PRN_SETTINGS=Size*9*1;\n$PRN_SETTINGS=File Name*20*2;\n", "$PAGE_MARGIN=500,1500,500,750;\n",
          "$FONT_POINT=100;\n", "$PG_ORIENTATION=1;\n", "$PAPER_SIZE=8500,11000;\n", "$PAPER_NAME=0;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::exists(anchor->Folders.SetupFilePath));
}

TEST_F(PrintAnchorTest, CellsAreAlignedAndCut)
{
    auto job = NewJob();
    struct Case {
        int32_t alignment;
        int32_t width;
        std::string text;
        std::string cell;
    };
    const Case cases[] = {
        {AlignLeft, 6, "abc", "abc   "},    {AlignRight, 6, "abc", "   abc"},
        {AlignCentre, 6, "abc", "abc   "},  // slack 3: stays at the left edge
        {AlignCentre, 7, "abc", "  abc  "}, // slack 4: two blanks before
        {AlignRight, 2, "abcdef", "ab"},    {AlignCentre, 3, "abc", "abc"},
        {AlignLeft, 4, "abcdef", "abcd"}, // a long text keeps its first characters
        {AlignRight, 3, "abcd", "abc"},     {7, 5, "ab", "ab   "},
        {AlignRight, 0, "abc", ""},
    };
    for (const Case& c : cases) {
        Field field;
        field.Alignment = c.alignment;
        field.ChosenWidth = c.width;
        EXPECT_EQ(job->FormatCell(&c.text, &field), c.cell) << c.alignment << " " << c.width;
    }
    Field unaligned;
    // Alignment 0 throws, whereas the unknown value 7 in the table above is laid out like left
    // alignment.
    unaligned.Alignment = 0;
    unaligned.ChosenWidth = 3;
    const std::string text = "x";
    EXPECT_THROW(job->FormatCell(&text, &unaligned), Exception);
    EXPECT_THROW(job->FormatCell(nullptr, &unaligned), Exception);
}

TEST_F(PrintAnchorTest, RowsAndHeaderAreLaidOutAndCutAtTheLine)
{
    Export(FILE_SIZE);
    auto job = NewJob();
    job->AddToPrintFieldList(job->CreatePrintField("Size"));      // right, width 9
    job->AddToPrintFieldList(job->CreatePrintField("Location"));  // left
    job->AddToPrintFieldList(job->CreatePrintField("File Name")); // left
    job->SetChosenWidth(*job->FindPrintField("Location"), 0);
    job->SetChosenWidth(*job->FindPrintField("File Name"), 12);
    const int32_t report = RowOf("report.doc"); // 20480 bytes
    // Nine characters, one separator and twelve characters make 22. The zero-width Location column
    // prints neither text nor separator.
    EXPECT_EQ(job->FormatRow(report, 22), "   20,480 report.doc  ");
    EXPECT_EQ(job->FormatHeader(22), "     Size File Name   ");
    // The last column shows L - p characters on a row, L - 1 - p on the header.
    EXPECT_EQ(job->FormatRow(report, 14), "   20,480 repo");
    EXPECT_EQ(job->FormatHeader(14), "     Size Fil ");
    // A right-aligned column cut at the line shows its leading blanks first.
    EXPECT_EQ(job->FormatRow(report, 5), "   20");
    EXPECT_EQ(job->FormatRow(report, 8), "   20,48");
    // TAB and LF of a value print as blanks; the value cut to its column keeps its first characters.
    EXPECT_EQ(job->FormatRow(RowOf(std::string(OddFileName)), 22).substr(10, 12), "say \"hi\" and");
    // The view has seven rows, so position 99 is out of range.
    EXPECT_THROW(job->FormatRow(99, 22), Exception);
}

TEST_F(PrintAnchorTest, OnlyWholeNumbersGetSeparators)
{
    Export(FILE_SIZE);
    auto job = NewJob();
    TreeNode* report = view->GetItems()[static_cast<std::size_t>(RowOf("report.doc"))];
    FATFile& attributes = *report->GetAttributes();
    auto size = job->CreatePrintField("Size");
    EXPECT_EQ(job->CellText(attributes, *size), "20,480");
    // A column narrower than its widest value gets plain digits, so 20480 is cut to "204" and not
    // to "20,".
    size->ChosenWidth = 3;
    size->WidestValue = 4;
    EXPECT_EQ(job->CellText(attributes, *size), "204");
}

TEST_F(PrintAnchorTest, AJobWithoutRoomForARowIsRefused)
{
    auto job = NewJob();
    // The top and bottom margins leave 200 thousandths of an inch: 19 pixels, enough for a single
    // line of 16.
    job->Margins = {1000, 5400, 1000, 5400};
    job->ComputePageSize();
    EXPECT_EQ(job->PageHeight, 1);
    // That line would go to the header, so the job is refused with one message box.
    EXPECT_FALSE(job->CheckPageRoom(nullptr));
    ASSERT_EQ(ui.TextsOf("box").size(), 1u);
    job->Margins = {1000, 1000, 1000, 1000};
    job->ComputePageSize();
    EXPECT_TRUE(job->CheckPageRoom(nullptr));
}
