#include "merrowbind/xml/ExportDataTable.h"
#include "platform/box/Heartbeat.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlDocumentBuilder.h"

#include "platform/fso/TextStream.h"

namespace merrowbind::xml {

namespace {

bool Contains(std::string_view text, std::string_view what)
{
    return text.find(what) != std::string_view::npos;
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
}

// The row type of a full line (its F_T_H cell, cleaned and upper-cased).
std::string LineType(const std::vector<std::string_view>& cells)
{
    const size_t column = static_cast<size_t>(State().FileTypeColumn);
    return column < cells.size() ? ToUpperAscii(CleanCell(cells[column])) : std::string();
}

// The filling pass's place in the table.
struct Filling {
    int32_t row = -1;
    int32_t openingLastCell = 0;
    std::string lastType;
    bool inMailBody = false;
    std::vector<std::string_view> cells; // of the line being read, kept for the next one's
};

std::string& Cell(ExportToXMLState& s, int32_t row, int32_t column)
{
    if (row < 0 || row >= static_cast<int32_t>(s.DataTable.size()) || column < 0
        || column >= static_cast<int32_t>(s.DataTable[static_cast<size_t>(row)].size()))
        throw RunTimeError(ErrSubscriptOutOfRange);
    return s.DataTable[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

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
void FillMailBodyLine(ExportToXMLState& s, Filling& f, const std::string& line)
{
    const std::string trimmed = TrimValue(line);
    if (!Contains(trimmed, MailBodyEnd)) {
        Cell(s, f.row, f.openingLastCell) += "\n" + TrimValue(CleanPiece(line, false));
        return;
    }
    const std::vector<std::string> pieces = Split(trimmed, MailBodyEnd);
    if (pieces.size() != 2)
        return;
    Cell(s, f.row, f.openingLastCell) += "\n" + TrimValue(CleanPiece(pieces[0], false));
    const std::vector<std::string> rest = CellsAfterBody(TrimValue(pieces[1]));
    if (rest.size() >= 2)
        for (size_t k = 1; k < rest.size(); ++k)
            Cell(s, f.row, f.openingLastCell + static_cast<int32_t>(k)) = TrimValue(CleanCell(rest[k]));
    f.inMailBody = false;
}

// A line of the filling pass that starts a row or continues a short one.
void FillLine(ExportToXMLState& s, Filling& f, const std::string& line, RootRow& rootRow)
{
    std::vector<std::string_view>& cells = f.cells;
    SplitCellViews(line, '\t', cells);
    if (cells.size() < 2)
        return;
    const int32_t last = static_cast<int32_t>(cells.size()) - 1;
    bool keep = false;
    if (last < s.FileTypeColumn) {
        keep = Keeps(f.lastType);
        if (Contains(TrimValue(line), MailBodyStart) && keep)
            ++f.row;
    } else {
        f.lastType = LineType(cells);
        keep = Keeps(f.lastType);
        if (keep)
            ++f.row;
    }
    for (int32_t i = 0; i <= last; ++i) {
        const std::string_view cell = cells[static_cast<size_t>(i)];
        // A mail body that goes on below opens here, its closing quote lines further down.
        const bool opensBody = i == last && Contains(cell, MailBodyStart) && !Contains(cell, MailBodyEnd);
        std::string value = opensBody ? CleanPiece(cell, true) : CleanCell(cell);
        if (i == last && Contains(TrimValue(value), MailBodyStart)) {
            value = RemoveAll(value, MailBodyStart);
            f.inMailBody = true;
        } else if (Contains(value, MailBodyStart) && Contains(value, MailBodyEnd)) {
            value = RemoveAll(RemoveAll(value, MailBodyStart), MailBodyEnd);
            f.inMailBody = false;
        }
        if (keep && f.row >= 0)
            Cell(s, f.row, i) =
                i == 4 || TrimmedView(value).size() == value.size() ? std::move(value) : TrimValue(value);
    }
    if (CellValue(cells[1]) == "0")
        rootRow = CellValues(cells);
    f.openingLastCell = last;
}

void FillTable(ExportToXMLState& s, RootRow& rootRow)
{
    s.DataTable.assign(static_cast<size_t>(s.DataRowCount) + 1,
                       std::vector<std::string>(static_cast<size_t>(s.DataLastColumn) + 1));
    platform::fso::TextReader reader(s.ExportDataFilePath);
    Filling f;
    for (std::string line; reader.ReadLine(line);) {
        platform::box::Beat();
        if (f.inMailBody)
            FillMailBodyLine(s, f, line);
        else
            FillLine(s, f, line, rootRow);
    }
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
        platform::fso::TextReader reader(s.ExportDataFilePath);
        s.DataRowCount = 0;
        bool inMailBody = false;
        std::vector<std::string_view> cells;
        for (std::string line; reader.ReadLine(line);) {
            platform::box::Beat();
            if (inMailBody) {
                const std::string trimmed = TrimValue(line);
                if (Contains(trimmed, MailBodyEnd) && Split(trimmed, MailBodyEnd).size() == 2)
                    inMailBody = false;
                continue;
            }
            SplitCellViews(line, '\t', cells);
            if (cells.size() < 2)
                continue;
            if (static_cast<int32_t>(cells.size()) - 1 < s.FileTypeColumn)
                s.DataRowCount += Contains(TrimValue(line), MailBodyStart) ? 1 : 0;
            else if (Keeps(LineType(cells)))
                ++s.DataRowCount;
            inMailBody = Contains(CleanCell(cells.back()), MailBodyStart);
        }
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
