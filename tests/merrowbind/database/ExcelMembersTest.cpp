// The Excel members of the database class against a recording workbook, and their copy of the
// data file. Each line of the log is one put or call, in the stand-in's path words.
#include "DatabaseTestSupport.h"
#include "RecordingSheet.h"

#include <algorithm>

using namespace dbtest;

namespace {

// The application, the book and the sheet write to one log, so the order of calls across the three
// can be checked. Unlike Export(), these tests keep one object_ through several calls, and what a
// call leaves in its members is there for the next.
class ExcelMembersTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        object_.ExcelApp = RecordingSheet::Make(log_, "App");
        object_.ExcelBook = RecordingSheet::Make(log_, "Book");
        object_.ExcelSheet = RecordingSheet::Make(log_, "Sheet");
    }
    // Logged() wants the whole line, while Matching() takes any line that holds the part and keeps
    // the log's order.
    bool Logged(const std::string& line) const
    {
        return std::find(log_->lines.begin(), log_->lines.end(), line) != log_->lines.end();
    }
    std::vector<std::string> Matching(std::string_view part) const
    {
        std::vector<std::string> found;
        for (const std::string& line : log_->lines)
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }
    std::string Cell(const std::string& address) const
    {
        const auto cell = log_->cells.find(address);
        return cell == log_->cells.end() ? "<none>" : cell->second;
    }

    std::shared_ptr<SheetLog> log_ = std::make_shared<SheetLog>();
    ClsExportAppend object_;
};

