// Which attributes the export text files carry: the selected attributes of the document's
// catalogue in column order, restricted to the folder-level ones when the show-files switch is
// off, and the type code by which the library reads each one.
#pragma once

#include "model/attributes/AttributeDefinition.h"
#include "model/attributes/AttributeTemplate.h"

#include <array>
#include <cstdint>
#include <string>

// The attributes written with show files off, in the order the column list has them anyway.
inline constexpr std::array<int32_t, 11> FolderLevelAttributeIds{0, 1, 2, 3, 4, 5, 7, 8, 13, 14, 16};

bool IsFolderLevelAttribute(int32_t id);
bool IsCustomAttribute(const AttributeDefinition& definition);

// The library's type code of a value type: 0 int ... 8 time, 9 for every other type.
int32_t FieldTypeCode(uint32_t valueType);

// A width as "%04d" writes it: at least four digits, all of them when there are more.
std::string FourDigitWidth(uint32_t width);

// Calls `visit` for each selected attribute in column order, on a new cursor of the catalogue;
// with `folderLevelOnly` only for the folder-level ones.
template <class Visit>
void ForEachExportedAttribute(AttributeTemplate& catalogue, bool folderLevelOnly, Visit&& visit)
{
    SelectedAttributeCursor& cursor = catalogue.ResetCursor();
    for (AttributeDefinition* definition = cursor.GetDefinition(); definition; definition = cursor.Advance())
        if (!folderLevelOnly || IsFolderLevelAttribute(definition->GetId()))
            visit(*definition);
}
