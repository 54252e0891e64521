// A worksheet: its cells by row, its columns, outline, frozen pane, selection and hyperlinks.
// What the sheet's XML holds beyond these stays in its document and is written back as it was.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/office/excel/Cell.h"
#include "platform/office/excel/workbook/CellAddress.h"
#include "platform/office/excel/workbook/TextPool.h"
#include "platform/office/package/Relationships.h"
#include "platform/office/package/XmlDom.h"

namespace platform::excel {

using office::package::Relationship;
using office::package::XmlDocPtr;

struct Row {
    uint8_t outlineLevel = 0;
    bool hidden = false;
    uint32_t otherAttributes = TextPool::EmptyText; // as read (height, style...), written back unchanged
    std::vector<Cell> cells;                        // sorted by column
};

struct ColumnFormat {
    double width = 0; // characters; 0 is the sheet's default
    bool hidden = false;
    uint8_t outlineLevel = 0;
    uint32_t style = 0;
};

// A link on one cell: a file path or a URI, or a place inside the workbook; its texts are the
// sheet's.
struct Hyperlink {
    CellRef cell;
    uint32_t target = TextPool::EmptyText;
    uint32_t location = TextPool::EmptyText;
    uint32_t display = TextPool::EmptyText;
};

// A relationship of a part that this layer passes through.
class Worksheet {
public:
    std::string name;
    std::map<uint32_t, Row> rows;
    std::map<uint32_t, ColumnFormat> columns;
    bool summaryBelow = true;
    std::optional<CellRef> frozenAt; // the first cell below and right of the frozen pane
    CellRef activeCell{1, 1};
    std::vector<Hyperlink> hyperlinks;
    // The texts of the cells, rows and links, shared by the sheets of a workbook.
    std::shared_ptr<TextPool> texts = std::make_shared<TextPool>();

    // The rest of the sheet as read; sheetData, cols and hyperlinks are emptied and rewritten.
    XmlDocPtr document;
    std::vector<Relationship> relationships; // other than hyperlinks
    std::string partName;
    xmlNode* workbookEntry = nullptr; // its <sheet> in the workbook part

    const Cell* Find(CellRef ref) const;
    Cell* Find(CellRef ref);
    Cell& At(CellRef ref); // made when missing
    // A text or error cell's text, else empty.
    std::string_view Text(const Cell& cell) const { return cell.HasText() ? texts->Text(cell.text) : ""; }
    void SetText(Cell& cell, std::string_view text, CellType type = CellType::Text);
    std::string_view Text(uint32_t id) const { return texts->Text(id); }
    // Replaces the cell's link, which then comes last.
    void SetHyperlink(CellRef cell, std::string_view target, std::string_view location, std::string_view display);
    // The last row and column that hold a cell (1,1 for an empty sheet).
    CellRef UsedEnd() const;

private:
    // Where each cell's link stands in `hyperlinks`, so that a sheet of many links is made in
    // linear time; rebuilt when it no longer matches the list.
    std::unordered_map<uint64_t, size_t> linkPositions_;
    static uint64_t LinkKey(CellRef cell) { return uint64_t{cell.row} << 32 | cell.column; }
    void IndexLinks();
    // Links are mostly added in the order of their cells: then the list itself is the index.
    bool linksInOrder_ = true;
};

} // namespace platform::excel