// A last letter before Z moves on by one; a Z becomes A and moves the first letter on, or adds an
// A in front when it stands alone. "ABC" gives "AD": the first letter stays, the last goes from C
// to D, and the middle one drops out. In "ZZ" the first letter becomes "[", the character after Z.
TEST_F(ExcelMembersTest, NextColumnLetters)
{
    for (const auto& [from, to] :
         {std::pair{"A", "B"}, {"Y", "Z"}, {"Z", "AA"}, {"AB", "AC"}, {"AZ", "BA"}, {"ABC", "AD"}, {"ZZ", "[A"}})
        EXPECT_EQ(object_.fnNextColumnLetter(from), to) << from;
    EXPECT_EQ(object_.fnNextColumnLetter(""), "");
    EXPECT_EQ(object_.ErrorLevel, 5);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

TEST_F(ExcelMembersTest, SummaryBlockWithoutTimingLines)
{
    object_.ParamID = "7";
    object_.ParamDate = "2024/01/02";
    object_.ParamFolder = "/data";
    object_.ParamExtExclude = "1";
    object_.ParamExtList = "doc,xls";
    const std::string params = temp_.File("p.txt");
    WriteAll(params, "\"7\",\"2024/01/02\"\n");
    object_.TxtStream = std::make_unique<platform::fso::TextReader>(params);
    std::string first;
    // PopulateParamSheet() reads on from where the stream stands. Reading the one line first
    // leaves no timing lines, so rows 10 and 11 get no performance heading.
    object_.TxtStream->ReadLine(first);

    ASSERT_TRUE(object_.PopulateParamSheet(1)) << object_.ErrorMessage;
    EXPECT_EQ(Cell("A1"), "Inspection Summary");
    EXPECT_EQ(Cell("A2"), "Inspection ID");
    EXPECT_EQ(Cell("A9"), "Excluded File Extensions");
    EXPECT_EQ(Cell("B2"), "7");
    EXPECT_EQ(Cell("B5"), "/data");
    EXPECT_EQ(Cell("B9"), "doc,xls");
    EXPECT_EQ(Cell("A10"), "<none>");
    EXPECT_TRUE(Logged("Sheet.Range(B3).NumberFormat=mm/dd/yyyy"));
    EXPECT_TRUE(Logged("Sheet.Range(A12:F12).Borders(9).LineStyle=1"));
    EXPECT_TRUE(Logged("App.ActiveSheet.Range(A1).Select()"));
    // Timing lines start at row 12. The border goes under row 12 plus their number, and the name
    // holds the row after it: with none, 12 and 13.
    EXPECT_EQ(log_->lines.back(), "Book.Names.Add(NextAvailableRow1,13)");
    // The member gives up the stream when it is done, so each call needs a new one.
    EXPECT_FALSE(object_.TxtStream);
}

// Here the stream starts at the first timing line, with nothing read before the call. Two lines
// fill rows 12 and 13, the border goes under row 14 and the next free row is 15.
TEST_F(ExcelMembersTest, SummaryBlockWithTimingLines)
{
    const std::string params = temp_.File("p.txt");
    WriteAll(params, "\"WRD\",\"3\",\"1.5\",\"0.5\",\"300\",\"100\"\r\n\"ZZZ\",\"1\",\"2\",\"2\",\"9\",\"9,5\"\n");
    object_.TxtStream = std::make_unique<platform::fso::TextReader>(params);
    object_.ParamExtExclude = "0";
    ASSERT_TRUE(object_.PopulateParamSheet(1)) << object_.ErrorMessage;
    EXPECT_EQ(Cell("A9"), "Included File Extensions");
    EXPECT_EQ(Cell("A10"), "Performance Summary");
    EXPECT_EQ(Cell("B11:F11"), "{#Files|Aggr.Time|Avg.Time|Aggr.Size|Avg.Size}");
    EXPECT_EQ(Cell("A12"), "Extraction (WORD)");
    // ZZZ has no label of its own, so A13 stays unset, but its figures are still written.
    EXPECT_EQ(Cell("A13"), "<none>");
    EXPECT_EQ(Cell("B12:F12"), "{3|1.5|0.5|300|100}");
    EXPECT_EQ(Cell("B13:F13"), "{1|2|2|9|9,5}"); // the last field runs to the line's end
    EXPECT_TRUE(Logged("Sheet.Range(A1:F13).Font.Size=8"));
    EXPECT_TRUE(Logged("Sheet.Range(A14:F14).Borders(9).Weight=2"));
    EXPECT_EQ(log_->lines.back(), "Book.Names.Add(NextAvailableRow1,15)");

    // A timing line that ends after three of its six fields fails the call.
    WriteAll(params, "\"WRD\",\"3\",\"1.5\"\n");
    object_.TxtStream = std::make_unique<platform::fso::TextReader>(params);
    EXPECT_FALSE(object_.PopulateParamSheet(1));
    EXPECT_EQ(object_.ErrorLevel, 5);
}

TEST_F(ExcelMembersTest, DataRowsGoInBlocksOfAThousand)
{
    object_.FieldColCount = 2; // with the inspection id: three columns
    std::string data;
    for (int i = 1; i <= 1000; ++i)
        data += Line({std::to_string(i), "x", "y"});
    data += Line({"1001"}); // shorter than the line that filled its block row before
    const std::string file = temp_.File("Export.txt");
    WriteAll(file, data);
    int32_t row = 2;
    ASSERT_TRUE(object_.AppendData(row, file)) << object_.ErrorMessage;
    // The row comes back moved by whole blocks only: it starts at 2, and 2 - 1 + 1000 = 1001 is
    // the last row of the full block. NextRow is the last data row, 1002, and the name in the book
    // holds the row after it, 1003.
    EXPECT_EQ(row, 1001);
    // Each block is one write of a whole array, so 1001 lines make two writes.
    const auto writes = Matching(".Resize(");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(writes[0].starts_with("Sheet.Range(A2).Resize(1000,3).Value={1|x|y;2|x|y;"));
    EXPECT_EQ(writes[1], "Sheet.Range(A1002).Resize(1,3).Value={1001||}");
    EXPECT_TRUE(Logged("Sheet.Range(B:B).NumberFormat=@"));
    EXPECT_TRUE(Logged("Sheet.Range(C1).HorizontalAlignment=-4108"));
    EXPECT_TRUE(Logged("Sheet.Range(C1002).Borders(9).LineStyle=1"));
    EXPECT_TRUE(Matching("Range(D").empty());
    EXPECT_EQ(log_->lines.back(), "Book.Names.Add(NextAvailableRow2,1003)");
    EXPECT_EQ(object_.NextRow, 1002);
}

// Line breaks inside a quoted value are dropped and its parts joined, so the first record takes
// several lines of the file but one row. Three rows from row 5 make 8 the next free row, while the
// argument comes back as 4 because no block was full.
TEST_F(ExcelMembersTest, DataRowsJoinContinuedValuesAndLeaveNoStaleCells)
{
    object_.FieldColCount = 2;
    const std::string file = temp_.File("Export.txt");
    WriteAll(file, "\"1\"\t\"first\r\n\r\npart\r\nlast\"\t\"z\"\r\n\"2\"\n\"\"\t\"\"\t\"\"\n");
    int32_t row = 5;
    ASSERT_TRUE(object_.AppendData(row, file)) << object_.ErrorMessage;
    EXPECT_EQ(row, 4);
    EXPECT_EQ(Matching(".Resize(").at(0), "Sheet.Range(A5).Resize(3,3).Value={1|firstpartlast|z;2||;||}");
    EXPECT_EQ(log_->lines.back(), "Book.Names.Add(NextAvailableRow2,8)");

    log_->lines.clear();
    WriteAll(file, "");
    row = 5;
    ASSERT_TRUE(object_.AppendData(row, file));
    EXPECT_TRUE(Matching(".Resize(").empty());
    // Without data the border goes to the row above the start, 5 - 1 = 4, and the next free row
    // stays 5.
    EXPECT_TRUE(Logged("Sheet.Range(A4).Borders(9).ColorIndex=-4105"));
    EXPECT_EQ(log_->lines.back(), "Book.Names.Add(NextAvailableRow2,5)");

    for (const std::string text : {"\"1\"\t\"2\"\t\"3\"\t\"4\"\n", "\"1\"\t\"open\n"}) {
        WriteAll(file, text); // more values than the block has columns; a value never closed
        // AppendData() changes its argument, so the start row is set again before each call.
        row = 5;
        EXPECT_FALSE(object_.AppendData(row, file)) << text;
        EXPECT_NE(object_.ErrorLevel, 0);
    }
}

// INSPECTION_ID goes into A1 by itself, and then FieldColCount names follow from column B. With a
// count of 2, F_T_H is left out and D1 stays unset.
TEST_F(ExcelMembersTest, HeaderCellsAndInsertedColumns)
{
    object_.ExportColNames = {"FILE_NAME", "FILE_SIZE", "F_T_H"};
    object_.FieldColCount = 2;
    ASSERT_TRUE(object_.Create_Header());
    EXPECT_EQ(Cell("A1"), "INSPECTION_ID");
    EXPECT_EQ(Cell("B1"), "FILE_NAME");
    EXPECT_EQ(Cell("C1"), "FILE_SIZE");
    EXPECT_EQ(Cell("D1"), "<none>");
    ASSERT_TRUE(object_.PutData("AA", "NOTE"));
    EXPECT_EQ(Cell("AA1"), "NOTE");
    ASSERT_TRUE(object_.InsertCol("C", "NEW"));
    // The insertion comes before the heading is put. The other way round, the new heading would
    // move to column D with the old column.
    EXPECT_EQ(log_->lines.at(log_->lines.size() - 2), "Sheet.Range(C:C).Insert(-4152)");
    EXPECT_EQ(Cell("C1"), "NEW");
}

// The depth is the number of dots in the tag. Deeper rows are grouped first: row 3 alone at depth
// two, then rows 2 to 4 at depth one, which take row 3 in.
TEST_F(ExcelMembersTest, RowsGroupedByTheDepthOfTheirTag)
{
    const char* tags[] = {"1", "1.1", "1.1.1", "1.2", "2", "2.1"};
    // The tags are set straight in the recorder's cells, so they add no lines to the log.
    for (int r = 0; r < 6; ++r)
        log_->cells["B" + std::to_string(r + 1)] = tags[r];
    ASSERT_TRUE(object_.Create_Group(1, 5));
    EXPECT_EQ(Matching("Group"),
              (std::vector<std::string>{"Sheet.Range(B3:B3).Rows.Group()", "Sheet.Range(B2:B4).Rows.Group()"}));
    EXPECT_TRUE(Logged("Sheet.Outline.SummaryRow=1"));
    EXPECT_EQ(log_->lines.back(), "Sheet.Range(C:F).EntireColumn.Hidden=-1");

    log_->lines.clear(); // a run that reaches the last row is grouped too
    ASSERT_TRUE(object_.Create_Group(5, 6));
    EXPECT_EQ(Matching("Group"), std::vector<std::string>{"Sheet.Range(B6:B6).Rows.Group()"});
}

TEST_F(ExcelMembersTest, UnsetReferencesFailThroughTheErrorPath)
{
    ClsExportAppend unset;
    unset.FieldColCount = 1;
    unset.ExportColNames = {"A"};
    const std::string file = temp_.File("Export.txt");
    WriteAll(file, Line({"1", "a"}));
    int32_t row = 1;
    // The braced list runs all five calls, from left to right, before the loop body starts. The
    // level and message checked inside are therefore those left by the last call, while the five
    // boxes counted below show that each call failed.
    for (const bool ok : {unset.PopulateParamSheet(1), unset.AppendData(row, file), unset.Create_Header(),
                          unset.PutData("A", "X"), unset.InsertCol("A", "X")}) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(unset.ErrorLevel, 91);
        EXPECT_EQ(unset.ErrorMessage, "Object variable or With block variable not set");
    }
    EXPECT_EQ(boxes_.Boxes().size(), 5u);
    unset.ErrorMessage.clear();
    EXPECT_THROW(unset.Create_Group(1, 2), std::exception); // before its trap: no box, nothing set
    EXPECT_EQ(unset.ErrorMessage, "");
    EXPECT_EQ(boxes_.Boxes().size(), 5u);
}

