/*
 * Moves values between the cells of an area and the VARIANTs of automation callers. Reading turns
 * each cell into a VARIANT, with the number format deciding whether a number comes out as a date,
 * and packs several cells into an array. Writing goes the other way through CellWriter, which sets
 * the cell's type and value and, for dates and quoted texts, also derives a new style. An array is
 * spread over the area element by element, while a single value is repeated in every cell. Both
 * directions check the number of cells first, except when clearing.
 */
#include <array>
#include <cmath>

#include "platform/com/SafeArray.h"
#include "platform/com/VariantDate.h"
#include "platform/office/excel/ExcelError.h"
#include "platform/office/excel/workbook/NumberText.h"
#include "platform/office/excel/RangeOperations.h"

namespace platform::excel {

using namespace platform::com;

namespace {

// Limits the cells one call reads or writes; clearing an area is exempt.
constexpr uint64_t MaxCellsAtOnce = 4'000'000;
constexpr SCODE NotAvailable = static_cast<SCODE>(0x800A07FA); // #N/A as Excel hands it out

uint64_t CellCount(const CellArea& area)
{
    // One factor is widened first, so the product cannot wrap at 32 bits for very large areas.
    return uint64_t{area.Rows()} * area.Columns();
}

void CheckSize(const CellArea& area)
{
    if (CellCount(area) > MaxCellsAtOnce)
        throw ExcelError("The range " + AreaName(area) + " holds more cells than one call can take.");
}

// Does not check the length: the caller must make sure that from + count lies within the text.
bool Digits(std::string_view text, size_t from, size_t count)
{
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Expects digits only, which Digits has to confirm first. With at most four digits per call here,
// the int cannot overflow.
int Number(std::string_view text, size_t from, size_t count)
{
    int value = 0;
    for (size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// The length test comes first because the later tests index the text without checking. Only the
// form is tested, so "2024/99/99" passes here.
bool IsDateText(std::string_view t, size_t at)
{
    return t.size() >= at + 10 && Digits(t, at, 4) && t[at + 4] == '/' && Digits(t, at + 5, 2) && t[at + 7] == '/'
        && Digits(t, at + 8, 2);
}

bool IsTimeText(std::string_view t, size_t at)
{
    return t.size() >= at + 8 && Digits(t, at, 2) && t[at + 2] == ':' && Digits(t, at + 3, 2) && t[at + 5] == ':'
        && Digits(t, at + 6, 2);
}

// The model's date and time texts as a serial of the 1900 system, with the format to show it.
std::optional<std::pair<DATE, const char*>> DateSerial(std::string_view text)
{
    DateParts parts;
    const char* format = nullptr;
    // The exact lengths 10, 8 and 19 make sure nothing follows the date or time; a longer text
    // falls through and stays text.
    if (text.size() == 10 && IsDateText(text, 0)) {
        parts = {Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2)};
        format = "yyyy/mm/dd";
    } else if (text.size() == 8 && IsTimeText(text, 0)) {
        // 30 December 1899 is day 0 of the serial, so a time alone becomes a pure fraction of a
        // day: "06:00:00" gives 0.25.
        parts = {1899, 12, 30, Number(text, 0, 2), Number(text, 3, 2), Number(text, 6, 2)};
        format = "hh:mm:ss";
    } else if (text.size() == 19 && IsDateText(text, 0) && text[10] == ' ' && IsTimeText(text, 11)) {
        // The date fills positions 0 to 9, the blank is at 10 and the time starts at 11.
        // "2024/01/01 12:00:00" gives 45292.5.
        parts = {Number(text, 0, 4),  Number(text, 5, 2),  Number(text, 8, 2),
                 Number(text, 11, 2), Number(text, 14, 2), Number(text, 17, 2)};
        format = "yyyy/mm/dd hh:mm:ss";
    } else {
        return std::nullopt;
    }
    DATE serial = 0;
    // A text of the right form that the conversion refuses yields no serial, and PutText then
    // stores it as text.
    if (!DatePartsToVariantTime(parts, serial))
        return std::nullopt;
    return std::pair{serial, format};
}

// Writes single values into the cells of one sheet. It holds references to the sheet and to the
// workbook's styles, so both must outlive it.
class CellWriter {
public:
    explicit CellWriter(const RangeRef& range)
        : sheet_(*range.sheet.sheet), styles_(range.sheet.workbook->book->Styles())
    {}

    void Put(CellRef ref, const VARIANT& value)
    {
        const VARTYPE type = value.vt;
        if (type == VT_EMPTY || type == VT_NULL) {
            // Uses Find, as there is nothing to clear where no cell exists.
            if (Cell* cell = sheet_.Find(ref))
                cell->ClearValue();
            return;
        }
        Cell& cell = sheet_.At(ref);
        // The old value goes first because an empty text sets nothing afterwards and must leave
        // the cell without a value.
        cell.ClearValue();
        switch (type) {
        case VT_BSTR: PutText(cell, BstrToUtf8(value.bstrVal)); break;
        case VT_I2: SetNumber(cell, value.iVal); break;
        case VT_I4: SetNumber(cell, value.lVal); break;
        case VT_R8: SetNumber(cell, value.dblVal); break;
        case VT_BOOL:
            cell.type = CellType::Boolean;
            cell.number = value.boolVal != VARIANT_FALSE;
            break;
        case VT_DATE:
            SetNumber(cell, value.date);
            // A cell that already has a date format keeps it. Otherwise a whole serial such as
            // 45292 gets the plain date format, and 45292.5 the one with the time.
            if (!styles_.IsDateFormat(cell.style))
                Format(cell, std::floor(value.date) == value.date ? "yyyy/mm/dd" : "yyyy/mm/dd hh:mm:ss");
            break;
        // Every error code is stored as #N/A, whatever its number.
        case VT_ERROR: sheet_.SetText(cell, "#N/A", CellType::Error); break;
        default: throw ExcelError("A cell cannot hold a value of this type.");
        }
    }

private:
    static void SetNumber(Cell& cell, double number)
    {
        cell.type = CellType::Number;
        cell.number = number;
    }

    void Format(Cell& cell, const char* numberFormat)
    {
        StyleChange change;
        change.numberFormat = numberFormat;
        cell.style = styles_.Derive(cell.style, change);
    }

    void PutText(Cell& cell, std::string_view text)
    {
        // The quote is tested before numbers and dates so that it can force text: "'007" is stored
        // as the text 007 and not as the number 7. The quote itself is kept only as a mark in the
        // style.
        if (!text.empty() && text.front() == '\'') {
            StyleChange change;
            change.quotePrefix = true;
            cell.style = styles_.Derive(cell.style, change);
            sheet_.SetText(cell, text.substr(1));
            return;
        }
        double number = 0;
        // Numbers are tried before dates, and what neither accepts is stored as text.
        if (ReadNumber(text, number)) {
            SetNumber(cell, number);
        } else if (const auto date = DateSerial(text)) {
            SetNumber(cell, date->first);
            if (!styles_.IsDateFormat(cell.style))
                Format(cell, date->second);
        } else if (!text.empty()) {
            sheet_.SetText(cell, text);
        }
    }

    Worksheet& sheet_;
    StyleSheet& styles_;
};

// A missing cell reads as an empty VARIANT, like a cell without a value. Every error cell comes
// out as #N/A, whatever text it holds.
Variant CellValue(const Worksheet& sheet, StyleSheet& styles, CellRef ref)
{
    const Cell* cell = sheet.Find(ref);
    if (!cell)
        return Variant();
    switch (cell->type) {
    case CellType::Number:
        return styles.IsDateFormat(cell->style) ? Variant::Date(cell->number) : Variant(cell->number);
    case CellType::Text: return Variant(sheet.Text(*cell));
    case CellType::Boolean: return Variant(cell->number != 0);
    case CellType::Error: return Variant::Error(NotAvailable);
    default: return Variant();
    }
}

struct ArrayShape {
    // The defaults describe an empty range, with the high bound below the low one.
    int32_t rowLow = 0, rowHigh = -1, columnLow = 0, columnHigh = -1;
    bool twoDimensions = false;
};

ArrayShape ShapeOf(SAFEARRAY* array)
{
    ArrayShape shape;
    const uint32_t dimensions = SafeArrayGetDim(array);
    if (dimensions != 1 && dimensions != 2)
        throw ExcelError("A range takes arrays of one or two dimensions.");
    shape.twoDimensions = dimensions == 2;
    if (shape.twoDimensions) {
        SafeArrayGetLBound(array, 1, &shape.rowLow);
        SafeArrayGetUBound(array, 1, &shape.rowHigh);
        SafeArrayGetLBound(array, 2, &shape.columnLow);
        SafeArrayGetUBound(array, 2, &shape.columnHigh);
    } else {
        // The single dimension of a flat array gives the columns, so such an array fills one row.
        // The row bounds keep their defaults, and PutArray does not use them.
        SafeArrayGetLBound(array, 1, &shape.columnLow);
        SafeArrayGetUBound(array, 1, &shape.columnHigh);
    }
    return shape;
}

void PutArray(const RangeRef& range, SAFEARRAY* array)
{
    const ArrayShape shape = ShapeOf(array);
    const CellArea& area = range.area;
    // The bounds are subtracted in 64 bits because their distance may exceed 32. A 3 by 2 array
    // put into 2 rows by 5 columns writes 2 by 2 cells; the other three columns stay untouched.
    const int64_t rows =
        std::min<int64_t>(shape.twoDimensions ? int64_t{shape.rowHigh} - shape.rowLow + 1 : 1, area.Rows());
    const int64_t columns = std::min<int64_t>(int64_t{shape.columnHigh} - shape.columnLow + 1, area.Columns());
    // Checks the part that will be written, not the whole area, so a small array may go into a
    // huge range. An empty array gives 0 rows or columns; raising them to 1 keeps the subtraction
    // from wrapping, and the loops below then write nothing.
    CheckSize({area.first,
               {area.first.row + static_cast<uint32_t>(std::max<int64_t>(rows, 1)) - 1,
                area.first.column + static_cast<uint32_t>(std::max<int64_t>(columns, 1)) - 1}});
    CellWriter writer(range);
    Variant element;
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < columns; ++c) {
            std::array<int32_t, 2> index{};
            // Indices count from the array's own lower bounds, which may be 0, 1 or another
            // number, while r and c count from 0.
            if (shape.twoDimensions)
                index = {shape.rowLow + static_cast<int32_t>(r), shape.columnLow + static_cast<int32_t>(c)};
            else
                index = {shape.columnLow + static_cast<int32_t>(c), 0};
            if (Failed(SafeArrayGetElement(array, index.data(), &element)))
                throw ExcelError("An element of the array cannot be read.");
            writer.Put({area.first.row + static_cast<uint32_t>(r), area.first.column + static_cast<uint32_t>(c)},
                       element);
        }
    }
}

} // namespace

Variant GetRangeValue(const RangeRef& range)
{
    const Worksheet& sheet = *range.sheet.sheet;
    StyleSheet& styles = range.sheet.workbook->book->Styles();
    const CellArea& area = range.area;
    // A single cell gives its plain value, not an array of one element.
    if (area.first == area.last)
        return CellValue(sheet, styles, area.first);
    CheckSize(area);
    // Each bound is an element count and a lower bound, rows first. For B2:C3 both dimensions run
    // from 1 to 2, and B3 is element (2, 1).
    const SAFEARRAYBOUND bounds[2] = {{area.Rows(), 1}, {area.Columns(), 1}};
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!array)
        throw ExcelError("The values of the range do not fit into memory.");
    Variant result;
    result.vt = VT_ARRAY | VT_VARIANT;
    result.parray = array;
    for (uint32_t r = 0; r < area.Rows(); ++r) {
        for (uint32_t c = 0; c < area.Columns(); ++c) {
            const Variant value = CellValue(sheet, styles, {area.first.row + r, area.first.column + c});
            const int32_t index[2] = {static_cast<int32_t>(r + 1), static_cast<int32_t>(c + 1)};
            SafeArrayPutElement(array, index, &value);
        }
    }
    return result;
}

void PutRangeValue(const RangeRef& range, const VARIANT& value)
{
    // Arrays branch off before the size check because PutArray checks only the part it writes.
    if (value.vt & VT_ARRAY) {
        PutArray(range, value.parray);
        return;
    }
    const CellArea& area = range.area;
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
        // Clearing touches only the cells there are.
        Worksheet& sheet = *range.sheet.sheet;
        // No size limit is needed here: the walk starts at the first existing row of the area and
        // skips the gaps, so clearing whole columns costs only as much as the rows that exist.
        for (auto row = sheet.rows.lower_bound(area.first.row); row != sheet.rows.end() && row->first <= area.last.row;
             ++row)
            for (Cell& cell : row->second.cells)
                if (cell.column >= area.first.column && cell.column <= area.last.column)
                    cell.ClearValue();
        return;
    }
    CheckSize(area);
    CellWriter writer(range);
    for (uint32_t r = area.first.row; r <= area.last.row; ++r)
        for (uint32_t c = area.first.column; c <= area.last.column; ++c)
            writer.Put({r, c}, value);
}

} // namespace platform::excel
