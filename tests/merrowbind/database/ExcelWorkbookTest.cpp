// The Excel members on our own "Excel.Application": the header row and the outline they leave in
// a saved workbook, as openpyxl reads it.
#include "DatabaseTestSupport.h"

#include "platform/office/excel/ExcelTestSupport.h"

using namespace platform::com;

namespace {

// Fills a sheet of our Excel objects, hands application, workbook and sheet to a ClsExportAppend
// and calls its header, cell and grouping members in turn. The workbook is then saved and read
// back from disk, so the check covers the file and not the live objects. boxes_ collects message
// boxes, and the run must raise none.
class ExcelWorkbookTest : public exceltest::ExcelFixture {
protected:
    xmltest::BoxRecorder boxes_;
};

TEST_F(ExcelWorkbookTest, HeaderAndOutlineReachTheSavedWorkbook)
{
    Variant book = NewWorkbook();
    Variant sheet = Sheet(book.pdispVal, 1);
    // The dots of a tag give its outline level: "1.1.1" has two and lands on level 2, so rows 2 to
    // 6 must read 0, 1, 2, 1, 0.
    const char* tags[] = {"1", "1.1", "1.1.1", "1.2", "2"};
    for (int r = 0; r < 5; ++r)
        SetValue(sheet.pdispVal, ("B" + std::to_string(r + 2)).c_str(), Variant(tags[r]));

    merrowbind::database::ClsExportAppend object;
    object.ExcelApp = app_;
    object.ExcelBook = ComPtr<IDispatch>(book.pdispVal);
    object.ExcelSheet = ComPtr<IDispatch>(sheet.pdispVal);
    object.ExportColNames = {"FILE_NAME", "FILE_SIZE", "F_T_H"};
    // The count, not the list, limits the header: FILE_NAME and FILE_SIZE fill B1 and C1, and D1
    // stays empty.
    object.FieldColCount = 2;
    ASSERT_TRUE(object.Create_Header()) << object.ErrorMessage;
    ASSERT_TRUE(object.PutData("E", "NOTE")) << object.ErrorMessage;
    ASSERT_TRUE(object.Create_Group(2, 6)) << object.ErrorMessage;
    EXPECT_TRUE(boxes_.Boxes().empty());

    const std::string path = folder_.File("Grouped.xlsx");
    Invoke(book.pdispVal, u"SaveAs", {Variant(path)});
    EXPECT_EQ(exceltest::Openpyxl(path,
                                  {"[c(1, a).value for a in ('A1', 'B1', 'C1', 'D1', 'E1')]",
                                   "[ws(1).row_dimensions[r].outline_level for r in range(2, 7)]",
                                   "ws(1).sheet_properties.outlinePr.summaryBelow",
                                   "[(d.min, d.max) for d in ws(1).column_dimensions.values() if d.hidden]"}),
              (std::vector<std::string>{"['INSPECTION_ID', 'FILE_NAME', 'FILE_SIZE', None, 'NOTE']", "[0, 1, 2, 1, 0]",
                                        "True", "[(3, 6)]"}));
}

} // namespace
