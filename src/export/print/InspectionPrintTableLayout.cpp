// The lines of the printed table: one aligned cell, a row of cells, the header of display names.
#include "export/print/InspectionPrint.h"

#include "model/exportfields/ExportMaster.h"
#include "model/kinds/FATFile.h"
#include "model/values/PropertyType.h"
#include "model/values/PropertyValue.h"
#include "shared/log/Exception.h"
#include "shared/base/NumberUtilities.h"

#include <algorithm>

namespace {

constexpr const char* SourceFile = "InspectionPrint";

// A sign, a decimal point or a date separator makes this false, and so does an empty text, so
// CellText leaves such values ungrouped.
bool IsDigitsOnly(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void BlankControls(std::string& text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
}

// What a buffer of `size` characters holds of the text: its first size - 1.
void CutToBuffer(std::string& text, int32_t size)
{
    const std::size_t room = size > 1 ? static_cast<std::size_t>(size - 1) : 0;
    if (text.size() > room)
        text.resize(room);
}

} // namespace

// The result is exactly ChosenWidth characters long, blank-padded or cut; LayOutLine relies on
// this to overwrite a line without changing its length.
std::string InspectionPrint::FormatCell(const std::string* text, const PrintField* field) const
{
    if (!text || !field)
        throw Exception("Invalid parameter values", ExceptionSeverity::Fatal, SourceFile, __LINE__);
    if (field->Alignment == 0)
        throw Exception("Invalid Allignment", ExceptionSeverity::Fatal, SourceFile, __LINE__);
    const std::size_t width = static_cast<std::size_t>(std::max(field->ChosenWidth, 0));
    std::string cell(width, ' ');
    const std::size_t length = std::min(text->size(), width);
    std::size_t start = 0;
    if (text->size() < width) {
        // With width 10 and a text of 3 the slack is 7: right alignment starts at 7, centring at
        // 3. Centring with a slack of 2 or 3 stays at the left, as half of it is only 1.
        const std::size_t slack = width - text->size();
        if (field->Alignment == AlignRight)
            start = slack;
        else if (field->Alignment == AlignCentre && slack / 2 > 1)
            start = slack / 2;
    }
    // A text longer than the column keeps its first characters.
    cell.replace(start, length, *text, 0, length);
    return cell;
}

std::string InspectionPrint::CellText(const FATFile& attributes, const PrintField& field) const
{
    // The larger width sets the limit, so narrowing a column below its widest value does not
    // shorten the text here; FormatCell makes that cut.
    const int32_t bufferSize = std::max(field.ChosenWidth, field.WidestValue);
    std::string text;
    // An attribute that is absent or has no value leaves the text empty, which prints as a blank
    // cell.
    if (attributes.Has(field.PropertyId))
        if (const PropertyValue* value = attributes.GetValue(field.PropertyId))
            text = value->GetText(false);
    CutToBuffer(text, bufferSize);
    BlankControls(text);
    const ExportField* master = master_->GetField(field.PropertyId);
    // Grouping is defined for whole numbers: dates, times, yes/no, signs and fractions stay as they are.
    if (master && master->ValueType != PropertyType::Text && IsDigitsOnly(text)) {
        text = InsertThousandsSeparators(text);
        // The separators lengthen the text, so the limit has to be applied a second time.
        CutToBuffer(text, bufferSize);
    }
    return text;
}

namespace {

// Lays the cells out along a line of `length` characters; the last cell that does not fit
// shows what of it fits in `visible(p)` characters.
template <typename CellOf, typename Visible>
std::string LayOutLine(const std::vector<std::unique_ptr<InspectionPrint::PrintField>>& fields, int32_t length,
                       CellOf cellOf, Visible visible)
{
    std::string line(static_cast<std::size_t>(std::max(length, 0)), ' ');
    int32_t p = 0;
    for (const auto& field : fields) {
        if (!field)
            throw Exception("invalid print field, data corrupted", ExceptionSeverity::Fatal, SourceFile, __LINE__);
        if (field->ChosenWidth == 0)
            continue;
        const std::string cell = cellOf(*field);
        // One character stays free after the cell. With length 20 and widths 10, 5 and 4, the
        // cells start at 0, 11 and 17; the third would end at 21, past 19, so it is cut: a row
        // shows 3 of its characters, a header 2. Columns after the cut one are left out.
        if (p + field->ChosenWidth <= length - 1) {
            line.replace(static_cast<std::size_t>(p), cell.size(), cell);
            p += field->ChosenWidth + 1;
            continue;
        }
        // When earlier cells fill the line, p equals length and the header's count is -1; the
        // clamp makes it 0. The cell is at least as long as `shown` here, so the line keeps its
        // length.
        const int32_t shown = std::clamp(visible(p), 0, std::max(length - p, 0));
        line.replace(static_cast<std::size_t>(p), static_cast<std::size_t>(shown), cell, 0,
                     std::min(static_cast<std::size_t>(shown), cell.size()));
        break;
    }
    return line;
}

} // namespace

// A row without attributes throws rather than printing blank. Rows and header share LayOutLine,
// which keeps the values under their headings.
std::string InspectionPrint::FormatRow(int32_t rowPosition, int32_t length) const
{
    const FATFile* attributes = RowAttributes(rowPosition);
    if (!attributes)
        throw Exception("Error in Data while Printing", ExceptionSeverity::Fatal, SourceFile, __LINE__);
    return LayOutLine(
        Fields, length,
        [&](const PrintField& field) {
            const std::string text = CellText(*attributes, field);
            return FormatCell(&text, &field);
        },
        [length](int32_t p) { return length - p; });
}

std::string InspectionPrint::FormatHeader(int32_t length) const
{
    // A cut heading stops one character earlier than a cut row cell, so the line always ends in a
    // blank, the one PrintPages drops.
    return LayOutLine(
        Fields, length, [&](const PrintField& field) { return FormatCell(&field.DisplayName, &field); },
        [length](int32_t p) { return length - 1 - p; });
}
