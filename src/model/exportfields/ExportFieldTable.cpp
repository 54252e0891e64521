#include "model/exportfields/ExportFieldTable.h"

#include <cstddef>

namespace {

// The rows the export sees otherwise than the attribute table: its own State (8 for size, modify
// date and time, title, author and company, shown; 4 for the four bookkeeping fields, chosen) and
// Imposeable (none for dates, times, flags, revision number or application name). Every other
// column of every row is the attribute table's.
struct ExportOverlayRow {
    int32_t Id;
    uint32_t State;
    uint8_t Imposeable;
};

constexpr std::array<ExportOverlayRow, 20> ExportOverlay = {{
    {FILE_SIZE, 8, 0},        {FILE_CREATE_DATE, 2, 0}, {FILE_CREATE_TIME, 2, 0},
    {FILE_MODIFY_DATE, 8, 0}, {FILE_MODIFY_TIME, 8, 0}, {FILE_ACCESS_DATE, 2, 0},
    {IS_READONLY, 2, 0},      {IS_HIDDEN, 2, 0},        {TITLE, 8, 1},
    {AUTHOR, 8, 1},           {REVISION_NUMBER, 2, 0},  {LAST_SAVED_DATE, 2, 0},
    {LAST_SAVED_TIME, 2, 0},  {APPLICATION_NAME, 2, 0}, {COMPANY, 8, 1},
    {LINKS_TO_UPDATE, 2, 0},  {DO_IMPOSE, 4, 0},        {INDEX_TAG, 4, 0},
    {TREE_PATH, 4, 0},        {INSPECTION_ID, 4, 0},
}};

std::array<AttributeTableRow, FixedAttributeCount> WithExportOverlay()
{
    std::array<AttributeTableRow, FixedAttributeCount> table = AttributeTable;
    for (const ExportOverlayRow& row : ExportOverlay) {
        AttributeTableRow& target = table.at(static_cast<std::size_t>(row.Id));
        target.State = row.State;
        target.Imposeable = row.Imposeable;
    }
    return table;
}

} // namespace

// Built when the program starts, from the attribute table (itself a constant, so ready before any
// code runs); nothing reads the export's copy before main.
const std::array<AttributeTableRow, FixedAttributeCount> ExportFieldTable = WithExportOverlay();
