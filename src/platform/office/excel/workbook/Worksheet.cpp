/*
 * Finds, adds and fills the cells of a sheet and keeps its hyperlinks. The cells of a row stay
 * sorted by column, which the binary search, the quick append and the used range rely on. Texts go
 * into the shared pool, and cells and links hold their numbers. Links are appended without an
 * index while they arrive in cell order; the first one out of order brings in a map of positions.
 */
#include "platform/office/excel/workbook/Worksheet.h"

#include <algorithm>

#include "platform/office/excel/ExcelError.h"

namespace platform::excel {

namespace {

// The first cell at or after the column, thus also the place to insert it.
auto ColumnPosition(std::vector<Cell>& cells, uint32_t column)
{
    return std::lower_bound(cells.begin(), cells.end(), column,
                            [](const Cell& cell, uint32_t c) { return cell.column < c; });
}

} // namespace

const Cell* Worksheet::Find(CellRef ref) const
{
    return const_cast<Worksheet*>(this)->Find(ref);
}

// Null when the row or the cell is missing; nothing is added. The pointer goes stale once the row
// gains a cell.
Cell* Worksheet::Find(CellRef ref)
{
    const auto row = rows.find(ref.row);
    if (row == rows.end())
        return nullptr;
    auto& cells = row->second.cells;
    const auto at = ColumnPosition(cells, ref.column);
    return at != cells.end() && at->column == ref.column ? &*at : nullptr;
}

Cell& Worksheet::At(CellRef ref)
{
    // A cell keeps its column in 16 bits: no column past the sheet's last may reach it.
    if (ref.column > MaxColumns)
        throw ExcelError("A cell lies outside the sheet's last column.");
    const auto column = static_cast<uint16_t>(ref.column);
    // Adds the row when it is new, but only after the column check, so a refused cell leaves no
    // empty row.
    auto& cells = rows[ref.row].cells;
    // Rows are mostly filled left to right, so the end is the usual place.
    if (cells.empty() || cells.back().column < ref.column) {
        cells.emplace_back().column = column;
        return cells.back();
    }
    const auto at = ColumnPosition(cells, ref.column);
    if (at != cells.end() && at->column == ref.column)
        return *at;
    Cell cell;
    cell.column = column;
    // Shifts the cells to the right, so earlier references into this row no longer hold.
    return *cells.insert(at, std::move(cell));
}

void Worksheet::IndexLinks()
{
    linkPositions_.clear();
    for (size_t i = 0; i < hyperlinks.size(); ++i)
        linkPositions_[LinkKey(hyperlinks[i].cell)] = i;
}

void Worksheet::SetText(Cell& cell, std::string_view text, CellType type)
{
    cell.type = type;
    cell.text = texts->Intern(text);
}

void Worksheet::SetHyperlink(CellRef cell, std::string_view target, std::string_view location, std::string_view display)
{
    const Hyperlink link{cell, texts->Intern(target), texts->Intern(location), texts->Intern(display)};
    if (linksInOrder_ && (hyperlinks.empty() || LinkKey(hyperlinks.back().cell) < LinkKey(cell))) {
        hyperlinks.push_back(link);
        return;
    }
    linksInOrder_ = false;
    // The index is not kept up during ordered appends, so a differing size shows it is out of
    // date.
    if (linkPositions_.size() != hyperlinks.size())
        IndexLinks();
    if (linkPositions_.count(LinkKey(link.cell)) != 0) {
        // The new link replaces the old one but goes to the end. Erasing moves the later links
        // forward, so their positions are indexed again.
        std::erase_if(hyperlinks, [&](const Hyperlink& old) { return old.cell == link.cell; });
        IndexLinks();
    }
    linkPositions_[LinkKey(link.cell)] = hyperlinks.size();
    hyperlinks.push_back(link);
}

CellRef Worksheet::UsedEnd() const
{
    // An empty sheet ends at row 1, column 1. Row and column are maximized apart: row 3 up to
    // column 5 and row 7 up to column 2 give row 7, column 5.
    CellRef end{1, 1};
    for (const auto& [number, row] : rows) {
        if (row.cells.empty())
            continue;
        end.row = std::max(end.row, number);
        end.column = std::max<uint32_t>(end.column, row.cells.back().column);
    }
    return end;
}

} // namespace platform::excel
