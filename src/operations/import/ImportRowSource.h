// What the Excel import reads from a workbook: single cells of its first two sheets, a data row
// of the second at once, and the links on that sheet's cells. The workbook automation object
// hands them over in the program; anything that can give cells can drive the import's rows.
#pragma once

#include "platform/com/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

// A link on a cell as the sheet lists it: where it stands and the address it points at.
struct ImportCellLink {
    int32_t row = 0;
    int32_t column = 0;
    std::string address;
};

class ImportRowSource {
public:
    virtual ~ImportRowSource() = default;
    // The value of one cell of sheet 1 or 2 (rows and columns from 1). A cell that cannot be read
    // throws Exception.
    virtual platform::com::Variant Cell(int sheet, int32_t row, int32_t column) = 0;
    // The first `columns` cells of a row of sheet 2, VT_EMPTY where the sheet gives none; a row
    // that cannot be read throws Exception.
    virtual std::vector<platform::com::Variant> DataRow(int32_t row, int32_t columns) = 0;
    // Every link on sheet 2; a list that cannot be read throws Exception.
    virtual std::vector<ImportCellLink> Links() = 0;
};
