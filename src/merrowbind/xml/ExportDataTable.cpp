#include "merrowbind/xml/ExportDataTable.h"
#include "platform/box/Heartbeat.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

#include "platform/fso/TextStream.h"
#include "platform/text/AnyOf.h"

#include <algorithm>
#include <optional>

namespace merrowbind::xml {

namespace {

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
}

// Whether cleaning leaves the cell a piece of itself: the text inside its quotes (or the trimmed
// cell when unquoted) holds no double quote, no typographic apostrophe and no marker. Most cells
// are such, and their values are then views of the file's text.
std::optional<std::string_view> PlainCellView(std::string_view cell)
{
    std::string_view value = TrimmedView(cell);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (platform::text::HoldsAnyOf(value, "\"\xE2<"))
        return std::nullopt;
    return value;
}

// Whether the cleaned cell holds the marker (removing quotes can make one).
bool CleanedContains(std::string_view cell, std::string_view marker)
{
    if (PlainCellView(cell))
        return false;
    return Contains(CleanCell(cell), marker);
}

// The lines of a text as TextReader::ReadLine gives them: without LF, or CR LF.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit)
{
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        platform::box::Beat();
        visit(line);
        at = end + 1;
    }
}

// A piece of a quoted cell, trimmed, with the typographic apostrophe made plain as in CleanCell.
std::string CleanPiece(std::string_view piece, bool opens)
{
    return ReplaceAll(QuotedCellText(TrimValue(piece), opens, false), "\xE2\x80\x99", "'");
}

// The cells of a line read by the quoting rule, untrimmed.
RootRow CellValues(const std::vector<std::string_view>& cells)
{
    RootRow values;
    values.reserve(cells.size());
    for (const std::string_view cell : cells)
        values.push_back(CellValue(cell));
    return values;
}

// The keep rule: every row with files shown, otherwise folder rows only.
bool Keeps(std::string_view upperType)
{
    const uint8_t withFiles = State().ShowWithFile;
    return withFiles == 1 || (withFiles == 0 && IsFolderType(upperType));
}

void ExtendFieldLists(ExportToXMLState& s)
{
    s.DataRowCount = 1;
    s.FileTypeColumn = s.FileLocationColumn = s.TreePathColumn = s.AttributeKindColumn = 0;
    s.NameColumns.clear();
    s.OwnNameColumns.clear();
    const int32_t u = s.ListKeys.UpperBound();
    s.LastFieldColumn = u - 1;
    if (u < 1)
        return;
    constexpr const char* helpers[] = {"F_T_H", "F_L_H", "T_P_H", "O_T_H"};
    for (SpareList* list : {&s.ListKeys, &s.ListPrintNames, &s.ListXmlNames}) {
        list->ResizeTo(u + 4);
        for (int32_t k = 0; k < 4; ++k)
            (*list)[u + k] = helpers[k];
    }
    s.FileTypeColumn = u;
    s.FileLocationColumn = u + 1;
    s.TreePathColumn = u + 2;
    s.AttributeKindColumn = u + 3;
    s.DataLastColumn = u + 4;
    for (int32_t column = 0; column <= s.ListKeys.UpperBound(); ++column) {
        s.NameColumns.push_back(IsNameColumn(TrimmedView(s.ListKeys[column])));
        s.OwnNameColumns.push_back(EndsWithOwnName(TrimmedView(s.ListKeys[column])));
    }
}

bool HoldsNames(int32_t column)
{
    const std::vector<bool>& names = State().NameColumns;
    return column >= 0 && static_cast<size_t>(column) < names.size() && names[static_cast<size_t>(column)];
}

// The value a column stores: a name or path as it stood inside its quotes, column 4 with the
// blanks inside its quotes (unless it follows a mail body), any other trimmed.
std::string_view StoredValue(int32_t column, std::string_view value, bool afterMailBody = false)
{
    if (HoldsNames(column))
        return NameCellValue(value);
    return column == 4 && !afterMailBody ? value : TrimmedView(value);
}

// The row type of a full line (its F_T_H cell, cleaned and upper-cased).
std::string LineType(const std::vector<std::string_view>& cells)
{
    const size_t column = static_cast<size_t>(State().FileTypeColumn);
    return column < cells.size() ? ToUpperAscii(CleanCell(cells[column])) : std::string();
}

// A line's cells and row type, split and cleaned when a reading first asks for them: both
// readings of a line share them, and a line inside a mail body for both is never split.
class LineCells {
public:
    LineCells(std::string_view line, std::vector<std::string_view>& cells, std::string& type)
        : line_(line), cells_(cells), type_(type)
    {}
    const std::vector<std::string_view>& Get()
    {
        if (!split_)
            SplitCellViews(line_, '\t', cells_);
        split_ = true;
        return cells_;
    }
    const std::string& Type()
    {
        if (!typed_)
            type_ = LineType(Get());
        typed_ = true;
        return type_;
    }

private:
    std::string_view line_;
    std::vector<std::string_view>& cells_;
    std::string& type_;
    bool split_ = false;
    bool typed_ = false;
};

