/*
 * Answers per-attribute questions for the export text files: whether an id is in the folder-level
 * list, whether its category is custom, and which type code and width text describe it.
 */
#include "export/frame/ExportColumns.h"

#include "model/attributes/AttributeTable.h"
#include "model/values/PropertyType.h"

#include <algorithm>

bool IsFolderLevelAttribute(int32_t id)
{
    return std::find(FolderLevelAttributeIds.begin(), FolderLevelAttributeIds.end(), id)
        != FolderLevelAttributeIds.end();
}

bool IsCustomAttribute(const AttributeDefinition& definition)
{
    return definition.GetCategory() == AttributeCategory::Custom;
}

int32_t FieldTypeCode(uint32_t valueType)
{
    switch (valueType) {
    case PropertyType::Int: return 0;
    case PropertyType::Long: return 1;
    case PropertyType::ULong: return 2;
    case PropertyType::Int64: return 3;
    case PropertyType::Double: return 4;
    case PropertyType::Number: return 5;
    case PropertyType::YesNo: return 6;
    case PropertyType::Date: return 7;
    case PropertyType::Time: return 8;
    default: return 9;
    }
}

std::string FourDigitWidth(uint32_t width)
{
    std::string digits = std::to_string(width);
    // 50 becomes "0050". A width such as 12345 must skip the padding, because 4 - size is unsigned
    // and would wrap to a huge count.
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}
