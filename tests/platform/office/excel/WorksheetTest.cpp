#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// Links added in their cells' order, then one replaced and others added before it: each cell keeps
// one link, the latest, and a replaced link comes last.
TEST(Worksheet, AReplacedLinkIsKeptOnceAndComesLast)
{
    Worksheet sheet;
    for (uint32_t row = 1; row <= 5; ++row)
        sheet.SetHyperlink({row, 1}, "/file " + std::to_string(row), "", "");
    sheet.SetHyperlink({3, 1}, "/again", "Sheet1!A1", "shown");
    sheet.SetHyperlink({2, 2}, "/new", "", "");
    sheet.SetHyperlink({3, 1}, "/last", "", "");
    std::vector<std::pair<uint32_t, std::string>> links;
    for (const Hyperlink& link : sheet.hyperlinks)
        links.emplace_back(link.cell.row * 10 + link.cell.column, std::string(sheet.Text(link.target)));
    const std::vector<std::pair<uint32_t, std::string>> expected = {{11, "/file 1"}, {21, "/file 2"}, {41, "/file 4"},
                                                                    {51, "/file 5"}, {22, "/new"},    {31, "/last"}};
    EXPECT_EQ(links, expected);
}
