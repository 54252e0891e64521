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
// first word with the style, a text is the number of one of the workbook's texts (its sheet's
// Text and SetText), and so a cell takes 24 bytes.
struct Cell {
    uint16_t column = 0;
    CellType type = CellType::Empty;
    uint32_t style = 0;
    union {
        double number = 0; // Number; Boolean as 0 or 1
        uint32_t text;     // Text; Error as its code ("#N/A")
    };
    std::unique_ptr<CellExtra> extra;

    bool HasText() const { return type == CellType::Text || type == CellType::Error; }
    bool HasFormula() const { return extra && !extra->formula.empty(); }
    // A new value replaces the formula and any formatting of the text.
    void ClearValue()
    {
        type = CellType::Empty;
        number = 0;
        extra.reset();
    }
};

} // namespace platform::excel
