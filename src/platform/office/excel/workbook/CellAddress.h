// A1 addresses: column letters, cells and rectangular areas of a sheet, counted from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::excel {

inline constexpr uint32_t MaxRows = 1048576;
inline constexpr uint32_t MaxColumns = 16384;

struct CellRef {
    uint32_t row = 1;
    uint32_t column = 1;
    bool operator==(const CellRef&) const = default;
};

struct CellArea {
    CellRef first;
    CellRef last;
    uint32_t Rows() const { return last.row - first.row + 1; }
    uint32_t Columns() const { return last.column - first.column + 1; }
};

// "A" is 1, "Z" 26, "AA" 27; up to "XFD".
std::string ColumnLetters(uint32_t column);
std::optional<uint32_t> ParseColumnLetters(std::string_view letters);

std::string CellName(CellRef cell);                          // "B7"
std::optional<CellRef> ParseCellName(std::string_view name); // "B7" or "$B$7"

// "A1", "A1:C3" (either corner first), "A:C" (whole columns), "2:5" (whole rows); '$' ignored.
std::optional<CellArea> ParseArea(std::string_view address);
std::string AreaName(const CellArea& area); // "A1" for one cell, else "A1:C3"

} // namespace platform::excel