// The copy takes the first FieldColCount values of the line and ends it with CRLF; asking for more
// values than the line has fails. Inserted positions count in the finished line: with 1 and 4, the
// empty values stand first and fourth, and a, the empty source value and bcd fill places 2, 3 and
// 5.
TEST_F(ExcelMembersTest, CopyOfTheDataFileWithInsertedValues)
{
    const std::string folder = temp_.File("out");
    std::filesystem::create_directories(folder);
    object_.DetailFileName = folder + "/Export.txt";
    const std::string copy = folder + "/ExportNew.txt";
    WriteAll(object_.DetailFileName, "\"a\"\t\"\"\t\"bcd\"\n");
    struct Case {
        int16_t fields, inserted;
        std::array<int16_t, 2> at;
        const char* written; // null: fails
    };
    for (const Case& c : {Case{3, 0, {}, "\"a\"\t\"\"\t\"bcd\"\r\n"}, Case{2, 0, {}, "\"a\"\t\"\"\r\n"},
                          Case{4, 0, {}, nullptr}, Case{3, 2, {1, 4}, "\"\"\t\"a\"\t\"\"\t\"\"\t\"bcd\"\r\n"}}) {
        object_.FieldColCount = c.fields;
        // The count and the positions go together: with a count of 0 the zeros in the array insert
        // nothing.
        object_.InsertedColCount = c.inserted;
        object_.InsertedCols = {};
        std::copy(c.at.begin(), c.at.end(), object_.InsertedCols.begin());
        object_.ErrorMessage.clear();
        EXPECT_EQ(object_.CreateFile(), c.written != nullptr) << c.fields;
        if (c.written)
            EXPECT_EQ(ReadAll(copy), c.written);
        else
            EXPECT_EQ(object_.ErrorMessage, "Input Past End in CreateFile");
    }
    // A line without any value fails too, but with the level at 0.
    WriteAll(object_.DetailFileName, "\n");
    object_.FieldColCount = 1;
    object_.InsertedColCount = 0;
    object_.InsertedCols = {};
    EXPECT_FALSE(object_.CreateFile());
    EXPECT_EQ(object_.ErrorLevel, 0);
}

