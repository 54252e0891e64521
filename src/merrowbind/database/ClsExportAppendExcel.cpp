// Members that write an export into an Excel worksheet over late binding: the summary block, the
// header row, the data rows, header cells, inserted columns, row outlines and a re-quoted copy of
// the data file. Nothing in the program calls them, and nothing sets the three Excel references:
// a call with them unset fails through the member's error path.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "platform/com/MemberCall.h"
#include "platform/com/SafeArray.h"
#include "platform/fso/TextStream.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <filesystem>
#include <initializer_list>

namespace merrowbind::database {

using namespace platform::com;

namespace {

// Excel's settings as the members use them.
constexpr int32_t XlUnderlineSingle = 2;
constexpr int32_t XlCenter = -4108;
constexpr int32_t XlRight = -4152; // also the shift of an inserted column
constexpr int32_t XlEdgeBottom = 9;
constexpr int32_t XlContinuous = 1;
constexpr int32_t XlThin = 2;
constexpr int32_t XlColorIndexAutomatic = -4105;
constexpr int32_t XlSummaryBelow = 1;
// Rows gathered before one write to the sheet, which spares a call per cell: 2500 rows take three
// writes.
constexpr int32_t BlockRows = 1000;

// One late-bound call by name; arguments in the member's own order. An unset reference is the
// run-time's unset-object failure; a refused call carries the server's description.
Variant Call(IDispatch* object, std::u16string_view name, WORD flags, std::initializer_list<Variant> arguments = {})
{
    // Checked first because the name lookup below dereferences the object.
    if (!object)
        throw xml::RunTimeError(xml::ErrObjectNotSet);
    const std::u16string text(name);
    DISPID id = 0;
    if (Failed(FindMemberId(*object, text.c_str(), id)))
        throw xml::RunTimeError(438, "Object doesn't support this property or method");
    // DISPPARAMS holds the arguments last first.
    const std::vector<VARIANT> reversed(std::rbegin(arguments), std::rend(arguments));
    Variant result;
    std::optional<std::string> description;
    const HRESULT hr = InvokeMemberId(*object, id, flags, reversed, &result, &description);
    if (Failed(hr)) {
        const std::string told = description.value_or(std::string());
        throw xml::RunTimeError(440, told.empty() ? "Automation error" : told);
    }
    return result;
}

// An object-valued get or method; a server answering with no object is an unset reference.
Variant Get(IDispatch* object, std::u16string_view name, std::initializer_list<Variant> arguments = {})
{
    // Both flags are passed because a late-bound member such as Range or Resize may be offered as
    // a property or as a method.
    Variant result = Call(object, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, arguments);
    // Refusing everything but a non-null object here lets callers use pdispVal without a check of
    // their own. Plain values must therefore be read with Call, as Create_Group does.
    if (result.vt != VT_DISPATCH || !result.pdispVal)
        throw xml::RunTimeError(xml::ErrObjectNotSet);
    return result;
}

void Put(IDispatch* object, std::u16string_view name, Variant value)
{
    Call(object, name, DISPATCH_PROPERTYPUT, {std::move(value)});
}

void Run(IDispatch* object, std::u16string_view name, std::initializer_list<Variant> arguments = {})
{
    Call(object, name, DISPATCH_METHOD, arguments);
}

Variant Range(IDispatch* sheet, const std::string& address)
{
    return Get(sheet, u"Range", {Variant(address)});
}

void SetValue(IDispatch* sheet, const std::string& address, Variant value)
{
    // The range is a temporary that lasts until the end of this statement, so its raw pointer may
    // be used inside the call but not kept.
    Put(Range(sheet, address).pdispVal, u"Value", std::move(value));
}

// Builds an address in the A1 style: column "B" and row 12 give "B12".
std::string Cell(std::string_view column, int64_t row)
{
    return std::string(column) + std::to_string(row);
}

void BoldUnderlined(IDispatch* range)
{
    const Variant font = Get(range, u"Font");
    Put(font.pdispVal, u"FontStyle", Variant("Bold"));
    Put(font.pdispVal, u"Underline", Variant(XlUnderlineSingle));
}

void BottomBorder(IDispatch* range)
{
    const Variant border = Get(range, u"Borders", {Variant(XlEdgeBottom)});
    Put(border.pdispVal, u"LineStyle", Variant(XlContinuous));
    Put(border.pdispVal, u"Weight", Variant(XlThin));
    Put(border.pdispVal, u"ColorIndex", Variant(XlColorIndexAutomatic));
}

// A two-dimensional array of variants, rows by columns, both counted from 1.
class Block {
public:
    Block(int32_t rows, int32_t columns) : rows_(rows), columns_(columns) { Clear(); }

