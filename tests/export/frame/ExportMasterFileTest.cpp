// The installed property master of the Access export: one line per key of the export's attribute
// table, in its order, with the column type code that fits the attribute's value type.
#include "model/exportfields/ExportFieldTable.h"
#include "model/values/PropertyType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

int ColumnTypeCode(uint32_t valueType)
{
    switch (valueType) {
    case PropertyType::Int: return 1;
    case PropertyType::Long:
    case PropertyType::ULong:
    case PropertyType::Int64: return 2;
    case PropertyType::YesNo: return 3;
    case PropertyType::Date: return 4;
    case PropertyType::Time: return 5;
    default: return 0;
    }
}

TEST(ExportMasterFile, OneLinePerAttributeKeyWithItsTypeCode)
{
    std::ifstream in(std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt");
    ASSERT_TRUE(in);
    std::string line;
    for (const AttributeTableRow& row : ExportFieldTable) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, std::string(row.Key) + "," + std::to_string(ColumnTypeCode(row.ValueType)) + ",True");
    }
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "**END**,0,False");
}

} // namespace
