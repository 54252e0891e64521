#include <gtest/gtest.h>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/Worksheet.h"

using namespace platform::excel;

// A cell keeps its column in 16 bits: the last column is kept, one past it refused rather than
// folded onto another column.
TEST(Worksheet, ACellPastTheLastColumnIsRefused)
{
    Worksheet sheet;
    sheet.At({1, MaxColumns}).number = 1;
    EXPECT_EQ(sheet.UsedEnd(), (CellRef{1, MaxColumns}));
    EXPECT_THROW(sheet.At({1, MaxColumns + 1}), ExcelError);
    EXPECT_THROW(sheet.At({2, 65536 + 3}), ExcelError);
    EXPECT_EQ(sheet.Find({1, 3}), nullptr);
}