class ExcelClassTest : public xmltest::LibraryTest {
protected:
    BoxRecorder boxes_;
};

// The object is made from its registered name and called through IDispatch alone, as a script
// would call it.
TEST_F(ExcelClassTest, MembersAnswerByNameThroughTheLibrary)
{
    // The interface carries the members at their dispatch ids; with no Excel they fail softly,
    // except Create_Group, whose failure is the call's result.
    platform::com::ComPtr<platform::com::IDispatch> object;
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Merrowbind.clsExportAppend", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
    const std::pair<const char16_t*, DISPID> ids[] = {{u"PopulateParamSheet", 0x6003000A}, {u"AppendData", 0x6003000B},
                                                      {u"Create_Header", 0x6003000C},      {u"InsertCol", 0x6003000D},
                                                      {u"CreateFile", 0x6003000E},         {u"PutData", 0x60030016},
                                                      {u"Create_Group", 0x60030017}};
    for (const auto& [name, id] : ids) {
        DISPID found = 0;
        const OLECHAR* names[] = {name};
        ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &found), S_OK);
        EXPECT_EQ(found, id);
    }
    // COM takes arguments in reverse, so this is PutData("B", "X"), and the rows below make
    // Create_Group(1, 3).
    Variant args[] = {Variant("X"), Variant("B")}; // last first
    DISPPARAMS params{args, nullptr, 2, 0};
    Variant result;
    ASSERT_EQ(object->Invoke(0x60030016, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    // PutData traps its error, so the call itself succeeds and the failure shows in the returned
    // value.
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    Variant rows[] = {Variant(int32_t{3}), Variant(int32_t{1})};
    DISPPARAMS groupParams{rows, nullptr, 2, 0};
    EXCEPINFO exception{};
    EXPECT_EQ(object->Invoke(0x60030017, IID_NULL, 0, DISPATCH_METHOD, &groupParams, &result, &exception, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(BstrToUtf8(exception.bstrDescription), "Object variable or With block variable not set");
    // The strings of an EXCEPINFO belong to the caller, who has to free them.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // The one box is PutData's; Create_Group reports through the exception and shows none.
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

} // namespace
