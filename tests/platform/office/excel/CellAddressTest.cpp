/*
 * Checks the conversion between column numbers and letters in both directions, and the parsing of
 * cell, column and row areas.
 */
#include "platform/office/excel/workbook/CellAddress.h"

#include <gtest/gtest.h>

using namespace platform::excel;

TEST(CellAddress, ColumnLettersRunFromAToXfd)
{
    // Letters count in base 26 without a zero: 27 is 26 + 1, "AA", and 703 is 676 + 26 + 1, "AAA".
    const std::pair<uint32_t, const char*> cases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"},    {53, "BA"},
                                                      {108, "DD"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(ColumnLetters(column), letters);
        EXPECT_EQ(ParseColumnLetters(letters), column);
    }
    // XFE would be column 16385, one past the last.
    EXPECT_FALSE(ParseColumnLetters("XFE"));
    EXPECT_FALSE(ParseColumnLetters("A1"));
}

TEST(CellAddress, AreasAreCellsWholeColumnsOrWholeRows)
{
    // Dollar signs are dropped, and reversed corners are put in order.
    const auto area = ParseArea("$C$3:a1");
    ASSERT_TRUE(area);
    EXPECT_EQ(AreaName(*area), "A1:C3");
    EXPECT_EQ(AreaName(*ParseArea("Z1:Z1")), "Z1");
    const auto columns = ParseArea("DD:DD");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->last.row, MaxRows);
    EXPECT_EQ(ParseArea("2:5")->last.column, MaxColumns);
    for (const char* bad : {"", "A0", "A1:B", "A1048577", "1A", "A1:", "DD"})
        EXPECT_FALSE(ParseArea(bad)) << bad;
}