// Whether the cell's value is "0" (the root's index tag), without making the value of every
// other cell: such a cell holds nothing but zeros and quotes.
bool IsZeroCell(std::string_view cell)
{
    return cell.find_first_not_of("\"0") == std::string_view::npos && CellValue(cell) == "0";
}

size_t LineEnds(std::string_view text)
{
    size_t count = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ++count;
    return count;
}

// The counting reading: the rows the table is sized for, read by its own mail body rule.
struct Counting {
    int32_t count = 0;
    bool inMailBody = false;
};

void CountLine(ExportToXMLState& s, Counting& c, std::string_view line, LineCells& lineCells)
{
    if (c.inMailBody) {
        const std::string_view trimmed = TrimmedView(line);
        if (Contains(trimmed, MailBodyEnd) && Split(trimmed, MailBodyEnd).size() == 2)
            c.inMailBody = false;
        return;
    }
    const std::vector<std::string_view>& cells = lineCells.Get();
    if (cells.size() < 2)
        return;
    if (static_cast<int32_t>(cells.size()) - 1 < s.FileTypeColumn)
        c.count += Contains(line, MailBodyStart) ? 1 : 0;
    else if (Keeps(lineCells.Type()))
        ++c.count;
    c.inMailBody = CleanedContains(cells.back(), MailBodyStart);
}

// The filling pass's place in the table.
struct Filling {
    int32_t row = -1;
    int32_t openingLastCell = 0;
    std::string lastType;
    bool inMailBody = false;
};

// The cells after a mail body's end marker: its closing quote goes first, so the quotes of the
// cells that follow pair up.
std::vector<std::string> CellsAfterBody(std::string_view rest)
{
    if (rest.starts_with('"'))
        rest.remove_prefix(1);
    return SplitCells(rest, '\t');
}

// A line of the filling pass inside a mail body: it goes on the body after the line feed that
// ended the line before it.
void FillMailBodyLine(ExportToXMLState& s, Filling& f, std::string_view line)
{
    CellTable& table = s.DataTable;
    const std::string_view trimmed = TrimmedView(line);
    if (!Contains(trimmed, MailBodyEnd)) {
        table.Append(f.row, f.openingLastCell, "\n" + TrimValue(CleanPiece(line, false)));
        return;
    }
    const std::vector<std::string> pieces = Split(trimmed, MailBodyEnd);
    if (pieces.size() != 2)
        return;
    table.Append(f.row, f.openingLastCell, "\n" + TrimValue(CleanPiece(pieces[0], false)));
    const std::vector<std::string> rest = CellsAfterBody(TrimValue(pieces[1]));
    if (rest.size() >= 2)
        for (size_t k = 1; k < rest.size(); ++k) {
            const int32_t column = f.openingLastCell + static_cast<int32_t>(k);
            table.SetKept(f.row, column, std::string(StoredValue(column, CleanCell(rest[k]), true)));
        }
    f.inMailBody = false;
}

// One cell of a line that starts a row: a plain cell is a view of the file; the others are
// cleaned into a text of their own, and their markers open or close a mail body.
void FillCell(CellTable& table, Filling& f, std::string_view cell, int32_t i, int32_t last, bool stores)
{
    const auto stored = [i](std::string_view value) { return StoredValue(i, value); };
    // A mail body that goes on below opens here, its closing quote lines further down.
    const bool opensBody = i == last && Contains(cell, MailBodyStart) && !Contains(cell, MailBodyEnd);
    if (const std::optional<std::string_view> plain = opensBody ? std::nullopt : PlainCellView(cell)) {
        if (stores)
            table.Set(f.row, i, stored(*plain));
        return;
    }
    std::string value = opensBody ? CleanPiece(cell, true) : CleanCell(cell);
    if (i == last && Contains(TrimmedView(value), MailBodyStart)) {
        value = RemoveAll(value, MailBodyStart);
        f.inMailBody = true;
    } else if (Contains(value, MailBodyStart) && Contains(value, MailBodyEnd)) {
        value = RemoveAll(RemoveAll(value, MailBodyStart), MailBodyEnd);
        f.inMailBody = false;
    }
    if (stores)
        table.SetKept(f.row, i, std::string(stored(value)));
}

