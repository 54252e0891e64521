// One cell of a sheet: its value, its style (an index into the workbook's cell formats) and what
// another program stored that this layer writes back unchanged (a formula, a formatted text).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::excel {

enum class CellType : uint8_t { Empty, Number, Text, Boolean, Error };

struct CellExtra {
    std::string formula;  // the <f> element as read, written back as it was
    std::string richText; // the inner XML of a formatted shared string
};

// A large export holds millions of cells: the column (at most 16,384) and the type share the
// first word with the style, so a cell takes 56 bytes.
struct Cell {
    uint16_t column = 0;
    CellType type = CellType::Empty;
    uint32_t style = 0;
    double number = 0; // Number; Boolean as 0 or 1
    std::string text;  // Text; Error as its code ("#N/A")
    std::unique_ptr<CellExtra> extra;

    bool HasFormula() const { return extra && !extra->formula.empty(); }
    // A new value replaces the formula and any formatting of the text.
    void ClearValue()
    {
        type = CellType::Empty;
        number = 0;
        text.clear();
        extra.reset();
    }
};

} // namespace platform::excel