    // Puts a new, empty array of the same size in place of the old one. AppendData calls it
    // between blocks.
    void Clear()
    {
        // Each bound is the number of elements followed by the lowest index, so {1000, 1} covers
        // rows 1 to 1000.
        const SAFEARRAYBOUND bounds[] = {{static_cast<uint32_t>(rows_), 1}, {static_cast<uint32_t>(columns_), 1}};
        value_ = Variant();
        value_.vt = VT_ARRAY | VT_VARIANT;
        value_.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
        if (!value_.parray)
            throw xml::RunTimeError(7, "Out of memory");
    }
    // A value beyond the block's columns is the run-time's subscript failure.
    void Set(int32_t row, int32_t column, const std::string& text)
    {
        // SafeArrayPutElement stores a copy, so the local variant may go out of scope afterwards.
        const int32_t indices[] = {row, column};
        const Variant cell(text);
        if (Failed(SafeArrayPutElement(value_.parray, indices, &cell)))
            throw xml::RunTimeError(xml::ErrSubscriptOutOfRange);
    }
    const Variant& Value() const { return value_; }

private:
    // Kept so that Clear can build an array of the same size again.
    int32_t rows_, columns_;
    Variant value_;
};

// Writes the first rows of the block at A{row}: Range, Resize, Value.
void WriteBlock(IDispatch* sheet, int64_t row, int32_t rows, int32_t columns, const Block& block)
{
    // Resize stretches the single start cell to the block's size: row 2 with 500 rows and 7
    // columns covers A2:G501.
    const Variant start = Range(sheet, Cell("A", row));
    const Variant target = Get(start.pdispVal, u"Resize", {Variant(rows), Variant(columns)});
    // A full block already has the size of the target range and goes over without being copied.
    if (rows == BlockRows) {
        Put(target.pdispVal, u"Value", block.Value());
        return;
    }
    // Fewer rows than the block holds: hand over just those rows.
    Block part(rows, columns);
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= columns; ++c) {
            const int32_t from[] = {r, c};
            Variant cell;
            SafeArrayGetElement(block.Value().parray, from, &cell);
            const int32_t to[] = {r, c};
            SafeArrayPutElement(part.Value().parray, to, &cell);
        }
    Put(target.pdispVal, u"Value", part.Value());
}

// The fields of a data line, split at TAB: a field of fewer than three characters is empty, any
// other loses its first and last characters (its quotes).
std::vector<std::string> TabFields(const std::string& line)
{
    // A line of "ab", "" and "c", each in quotes and parted by TABs, gives ab, an empty text and
    // c.
    std::vector<std::string> fields;
    size_t scan = 0;
    while (true) {
        size_t tab = line.find('\t', scan);
        if (tab == std::string::npos)
            tab = line.size();
        fields.push_back(tab - scan < 3 ? std::string() : line.substr(scan + 1, tab - scan - 2));
        // Ending on the line's length, not on a missing TAB, means that a trailing TAB yields one
        // more empty field and an empty line yields exactly one.
        if (tab == line.size())
            return fields;
        scan = tab + 1;
    }
}

std::string WithoutLineEnd(std::string line)
{
    // AppendData looks for a closing quote as the last character, and a carriage return left in
    // place would hide it.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string KindLabel(const std::string& kind)
{
    static const std::pair<const char*, const char*> labels[] = {{"WRD", "Extraction (WORD)"},
                                                                 {"XLS", "Extraction (EXCEL)"},
                                                                 {"PPT", "Extraction (POWERPOINT)"},
                                                                 {"MDB", "Extraction (ACCESS)"},
                                                                 {"PVW", "Preview"},
                                                                 {"ALL", "Overall"}};
    // The match is exact. An unknown kind gives an empty label, and PopulateParamSheet then leaves
    // column A alone but still writes the figures.
    for (const auto& [k, label] : labels)
        if (kind == k)
            return label;
    return {};
}

// A field of a timing line without its first and last characters.
std::string Unquoted(std::string_view field)
{
    // The length test also keeps an empty field away from substr(1), which would throw
    // out_of_range.
    return field.size() < 2 ? std::string() : std::string(field.substr(1, field.size() - 2));
}

Variant TextArray(const std::vector<std::string>& texts)
{
    // Excel spreads a one-dimensional array along a row, so five texts fill the cells B to F of
    // one line.
    Variant array;
    array.vt = VT_ARRAY | VT_VARIANT;
    array.parray = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<uint32_t>(texts.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(texts.size()); ++i) {
        const Variant cell(texts[static_cast<size_t>(i)]);
        SafeArrayPutElement(array.parray, &i, &cell);
    }
    return array;
}

void AddName(IDispatch* book, const char* name, int64_t row)
{
    // The name is given the row number itself as text, such as "16", and not a cell address.
    const Variant names = Get(book, u"Names");
    Run(names.pdispVal, u"Add", {Variant(name), Variant(std::to_string(row))});
}

} // namespace

// To be called from inside a catch block, because CaughtFailure takes no argument and works from
// the exception being handled. It returns false so that a member can report and leave in one
// statement.
bool ClsExportAppend::ExcelFailure()
{
    const Failure failure = CaughtFailure();
    ErrorMessage = failure.description;
    // ErrorLevel has 16 bits; a number outside them is held at the nearest limit, so 40000 is
    // stored as 32767.
    ErrorLevel = static_cast<int16_t>(std::clamp<int32_t>(failure.number, INT16_MIN, INT16_MAX));
    ShowBox(failure.description);
    return false;
}

// All rows hang on rowNo. With 1, the title is in row 1, the labels and values in rows 2 to 9, the
// performance title in row 10, its headings in row 11 and the timing lines from row 12 on.
// TxtStream must already be open on the timing lines; it is read to its end and released.
bool ClsExportAppend::PopulateParamSheet(int32_t rowNo)
{
    try {
        IDispatch* sheet = ExcelSheet.Get();
        const int64_t r = rowNo;
        SetValue(sheet, Cell("A", r), Variant("Inspection Summary"));
        const char* labels[] = {
            "Inspection ID",        "Inspection Date",
            "Inspection Time",      "Inspection Folder",
            "Inspection Mode",      "# of Folders Inspected",
            "# of Files Inspected", ParamExtExclude == "0" ? "Included File Extensions" : "Excluded File Extensions"};
        for (int i = 0; i < 8; ++i)
            SetValue(sheet, Cell("A", r + 1 + i), Variant(labels[i]));
        // The order must match the labels above, since label and value are paired by index alone.
        const std::string* values[] = {&ParamID,   &ParamDate,        &ParamTime,      &ParamFolder,
                                       &ParamMode, &ParamFolderCount, &ParamFileCount, &ParamExtList};
        for (int i = 0; i < 8; ++i)
            SetValue(sheet, Cell("B", r + 1 + i), Variant(*values[i]));
        BoldUnderlined(Range(sheet, Cell("A", r)).pdispVal);
        // Rows r + 2 and r + 3 hold the date and the time, the second and third of the eight
        // values.
        Put(Range(sheet, Cell("B", r + 2)).pdispVal, u"NumberFormat", Variant("mm/dd/yyyy"));
        Put(Range(sheet, Cell("B", r + 3)).pdispVal, u"NumberFormat", Variant("h:mm:ss"));

        int64_t n = 0;
        FirstLine = true;
        // The summary block is already written at this point, so an unset stream gives false but
        // leaves the block on the sheet.
        if (!TxtStream)
            throw xml::RunTimeError(xml::ErrObjectNotSet);
        while (TxtStream->ReadLine(LineText)) {
            LineText = WithoutLineEnd(LineText);
            // The first five commas part the six fields, and further ones stay in the last field.
            // "WRD","3","12","4","90","30" gives kind WRD, 3 files, times 12 and 4, sizes 90 and
            // 30.
            std::vector<size_t> commas;
            for (size_t at = LineText.find(','); at != std::string::npos && commas.size() < 5;
                 at = LineText.find(',', at + 1))
                commas.push_back(at);
            // A line with fewer than six fields, a blank one included, ends the whole member;
            // lines written before it remain on the sheet.
            if (commas.size() < 5)
                throw xml::RunTimeError(5, "Invalid procedure call or argument");
            // This is a view into LineText, which must not be changed until the fields have been
            // copied out.
            std::string_view line(LineText);
            PerfKind = Unquoted(line.substr(0, commas[0]));
            std::string* fields[] = {&PerfFiles, &PerfAggrTime, &PerfAvgTime, &PerfAggrSize, &PerfAvgSize};
            for (size_t f = 0; f < 5; ++f) {
                const size_t from = commas[f] + 1;
                const size_t to = f + 1 < 5 ? commas[f + 1] : line.size();
                *fields[f] = Unquoted(line.substr(from, to - from));
            }
            // The headings wait for the first timing line, so an empty stream leaves no heading
            // without figures.
            if (FirstLine) {
                const Variant title = Range(sheet, Cell("A", r + 9));
                BoldUnderlined(title.pdispVal);
                Put(title.pdispVal, u"Value", Variant("Performance Summary"));
                const Variant headings = Range(sheet, Cell("B", r + 10) + ":" + Cell("F", r + 10));
                Put(headings.pdispVal, u"Value",
                    TextArray({"#Files", "Aggr.Time", "Avg.Time", "Aggr.Size", "Avg.Size"}));
                Put(headings.pdispVal, u"HorizontalAlignment", Variant(XlRight));
                FirstLine = false;
            }
            if (const std::string label = KindLabel(PerfKind); !label.empty())
                SetValue(sheet, Cell("A", r + 11 + n), Variant(label));
            SetValue(sheet, Cell("B", r + 11 + n) + ":" + Cell("F", r + 11 + n),
                     TextArray({PerfFiles, PerfAggrTime, PerfAvgTime, PerfAggrSize, PerfAvgSize}));
            // The range starts at A1, not at rowNo, so rows above the summary take the small font
            // too.
            const Variant font = Get(Range(sheet, "A1:" + Cell("F", r + 11 + n)).pdispVal, u"Font");
            Put(font.pdispVal, u"Size", Variant(int32_t{8}));
            ++n;
        }
        TxtStream.reset();
        // After the loop n is the number of timing lines, so this is the row below the last one.
        // With rowNo 1 and three lines, the figures are in rows 12 to 14, the border is under row
        // 15 and the name holds 16.
        BottomBorder(Range(sheet, Cell("A", r + 11 + n) + ":" + Cell("F", r + 11 + n)).pdispVal);
        Run(Get(Range(sheet, "A:A").pdispVal, u"EntireColumn").pdispVal, u"AutoFit");
        const Variant active = Get(ExcelApp.Get(), u"ActiveSheet");
        Run(Range(active.pdispVal, "A1").pdispVal, u"Select");
        AddName(ExcelBook.Get(), "NextAvailableRow1", r + 12 + n);
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

// Writes the lines in blocks from rowNo on and moves rowNo along with them. With rowNo 2 and 2500
// lines, blocks start at rows 2, 1002 and 2002; rowNo comes back as 2001, NextRow as 2501, and the
// name holds 2502. Use NextRow, not rowNo, for the last data row.
bool ClsExportAppend::AppendData(int32_t& rowNo, const std::string& detailFileName)
{
    try {
        IDispatch* sheet = ExcelSheet.Get();
        // Column B is made text before the values arrive, or Excel would turn an entry such as
        // "1.10" into the number 1.1. Create_Group later counts the dots in this column.
        Put(Range(sheet, "B:B").pdispVal, u"NumberFormat", Variant("@"));
        // The extra column is A, where Create_Header puts INSPECTION_ID. Five fields and one
        // inserted column make 7, so the data reaches column G.
        const int32_t columns = FieldColCount + InsertedColCount + 1;
        int64_t row = rowNo;
        platform::fso::TextReader input(detailFileName);
        Block block(BlockRows, columns);
        int32_t b = 1;
        std::string line;
        while (input.ReadLine(line)) {
            DataLine = WithoutLineEnd(line);
            // A value holding line breaks continues until a line that ends with its quote.
            while (DataLine.empty() || DataLine.back() != '"') {
                // The file ended inside an unfinished value. An empty line counts as unfinished
                // too and is joined to the next one.
                if (!input.ReadLine(line))
                    throw xml::RunTimeError(xml::ErrInputPastEndOfFile);
                line = WithoutLineEnd(line);
                // The pieces are joined with nothing between them, so the line break inside the
                // value is lost.
                DataLine += line;
            }
            const std::vector<std::string> fields = TabFields(DataLine);
            // A full block is written when the next line turns up, not when it fills. The last
            // block, full or not, is thus left for the write after the loop.
            if (b > BlockRows) {
                WriteBlock(sheet, rowNo, BlockRows, columns, block);
                rowNo += BlockRows;
                b -= BlockRows;
                // A fresh block, so a shorter line leaves no value of the line before it.
                block.Clear();
            }
            // A line with more fields than the block has columns fails in Set and ends the member.
            for (size_t c = 0; c < fields.size(); ++c)
                block.Set(b, static_cast<int32_t>(c) + 1, fields[c]);
            ++b;
            ++row;
        }
        // With no data lines there is nothing to write, and a range of zero rows is avoided.
        if (b - 1 >= 1)
            WriteBlock(sheet, rowNo, b - 1, columns, block);
        rowNo -= 1;
        const int64_t last = row - 1;
        ColLetter = "A";
        for (int32_t c = 0; c < columns; ++c) {
            Run(Get(Range(sheet, ColLetter + ":" + ColLetter).pdispVal, u"EntireColumn").pdispVal, u"AutoFit");
            const Variant head = Range(sheet, Cell(ColLetter, 1));
            BoldUnderlined(head.pdispVal);
            Put(head.pdispVal, u"HorizontalAlignment", Variant(XlCenter));
            BottomBorder(Range(sheet, Cell(ColLetter, last)).pdispVal);
            ColLetter = fnNextColumnLetter(ColLetter);
        }
        AddName(ExcelBook.Get(), "NextAvailableRow2", last + 1);
        NextRow = static_cast<int32_t>(last);
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

// Column A is fixed for the inspection ID, so the field names start at B. Columns added with
// InsertCol are not counted here.
bool ClsExportAppend::Create_Header()
{
    try {
        IDispatch* sheet = ExcelSheet.Get();
        SetValue(sheet, "A1", Variant("INSPECTION_ID"));
        ColLetter = "B";
        // A negative count would become a huge number as size_t, hence the floor of 0. The bound
        // also leaves out the helper names at the end of the list.
        for (size_t i = 0; i < static_cast<size_t>(std::max<int16_t>(FieldColCount, 0)); ++i) {
            SetValue(sheet, Cell(ColLetter, 1), Variant(ExportColNames.at(i)));
            ColLetter = fnNextColumnLetter(ColLetter);
        }
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

bool ClsExportAppend::PutData(const std::string& colNo, const std::string& propName)
{
    try {
        // colNo is a column letter such as "C", despite its name; the text goes into the header
        // row.
        SetValue(ExcelSheet.Get(), Cell(colNo, 1), Variant(propName));
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

bool ClsExportAppend::InsertCol(const std::string& colNo, const std::string& propName)
{
    try {
        IDispatch* sheet = ExcelSheet.Get();
        // The insert comes first: writing the header before it would overwrite the heading of the
        // column that has to move aside.
        Run(Range(sheet, colNo + ":" + colNo).pdispVal, u"Insert", {Variant(XlRight)});
        SetValue(sheet, Cell(colNo, 1), Variant(propName));
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

// Copies the data file to ExportNew.txt in the same folder, adding an empty quoted value at each
// inserted column's place. With InsertedCols starting 2, 0 and two fields, a line of "a" and "b"
// comes out as "a", "" and "b".
bool ClsExportAppend::CreateFile()
{
    try {
        platform::fso::TextReader input(DetailFileName);
        // Beside the data file: the current directory is nobody's choice.
        const std::string target = (std::filesystem::path(DetailFileName).parent_path() / "ExportNew.txt").string();
        platform::fso::TextWriter output(target);
        const int32_t values = InsertedColCount + FieldColCount;
        std::string line;
        while (input.ReadLine(line)) {
            DataLine = WithoutLineEnd(line);
            size_t scan = 0;
            // Both cursors start again on each line: scan walks the fields and InsertedColIdx the
            // list of inserted positions.
            InsertedColIdx = 1;
            std::string out;
            for (int32_t k = 1; k <= values; ++k) {
                // Positions count from 1 in the finished line, and 0 marks an unused entry. One
                // entry is looked at until it matches, so they must be in ascending order: with 4
                // before 2, the 2 would never be reached.
                const int16_t inserted =
                    InsertedColIdx <= 100 ? InsertedCols[static_cast<size_t>(InsertedColIdx - 1)] : 0;
                if (inserted != 0 && inserted == k) {
                    out += "\"\"\t";
                    ++InsertedColIdx;
                    continue;
                }
                // The line has fewer fields than expected. This is reported without an exception,
                // so ErrorLevel is set to 0 here, and the lines copied so far stay in the new
                // file.
                if (scan >= DataLine.size()) {
                    ErrorMessage = "Input Past End in CreateFile";
                    ErrorLevel = 0;
                    ShowBox(ErrorMessage);
                    return false;
                }
                size_t tab = DataLine.find('\t', scan);
                if (tab == std::string::npos)
                    tab = DataLine.size();
                // A field is written with fresh quotes, and one of fewer than three characters
                // becomes an empty quoted value, the same rule as in TabFields.
                out +=
                    tab - scan < 3 ? std::string("\"\"\t") : "\"" + DataLine.substr(scan + 1, tab - scan - 2) + "\"\t";
                scan = tab + 1;
            }
            // Each value brought its own TAB, and the one after the last value would read as an
            // extra empty field.
            if (!out.empty() && out.back() == '\t')
                out.pop_back();
            output.Write(out + "\r\n");
        }
        output.Close();
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

// Outlines the rows by the numbering in column B, where the level is the number of dots plus one:
// "1.2.3" is level 3, and an empty cell is level 1.
bool ClsExportAppend::Create_Group(int32_t startRowNo, int32_t endRowNo)
{
    // The levels are read before the failure trap: a failure here is the call's own result.
    IDispatch* sheet = ExcelSheet.Get();
    std::vector<int32_t> levels;
    int32_t maxLevel = 0;
    for (int32_t r = startRowNo; r <= endRowNo; ++r) {
        // Call is used because the cell's value is no object, which Get would refuse.
        const Variant value = Call(Range(sheet, Cell("B", r)).pdispVal, u"Value", DISPATCH_PROPERTYGET);
        std::string text;
        if (value.vt != VT_EMPTY && value.vt != VT_NULL) {
            Variant converted;
            // A cell may hold a number or another type, so it is turned into text before its dots
            // are counted.
            if (Failed(VariantChangeType(&converted, &value, 0, VT_BSTR)))
                throw xml::RunTimeError(xml::ErrTypeMismatch);
            text = BstrToUtf8(converted.bstrVal);
        }
        Counter = static_cast<int16_t>(std::count(text.begin(), text.end(), '.') + 1);
        levels.push_back(Counter);
        maxLevel = std::max<int32_t>(maxLevel, Counter);
    }
    try {
        Put(Get(sheet, u"Outline").pdispVal, u"SummaryRow", Variant(XlSummaryBelow));
        const auto group = [&](int32_t first, int32_t last) {
            Run(Get(Range(sheet, Cell("B", first) + ":" + Cell("B", last)).pdispVal, u"Rows").pdispVal, u"Group");
        };
        // Each pass groups the runs of rows at this level or deeper, so a level 3 row falls into
        // two nested groups. With levels 1, 2, 3, 3, 2 in rows 2 to 6, level 3 groups rows 4 to 5
        // and level 2 groups rows 3 to 6. Level 1 rows stay ungrouped.
        for (int32_t level = maxLevel; level >= 2; --level) {
            int32_t first = 0, last = 0;
            for (int32_t r = startRowNo; r <= endRowNo; ++r) {
                if (levels[static_cast<size_t>(r - startRowNo)] >= level) {
                    // Zero stands for no open run, which works because sheet rows count from 1.
                    if (first == 0)
                        first = r;
                    last = r;
                } else if (first != 0) {
                    group(first, last);
                    first = 0;
                }
            }
            // A run that reaches the last row is a group as well.
            if (first != 0)
                group(first, last);
        }
        // Columns C to F are hidden over their whole length, even when no row was grouped.
        Put(Get(Range(sheet, "C:F").pdispVal, u"EntireColumn").pdispVal, u"Hidden", Variant(true));
        return true;
    } catch (...) {
        return ExcelFailure();
    }
}

// Gives the column after the one named, for one or two capital letters up to "ZY": "B" gives "C",
// "Z" gives "AA", "AB" gives "AC" and "AZ" gives "BA".
std::string ClsExportAppend::fnNextColumnLetter(const std::string& letters)
{
    if (letters.empty()) {
        try {
            // Thrown and caught on the spot because ExcelFailure needs an exception in flight to
            // report; the caller gets an empty text.
            throw xml::RunTimeError(5, "Invalid procedure call or argument");
        } catch (...) {
            ExcelFailure();
            return {};
        }
    }
    const auto next = [](char c) { return std::string(1, static_cast<char>(c + 1)); };
    if (letters.size() == 1)
        return letters[0] < 'Z' ? next(letters[0]) : "AA";
    if (letters.back() < 'Z')
        return letters.substr(0, 1) + next(letters.back());
    // The last letter is Z here, so the first one moves on and the second starts again at A.
    return next(letters[0]) + "A";
}

} // namespace merrowbind::database