// A line of the filling pass that starts a row or continues a short one.
void FillLine(ExportToXMLState& s, Filling& f, std::string_view line, LineCells& lineCells, RootRow& rootRow)
{
    const std::vector<std::string_view>& cells = lineCells.Get();
    if (cells.size() < 2)
        return;
    const int32_t last = static_cast<int32_t>(cells.size()) - 1;
    bool keep = false;
    if (last < s.FileTypeColumn) {
        keep = Keeps(f.lastType);
        if (Contains(line, MailBodyStart) && keep)
            ++f.row;
    } else {
        f.lastType = lineCells.Type();
        keep = Keeps(f.lastType);
        if (keep)
            ++f.row;
    }
    s.DataTable.HoldRows(static_cast<size_t>(f.row + 1));
    for (int32_t i = 0; i <= last; ++i)
        FillCell(s.DataTable, f, cells[static_cast<size_t>(i)], i, last, keep && f.row >= 0);
    if (IsZeroCell(cells[1]))
        rootRow = CellValues(cells);
    f.openingLastCell = last;
}

// Both readings in one pass over the lines: the table grows as the filling reading needs rows,
// and at the end has the counted rows and one more. A filling reading that needs more rows than
// were counted fails as a subscript out of range.
void FillTable(ExportToXMLState& s, RootRow& rootRow)
{
    // No more rows than lines: room for them all spares the table's growth a copy per doubling.
    const std::string_view text = s.DataTable.Text();
    s.DataTable.Shape(1, static_cast<size_t>(s.DataLastColumn) + 1);
    s.DataTable.ReserveRows(LineEnds(text) + 2);
    Filling f;
    Counting c;
    std::vector<std::string_view> cells;
    std::string type;
    ForEachLine(text, [&](std::string_view line) {
        LineCells lineCells(line, cells, type);
        CountLine(s, c, line, lineCells);
        if (f.inMailBody)
            FillMailBodyLine(s, f, line);
        else
            FillLine(s, f, line, lineCells, rootRow);
    });
    s.DataRowCount = c.count;
    if (s.DataTable.size() > static_cast<size_t>(c.count) + 1)
        throw RunTimeError(ErrSubscriptOutOfRange);
    s.DataTable.HoldRows(static_cast<size_t>(c.count) + 1);
}

} // namespace

std::string CleanCell(std::string_view cell)
{
    constexpr std::string_view Apostrophe = "\xE2\x80\x99";
    std::string value = CellValue(TrimmedView(cell));
    // Long paths make every copy count: the value is given back as it is when it holds none.
    if (value.find(Apostrophe) == std::string::npos)
        return value;
    return ReplaceAll(value, Apostrophe, "'");
}

bool IsFolderType(std::string_view upperType)
{
    return upperType == "VFLD" || upperType == "FLD" || upperType == "MFL" || upperType == "DRIVE";
}

int32_t fnSetDim()
{
    return RunProcedure("fnSetDim", [] {
        ExportToXMLState& s = State();
        s.DataTable.LoadText(s.ExportDataFilePath);
        s.DataRowCount = 0;
        return 0;
    });
}

int32_t fnPrepareFlex(RootRow& rootRow)
{
    const int32_t status = RunProcedure("fnPrepareFlex", [&rootRow] {
        ExportToXMLState& s = State();
        ExtendFieldLists(s);
        if (const int32_t counted = fnSetDim(); counted != 0)
            return counted;
        ++s.DataFileReadCount;
        FillTable(s, rootRow);
        return 0;
    });
    if (status != 0)
        State().ErrorLevel = status;
    return status;
}

int32_t fnFindRootPath()
{
    return RunProcedure("fnFindRootPath", [] {
        ExportToXMLState& s = State();
        RootRow rootRow;
        if (const int32_t status = fnPrepareFlex(rootRow); status != 0)
            return status;
        const int32_t carrier = s.RootType == "VFLD" ? s.TreePathColumn : s.FileLocationColumn;
        if (rootRow.size() < 2 || static_cast<int32_t>(rootRow.size()) <= s.TreePathColumn
            || static_cast<int32_t>(rootRow.size()) <= carrier)
            throw RunTimeError(ErrSubscriptOutOfRange);
        if (rootRow[1] == "0") {
            s.RootType = ToUpperAscii(rootRow[static_cast<size_t>(s.FileTypeColumn)]);
            rootRow[static_cast<size_t>(carrier)] = rootRow[static_cast<size_t>(s.TreePathColumn)];
            std::vector<std::string> rootPath = Split(rootRow[static_cast<size_t>(carrier)], "/");
            if (const int32_t status = fnGenerateXmlRootFile(rootPath, rootRow); status != 0)
                return status;
        }
        if (s.RootType == "VFLD")
            s.ShowHyperlink = 1;
        return 0;
    });
}

} // namespace merrowbind::xml
