/*
 * Changes the look of an area: cell styles and borders, column widths, hidden rows and columns,
 * and outline levels. Style and border calls share one path, in which Excel's numbers become a
 * StyleChange, ApplyTo walks the area, and each cell's style index is replaced by one derived from
 * it in the workbook's StyleSheet. The other calls write to the sheet's row and column records
 * instead. Unknown line styles and colours, widths out of range and oversized areas throw
 * ExcelError before the first cell or column is changed.
 */
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/excel/RangeOperations.h"

namespace platform::excel {

namespace {

constexpr uint64_t MaxFormattedCells = 4'000'000;
constexpr int32_t xlNone = -4142;
constexpr int32_t xlAutomatic = -4105;
constexpr int32_t xlMedium = -4138;
constexpr int32_t xlThick = 4;
constexpr int32_t xlHairline = 1;

// Edge indices of Excel's Borders.
constexpr int32_t xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10, xlInsideVertical = 11,
                  xlInsideHorizontal = 12;

// Visits the area row by row. The size is checked before the first visit, so an oversized area is
// refused with no cell changed. The product is taken in 64 bits because 1,048,576 rows by 16,384
// columns do not fit into 32. Three columns of 1,048,576 rows (3,145,728 cells) pass; four
// (4,194,304) throw.
void ForEachCell(const RangeRef& range, const auto& visit)
{
    const CellArea& area = range.area;
    if (uint64_t{area.Rows()} * area.Columns() > MaxFormattedCells)
        throw ExcelError("The range " + AreaName(area) + " is too large to format cell by cell.");
    for (uint32_t r = area.first.row; r <= area.last.row; ++r)
        for (uint32_t c = area.first.column; c <= area.last.column; ++c)
            visit(CellRef{r, c});
}

// Applies one change per cell, deriving each distinct format once.
void ApplyTo(const RangeRef& range, const auto& changeFor)
{
    Worksheet& sheet = *range.sheet.sheet;
    StyleSheet& styles = range.sheet.workbook->book->Styles();
    // Maps a cell's present style and the key of the change to the new style. A thousand cells
    // with two different styles and one common change need two calls of Derive, not a thousand.
    std::map<std::pair<uint32_t, std::string>, uint32_t> derived;
    ForEachCell(range, [&](CellRef ref) {
        const std::optional<StyleChange> change = changeFor(ref);
        // No change for this cell: it is left before At is called, so the sheet is not asked for
        // it.
        if (!change)
            return;
        Cell& cell = sheet.At(ref);
        // The 0 is only a placeholder, and is replaced at once when the pair is new. The key must
        // be built from the old style, before cell.style is overwritten.
        auto [at, added] = derived.try_emplace({cell.style, change->Key()}, 0);
        if (added)
            at->second = styles.Derive(cell.style, *change);
        cell.style = at->second;
    });
}

// Combines Excel's separate line style and weight into the one name the style change takes. Style
// 1 has a name for each weight, with "thin" for weights not listed; the dashed styles know only
// normal and heavy, so style 5 with weight 4 gives "mediumDashDotDot". Dotted, double and slanted
// lines ignore the weight.
std::string LineStyleName(int32_t lineStyle, int32_t weight)
{
    const bool heavy = weight == xlMedium || weight == xlThick;
    switch (lineStyle) {
    case xlNone: return "";
    case 1: return weight == xlHairline ? "hair" : weight == xlMedium ? "medium" : weight == xlThick ? "thick" : "thin";
    case -4115: return heavy ? "mediumDashed" : "dashed";
    case 4: return heavy ? "mediumDashDot" : "dashDot";
    case 5: return heavy ? "mediumDashDotDot" : "dashDotDot";
    case -4118: return "dotted";
    case -4119: return "double";
    case 13: return "slantDashDot";
    default: throw ExcelError("The line style " + std::to_string(lineStyle) + " is not one Excel knows.");
    }
}

// The sides of the cell at ref that an edge index of the area covers.
uint8_t EdgesOf(int32_t edge, const CellArea& area, CellRef ref)
{
    // Inner lines are set on both cells that share them. In a 1 by 3 area, xlInsideVertical gives
    // the first cell its right side, the middle one both sides and the last one its left. Edge 0
    // adds up all cases, so each cell gets all four sides.
    uint8_t edges = 0;
    const auto add = [&](bool on, BorderEdge bit) { edges |= on ? bit : 0; };
    const bool all = edge == 0;
    if (all || edge == xlEdgeLeft)
        add(ref.column == area.first.column, EdgeLeft);
    if (all || edge == xlEdgeRight)
        add(ref.column == area.last.column, EdgeRight);
    if (all || edge == xlEdgeTop)
        add(ref.row == area.first.row, EdgeTop);
    if (all || edge == xlEdgeBottom)
        add(ref.row == area.last.row, EdgeBottom);
    if (all || edge == xlInsideVertical) {
        add(ref.column < area.last.column, EdgeRight);
        add(ref.column > area.first.column, EdgeLeft);
    }
    if (all || edge == xlInsideHorizontal) {
        add(ref.row < area.last.row, EdgeBottom);
        add(ref.row > area.first.row, EdgeTop);
    }
    return edges;
}

void ApplyEdges(const RangeRef& range, int32_t edge, std::optional<std::string> style, std::optional<int> color)
{
    if (edge != 0 && (edge < xlEdgeLeft || edge > xlInsideHorizontal))
        return; // the diagonals are not drawn
    ApplyTo(range, [&](CellRef ref) -> std::optional<StyleChange> {
        StyleChange change;
        change.borderEdges = EdgesOf(edge, range.area, ref);
        // Cells the edge does not cover, such as the middle of the area for an outer edge, keep
        // their style.
        if (!change.borderEdges)
            return std::nullopt;
        change.borderStyle = style;
        change.borderColorIndexed = color;
        return change;
    });
}

// Approximates what Excel would show, for measuring only. A date is stood in for by its number
// format, so "yyyy/mm/dd" counts as 10 characters, and no date has to be formatted. Other numbers
// are measured without regard to their number format.
std::string DisplayedText(const Worksheet& sheet, const Cell& cell, StyleSheet& styles)
{
    switch (cell.type) {
    case CellType::Number:
        return styles.IsDateFormat(cell.style) ? styles.NumberFormatOf(cell.style) : FormatNumber(cell.number);
    case CellType::Boolean: return cell.number != 0 ? "TRUE" : "FALSE";
    case CellType::Text:
    case CellType::Error: return std::string(sheet.Text(cell));
    default: return {};
    }
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. An "é" is
// two bytes but counts once.
size_t Characters(std::string_view text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

int IndexedColor(int32_t colorIndex)
{
    if (colorIndex == xlNone || colorIndex == xlAutomatic)
        return -1;
    if (colorIndex < 1 || colorIndex > 56)
        throw ExcelError("The colour index " + std::to_string(colorIndex) + " is not one Excel knows.");
    // Index 1 becomes 8 and index 56 becomes 63.
    return colorIndex + 7;
}

void ApplyStyle(const RangeRef& range, const StyleChange& change)
{
    ApplyTo(range, [&](CellRef) { return std::optional<StyleChange>(change); });
}

// The style and the colour stay unset unless asked for, which lets a caller change only the colour
// of a line.
void ApplyBorder(const BorderTarget& border, bool line, std::optional<int> colorIndex)
{
    std::optional<std::string> style;
    if (line)
        style = LineStyleName(border.lineStyle, border.weight);
    std::optional<int> color;
    if (colorIndex)
        color = IndexedColor(*colorIndex);
    ApplyEdges(border.range, border.edge, style, color);
}

void DrawBorderAround(const RangeRef& range, int32_t lineStyle, int32_t weight, std::optional<int> colorIndex)
{
    const std::string style = LineStyleName(lineStyle, weight);
    std::optional<int> color;
    if (colorIndex)
        color = IndexedColor(*colorIndex);
    // A corner cell is changed in two passes, for example left and then top. The second pass
    // derives from the style the first one stored, so it builds on that side. Every pass walks the
    // whole area, so the cell limit applies to the area and not to its outline.
    for (int32_t edge : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight})
        ApplyEdges(range, edge, style, color);
}

void SetColumnWidth(const RangeRef& range, double width)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(width >= 0 && width <= 255))
        throw ExcelError("A column is 0 to 255 characters wide.");
    for (uint32_t c = range.area.first.column; c <= range.area.last.column; ++c)
        range.sheet.sheet->columns[c].width = width;
}

double ColumnWidth(const RangeRef& range)
{
    const auto& columns = range.sheet.sheet->columns;
    const auto found = columns.find(range.area.first.column);
    // Only the first column is looked at, even if the others differ. A column without a record, or
    // with a width that is not above 0, reports 8.43. The lookup uses find because [] would add a
    // record.
    return found != columns.end() && found->second.width > 0 ? found->second.width : 8.43;
}

void SetHidden(const RangeRef& range, bool hidden)
{
    Worksheet& sheet = *range.sheet.sheet;
    // The flag sits on the row or column record, not on cells, so a range of plain cells has
    // nothing to carry it and throws.
    if (range.mode == RangeMode::EntireColumns) {
        for (uint32_t c = range.area.first.column; c <= range.area.last.column; ++c)
            sheet.columns[c].hidden = hidden;
    } else if (range.mode == RangeMode::EntireRows) {
        for (uint32_t r = range.area.first.row; r <= range.area.last.row; ++r)
            sheet.rows[r].hidden = hidden;
    } else {
        throw ExcelError("Only whole rows or columns can be hidden.");
    }
}

void AutoFitColumns(const RangeRef& range)
{
    Worksheet& sheet = *range.sheet.sheet;
    StyleSheet& styles = range.sheet.workbook->book->Styles();
    const uint32_t first = range.area.first.column;
    const uint32_t last = std::min(range.area.last.column, sheet.UsedEnd().column);
    // Collects the widest cell of each column before any width is written. Columns with no filled
    // cell in the area's rows get no entry and keep their width.
    std::map<uint32_t, double> widths;
    for (const auto& [number, row] : sheet.rows) {
        if (number < range.area.first.row || number > range.area.last.row)
            continue;
        for (const Cell& cell : row.cells) {
            if (cell.column < first || cell.column > last || cell.type == CellType::Empty)
                continue;
            // Characters of an 11-point font, scaled by the cell's size, plus the cell's margin.
            const auto characters = static_cast<double>(Characters(DisplayedText(sheet, cell, styles)));
            // Five characters at 22 points give 5 * 22 / 11 + 0.71 = 10.71. The result is later
            // rounded up to hundredths and held within 0 to 255.
            const double width = characters * styles.FontSizeOf(cell.style) / 11.0 + 0.71;
            widths[cell.column] = std::max(widths[cell.column], width);
        }
    }
    for (const auto& [column, width] : widths)
        sheet.columns[column].width = std::clamp(std::ceil(width * 100) / 100, 0.0, 255.0);
}

void GroupRange(const RangeRef& range)
{
    Worksheet& sheet = *range.sheet.sheet;
    if (range.mode == RangeMode::EntireColumns) {
        for (uint32_t c = range.area.first.column; c <= range.area.last.column; ++c)
            if (sheet.columns[c].outlineLevel < 7)
                ++sheet.columns[c].outlineLevel;
        return;
    }
    if (uint64_t{range.area.Rows()} > MaxFormattedCells)
        throw ExcelError("The range is too large to group.");
    // Everything except whole columns is grouped by rows, including a range of plain cells.
    for (uint32_t r = range.area.first.row; r <= range.area.last.row; ++r) {
        Row& row = sheet.rows[r];
        if (row.outlineLevel < 7)
            ++row.outlineLevel;
    }
}

} // namespace platform::excel
