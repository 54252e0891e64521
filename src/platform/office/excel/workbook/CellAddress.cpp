/*
 * Converts between A1 text and row and column numbers, for single cells and for rectangular areas.
 * A corner is parsed by dropping its dollars, splitting it at the first digit and sending each
 * half through its own range check, with 0 standing for a half that was not written. Cells and
 * areas share that corner parser and differ in which missing halves they accept. Text that fails
 * at any step gives an empty optional.
 */
#include "platform/office/excel/workbook/CellAddress.h"

#include <algorithm>

namespace platform::excel {

std::string ColumnLetters(uint32_t column)
{
    std::string letters;
    while (column > 0) {
        // There is no digit for zero, so 1 is taken off before both the remainder and the
        // division. 28 gives remainder 1, B, and leaves 1, which gives A, so the result is "AB".
        // Column 0 gives an empty string.
        const uint32_t digit = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<uint32_t> ParseColumnLetters(std::string_view letters)
{
    // Three letters reach at most 18278, so the sum below cannot overflow before it is compared
    // with MaxColumns.
    if (letters.empty() || letters.size() > 3)
        return std::nullopt;
    uint32_t column = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        column = column * 26 + static_cast<uint32_t>(c - 'A' + 1);
    }
    if (column > MaxColumns)
        return std::nullopt;
    return column;
}

namespace {

std::string WithoutDollars(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != '$')
            out += c;
    return out;
}

std::optional<uint32_t> ParseRowNumber(std::string_view digits)
{
    // Refusing a leading zero means that no parsed row is 0, which leaves 0 free to mean a missing
    // row. Seven digits fit easily in 32 bits.
    if (digits.empty() || digits.size() > 7 || digits.front() == '0')
        return std::nullopt;
    uint32_t row = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        row = row * 10 + static_cast<uint32_t>(c - '0');
    }
    if (row > MaxRows)
        return std::nullopt;
    return row;
}

// One side of an area: a cell, letters alone (a column) or digits alone (a row). A missing part is 0.
std::optional<CellRef> ParseCorner(std::string_view text)
{
    // Owns the characters that letters and digits view below, so it must live as long as they do.
    const std::string plain = WithoutDollars(text);
    // Without any digit the split is the length of the text, and digits stays empty. In "B7C" the
    // trailing C falls into digits, where ParseRowNumber refuses it.
    const size_t split = std::find_if(plain.begin(), plain.end(), [](char c) { return c >= '0' && c <= '9'; })
        - plain.begin();
    const std::string_view letters = std::string_view(plain).substr(0, split);
    const std::string_view digits = std::string_view(plain).substr(split);
    CellRef corner{0, 0};
    if (!letters.empty()) {
        const auto column = ParseColumnLetters(letters);
        if (!column)
            return std::nullopt;
        corner.column = *column;
    }
    if (!digits.empty()) {
        const auto row = ParseRowNumber(digits);
        if (!row)
            return std::nullopt;
        corner.row = *row;
    }
    if (corner.row == 0 && corner.column == 0)
        return std::nullopt;
    return corner;
}

} // namespace

std::string CellName(CellRef cell)
{
    return ColumnLetters(cell.column) + std::to_string(cell.row);
}

std::optional<CellRef> ParseCellName(std::string_view name)
{
    const auto corner = ParseCorner(name);
    // "B" and "7" are valid corners but not cells.
    if (!corner || corner->row == 0 || corner->column == 0)
        return std::nullopt;
    return corner;
}

std::optional<CellArea> ParseArea(std::string_view address)
{
    const size_t colon = address.find(':');
    const auto first = ParseCorner(address.substr(0, colon));
    // Without a colon the one corner serves as both. A second colon ends up inside the last corner
    // and fails there.
    const auto last = colon == std::string_view::npos ? first : ParseCorner(address.substr(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // Both corners must be of one kind: cells, whole columns or whole rows.
    if ((first->row == 0) != (last->row == 0) || (first->column == 0) != (last->column == 0))
        return std::nullopt;
    // A lone "B" is refused; a whole column has to be written "B:B".
    if (colon == std::string_view::npos && (first->row == 0 || first->column == 0))
        return std::nullopt;
    CellArea area;
    // Both corners are of one kind by now, so testing the first is enough. "C3:A1" becomes A1 to
    // C3, and "A:C" gets rows 1 to 1048576.
    area.first.row = first->row == 0 ? 1 : std::min(first->row, last->row);
    area.last.row = first->row == 0 ? MaxRows : std::max(first->row, last->row);
    area.first.column = first->column == 0 ? 1 : std::min(first->column, last->column);
    area.last.column = first->column == 0 ? MaxColumns : std::max(first->column, last->column);
    return area;
}

std::string AreaName(const CellArea& area)
{
    // Whole columns come back with their rows written out: "A:C" parses to an area named
    // "A1:C1048576".
    if (area.first == area.last)
        return CellName(area.first);
    return CellName(area.first) + ":" + CellName(area.last);
}

} // namespace platform::excel
