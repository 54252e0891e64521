/*
 * Turns the text of the export data file into inserted table rows. DataLines cuts the text at line
 * feeds and joins lines while a double quote is open; DataRowWriter splits such a row at tabs,
 * reads the cells by the quoting rule and binds the values to an insert prepared once in its
 * constructor. Most text travels as views, of the file's text or of buffers the two objects keep.
 * The file's text must therefore outlive both, and a row has to be written before the next one is
 * asked for.
 */
#include "merrowbind/database/DataRows.h"

#include "merrowbind/database/ClassConvention.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/office/dao/DaoError.h"
#include "platform/office/dao/FieldTypes.h"

#include <algorithm>

namespace merrowbind::database {

using namespace platform::dao;
using xml::TrimmedView;

namespace {

bool OddQuotes(std::size_t quotes)
{
    return quotes % 2 == 1;
}

std::size_t Quotes(std::string_view text)
{
    return static_cast<std::size_t>(std::ranges::count(text, '"'));
}

// The value of a trimmed cell by the quoting rule (CellValue): a view of the cell when undoing the
// quotes changes nothing inside it, else the text made in `kept`.
std::string_view CellView(std::string_view cell, std::string& kept)
{
    std::string_view inside = cell;
    // The size test keeps a cell of one single quote from counting as both its opening and its
    // closing quote.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        inside = cell.substr(1, cell.size() - 2);
    if (inside.find('"') == std::string_view::npos)
        return inside;
    kept = CellValue(cell);
    return kept;
}

// A data-file value bound as the field's type stores it.
void BindStored(Statement& insert, int index, const Field& field, std::string_view v, std::string& kept)
{
    switch (field.Type) {
    case FieldType::Date:
    case FieldType::Time:
        // The ISO text is moved into the field's own buffer, so the bound view still has its text
        // when the insert runs. Text that gives no date is bound as an empty Value and does not
        // fail the row.
        if (auto iso = IsoDateText(v)) {
            kept = std::move(*iso);
            insert.BindView(index, kept);
        } else {
            insert.Bind(index, Value());
        }
        return;
    case FieldType::Integer:
    case FieldType::Long: insert.Bind(index, Value(LeadingInteger(v))); return;
    case FieldType::Double:
    case FieldType::Float:
    case FieldType::Decimal: {
        size_t used = 0;
        // stod stops at the first character that does not fit, so 12abc gives 12 with 2 of 5
        // characters used, and the check after it rejects that. Empty text makes stod itself
        // throw.
        const double number = std::stod(std::string(v), &used);
        if (used != v.size())
            throw xml::RunTimeError(xml::ErrTypeMismatch);
        insert.Bind(index, Value(number));
        return;
    }
    case FieldType::Boolean:
        if (v.empty()) {
            insert.Bind(index, Value());
            return;
        }
        if (const auto yesNo = YesNoValue(v)) {
            insert.Bind(index, Value(*yesNo));
            return;
        }
        throw DaoError(ErrConversion, "Data type conversion error.");
    default:
        // SQLite keeps a text of any length whatever its column's declared size: never cut it.
        insert.BindView(index, v);
    }
}

// FILE_NAME's place among the table's fields, if it has one.
std::optional<std::size_t> NameField(const Recordset& rows)
{
    // A table without FILE_NAME is no failure yet; Write raises it only when a link has to be
    // stored. The constructor's own IndexOf calls are not caught, so a missing export column stops
    // it.
    try {
        return rows.IndexOf("FILE_NAME");
    } catch (const DaoError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string_view> DataLines::NextLine()
{
    if (at_ >= text_.size())
        return std::nullopt;
    // The last line may lack its LF; it then ends with the text, and at_ moves one past the end,
    // which the test above also takes as finished. A text that ends in LF gives no extra empty
    // line.
    const std::size_t end = std::min(text_.find('\n', at_), text_.size());
    std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::optional<std::string_view> DataLines::Next()
{
    std::optional<std::string_view> first = NextLine();
    if (!first)
        return std::nullopt;
    std::string_view row = *first;
    if (row.ends_with('\r'))
        row.remove_suffix(1);
    bool contiguous = true;
    // An odd count means a quote is still open. A doubled quote inside a cell adds two and leaves
    // the parity alone. If the text ends first, the row is given as far as it got.
    for (std::size_t quotes = Quotes(row); OddQuotes(quotes);) {
        const std::optional<std::string_view> more = NextLine();
        if (!more)
            break;
        quotes += Quotes(*more);
        // Lines that ended with a bare LF are joined as they stand in the text.
        if (contiguous && row.data() + row.size() + 1 == more->data()) {
            // The view is stretched over the LF and the next line without copying. After CR LF the
            // removed CR leaves a gap of one character, the test above fails, and the row moves
            // into joined_ for the rest of its lines.
            row = std::string_view(row.data(), row.size() + 1 + more->size());
            continue;
        }
        if (contiguous)
            joined_.assign(row);
        contiguous = false;
        joined_.append("\n").append(*more);
    }
    return contiguous ? row : std::string_view(joined_);
}

// Prepares the inserts and settles which column feeds which field. The text buffers get one place
// more than the columns, as a line may hold one extra cell, and are never resized, so views into
// them stay valid from cell to cell.
DataRowWriter::DataRowWriter(Recordset& rows, const std::vector<std::string>& columns, bool links, Address address)
    : rows_(rows), columns_(columns.size()), links_(links), address_(std::move(address)), nameField_(NameField(rows)),
      cellTexts_(columns.size() + 1), storedTexts_(columns.size() + 1)
{
    std::vector<std::size_t> fields;
    for (std::size_t column = 0; column < columns_; ++column) {
        const std::string name = xml::TrimValue(columns[column]);
        nameColumns_.push_back(xml::IsNameColumn(name));
        ownNameColumns_.push_back(xml::EndsWithOwnName(name));
        const std::size_t field = rows_.IndexOf(name);
        const auto same = std::ranges::find(bound_, field, &Bound::field);
        // A repeated name keeps its one place in the insert and takes the later column's value.
        if (same != bound_.end()) {
            same->column = column;
            continue;
        }
        // bound_ and fields grow together, so parameter i + 1 of the insert belongs to bound_[i];
        // BindRow relies on this.
        bound_.push_back({field, column});
        fields.push_back(field);
    }
    if (nameField_)
        if (const auto at = std::ranges::find(bound_, *nameField_, &Bound::field); at != bound_.end())
            nameBound_ = static_cast<std::size_t>(at - bound_.begin());
    insert_.emplace(rows_.PrepareInsert(fields));
    // FILE_NAME goes last here, so its parameter number is bound_.size() + 1: 13 after 12 bound
    // fields.
    if (links_ && nameField_ && !nameBound_) {
        fields.push_back(*nameField_);
        namedInsert_.emplace(rows_.PrepareInsert(fields));
    }
}

// The row's values: its cells trimmed, blank ones left out, read by the quoting rule and trimmed,
// but for names and paths, which keep the blanks inside their quotes (a name " " given back by
// the location).
bool DataRowWriter::ReadValues(std::string_view line)
{
    xml::SplitCellViews(line, '\t', cells_);
    if (cells_.size() > columns_ + 1)
        return false;
    values_.clear();
    for (const std::string_view cell : cells_)
        if (const std::string_view trimmed = TrimmedView(cell); !trimmed.empty()) {
            // The index counts values, not cells, because blank cells are dropped: A, blank, B
            // become values 0 and 1. The extra value after the last column has no entry in
            // nameColumns_, hence the size test below.
            const std::size_t column = values_.size();
            const std::string_view value = CellView(trimmed, cellTexts_[column]);
            const bool names = column < nameColumns_.size() && nameColumns_[column];
            values_.push_back(names ? xml::NameCellValue(value) : TrimmedView(value));
        }
    if (values_.size() < columns_)
        throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
    // The location stands before the last helper column.
    const std::string_view location = columns_ >= 2 ? values_[columns_ - 2] : std::string_view();
    // Runs only after the whole row is read, since the location stands near its end.
    for (std::size_t column = 0; column < columns_; ++column)
        if (ownNameColumns_[column])
            values_[column] = xml::OwnNameValue(values_[column], location);
    return true;
}

// A line with too many cells gives false, while one with too few values throws; Prepare_Table
// reports the two differently.
bool DataRowWriter::Write(std::string_view line)
{
    const std::string_view trimmed = TrimmedView(line);
    if (trimmed.empty())
        return true;
    if (!ReadValues(trimmed))
        return false;
    const std::string_view location = address_(values_[columns_ - 2], addressKept_);
    bool linked = false;
    if (links_ && !location.empty()) {
        if (!nameField_)
            throw DaoError(ErrItemNotFound, "Item not found in this collection.");
        if (rows_.FieldAt(*nameField_).Type == FieldType::Memo) {
            // A new row's FILE_NAME is Null until the export sets it.
            const std::string_view name = nameBound_ ? values_[bound_[*nameBound_].column] : std::string_view();
            link_.assign(name).append("#").append(location).append("#");
            linked = true;
        }
    }
    const bool named = linked && !nameBound_;
    // The second insert serves only linked rows whose export has no FILE_NAME column; other rows
    // leave that field out.
    Statement& insert = named ? *namedInsert_ : *insert_;
    BindRow(insert, link_, linked);
    if (named)
        insert.BindView(static_cast<int>(bound_.size() + 1), link_);
    insert.Run();
    return true;
}

void DataRowWriter::BindRow(Statement& insert, std::string_view link, bool linked)
{
    // SQLite takes new values only after a statement that has run is reset.
    insert.Reset();
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        // An empty nameBound_ equals no index, so without a FILE_NAME column each field takes its
        // own value.
        if (linked && nameBound_ == i)
            insert.BindView(index, link);
        else
            BindStored(insert, index, rows_.FieldAt(bound_[i].field), values_[bound_[i].column], storedTexts_[i]);
    }
}

} // namespace merrowbind::database
