// The workbook format of the Excel export: the Summary block, the hidden marker cells that carry
// the next start rows, kind and link type from one export to the next, and the append check.
#include <array>

#include "export/excel/ExcelExporter.h"
#include "export/excel/ExcelLayout.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/results/ChosenExtensionList.h"
#include "model/results/InspectionResult.h"
#include "platform/text/AsciiCase.h"
#include "shared/base/DateUtilities.h"
#include "shared/log/Exception.h"

using namespace platform::com;

namespace {

// Writes the Summary sheet and the hidden marker cells, and reads markers back before an append.
// WriteSummarySheet gathers the inspection's values and attribute list in a 500 by 6 block, copies
// it to a SAFEARRAY and puts it on the sheet in one call at summaryStartRow. The markers hold the
// next start rows, the inspection kind and the link type. CheckAppendTarget takes summaryStartRow,
// dataHeaderRow and hyperlinkType from them, so the cells written and the cells read must stay the
// same.
constexpr int32_t BlockRows = 500;
constexpr int32_t BlockColumns = 6;
// Measured in bytes of the joined list, commas included.
constexpr size_t MaxExtensionText = 10000;

using Block = std::array<std::array<Variant, BlockColumns>, BlockRows>;

std::string TypeCode(uint32_t valueType)
{
    constexpr std::pair<uint32_t, char> Codes[] = {{2, '0'},  {4, '1'},   {8, '2'},   {16, '3'},  {32, '4'},
                                                   {64, '5'}, {256, '6'}, {512, '7'}, {1024, '8'}};
    // The match is exact, so a value not in the table, such as 128 or a sum of two entries, gives
    // "9".
    for (const auto& [type, code] : Codes)
        if (type == valueType)
            return std::string(1, code);
    return "9";
}

std::string ExtensionText(const InspectionParameters& parameters, const ChosenExtensionList& chosen)
{
    std::string text;
    bool first = true;
    // The walk moves a cursor of its own: the settings' list stays as it is.
    ChosenExtensionList list = chosen;
    for (const std::string* extension = InspectionParameters::GetFirstExtension(list); extension;
         extension = InspectionParameters::GetNextExtension(list)) {
        if (!first)
            text += ',';
        first = false;
        // An extension goes in whole or not at all. The comma is already added here, so a list cut
        // short ends with one.
        if (text.size() + extension->size() > MaxExtensionText)
            break;
        text += *extension;
    }
    // Reached with no extension chosen. The blank goes with the "Exclude" label and "*.*" with the
    // "Include" label, as FillInspectionRows picks the label by the same flag.
    if (first)
        return parameters.GetAllFilesFlag() ? " " : "*.*";
    return text;
}

// Block row r lands in sheet row summaryStartRow + r, with the label in the first column and the
// value in the second. WriteSummarySheet and WriteSummaryMarker rely on these positions, so moving
// a row here means changing them too.
void FillInspectionRows(Block& block, InspectionParameters& parameters, const ChosenExtensionList& extensions,
                        int32_t documentKind, int32_t hyperlinkType)
{
    block[0][0] = Variant("Inspection Summary");
    block[1][0] = Variant("Inspection ID");
    block[1][1] = Variant(parameters.GetInspectionId());
    block[2][0] = Variant("Inspection Date");
    std::string date = parameters.GetDate();
    block[2][1] = Variant(std::string_view(FormatDateWithMonthName(date)));
    block[3][0] = Variant("Inspection Time");
    block[3][1] = Variant(std::string_view(parameters.GetTime()));
    block[4][0] = Variant("Inspection Folder");
    block[4][1] = Variant(std::string_view(parameters.GetLocation()));
    block[5][0] = Variant("Inspection Type");
    block[5][1] = Variant(documentKind == 1 ? "File System" : documentKind == 2 ? "Outlook" : "Unknown");
    block[6][0] = Variant("Inspection Mode");
    block[6][1] = Variant(parameters.GetTraversalMode() == 2 ? "Recursive" : "Simple");
    block[7][0] = Variant("Folders");
    block[7][1] = Variant(parameters.GetFolderTotal());
    block[8][0] = Variant("Files");
    block[8][1] = Variant(parameters.GetFileTotal());
    block[9][0] = Variant("Attachments");
    block[9][1] = documentKind == 1 ? Variant(" ")
        : documentKind == 2         ? Variant(parameters.GetAttachmentCount())
                                    : Variant("Unknown");
    block[10][0] = Variant(parameters.GetAllFilesFlag() ? "Exclude File Extension" : "Include File Extension");
    block[10][1] = Variant(std::string_view(ExtensionText(parameters, extensions)));
    block[11][0] = Variant("Hyperlink Type");
    block[11][1] = Variant(hyperlinkType == 1 ? "RELATIVE" : hyperlinkType == 2 ? "ABSOLUTE" : "NO");
    block[12][0] = Variant("Performance Summary");
    const char* headings[] = {"#Files", "Aggr.Size", "Avg.Size", "Aggr.Time", "Avg. Time"};
    for (std::size_t c = 1; c < BlockColumns; ++c)
        block[13][c] = Variant(headings[c - 1]);
    if (const TimingEntry* entry = parameters.GetFirstTimingEntry()) {
        // One more than the item count, so an entry with 0 items divides by 1. Widening before the
        // addition keeps the largest 32-bit count from overflowing, and the checks below cover a
        // count of -1.
        const int64_t divisor = int64_t{entry->itemCount} + 1;
        block[14][0] = Variant(std::string_view(entry->stepName));
        block[14][1] = Variant(entry->itemCount);
        // Passed as a double, which holds totals beyond the 32-bit range.
        block[14][2] = Variant(static_cast<double>(entry->size));
        block[14][3] = Variant(static_cast<int32_t>(divisor ? entry->size / divisor : 0));
        block[14][4] = Variant(entry->averageTime);
        block[14][5] = Variant(static_cast<int32_t>(divisor ? entry->averageTime / divisor : 0));
    }
}

void FillAttributeRows(Block& block, AttributeTemplate* attributes)
{
    if (!attributes)
        return;
    try {
        // Leaves block row 15 blank after the timing values. The block has room for 484 attributes
        // from here, well above MaxExcelAttributes.
        std::size_t row = 16;
        for (SelectedAttributeCursor& cursor = attributes->ResetCursor(); cursor.GetDefinition() && row < BlockRows;
             cursor.Advance(), ++row) {
            block[row][0] = Variant(std::string_view(cursor.GetDefinition()->GetDisplayName()));
            block[row][1] = Variant(std::string_view(TypeCode(cursor.GetDefinition()->GetValueType())));
        }
    } catch (const Exception&) {
    }
}

} // namespace

// Selects no sheet itself, so the Summary sheet must be current before the call. summaryStartRow
// and hyperlinkType must be set as well. Without parameters, or when the array runs out of memory,
// it returns false before anything is put on the sheet.
bool ExcelExporter::WriteSummarySheet()
{
    InspectionParameters* parameters = document->Result ? document->Result->GetParameters() : nullptr;
    if (!parameters) {
        InternalProblem("Parameters information not found.");
        return false;
    }
    try {
        // Kept on the heap because the block holds 3000 Variants.
        auto block = std::make_unique<Block>();
        FillInspectionRows(*block, *parameters, settings.Inspection.ChosenExtensions, document->InspectionKind,
                           hyperlinkType);
        FillAttributeRows(*block, document->Template);
        const SAFEARRAYBOUND bounds[2] = {{BlockRows, 1}, {BlockColumns, 1}};
        Variant array;
        array.vt = VT_ARRAY | VT_VARIANT;
        array.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
        for (int32_t r = 0; r < BlockRows; ++r) {
            for (int32_t c = 0; c < BlockColumns; ++c) {
                Variant& cell = (*block)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                // Skipped elements stay empty in the array, and putting the array on the sheet
                // blanks the cells they cover.
                if (cell.vt == VT_EMPTY)
                    continue;
                const int32_t index[2] = {r + 1, c + 1};
                const HRESULT hr = SafeArrayPutElement(array.parray, index, &cell);
                // SafeArrayPutElement has made its own copy, so the block's value can be released
                // at once.
                cell.Clear();
                if (hr == DISP_E_BADINDEX)
                    InternalProblem(" Failed to put data into safe array");
                else if (hr == E_OUTOFMEMORY || hr == E_INVALIDARG) {
                    InternalProblem(" Failed to put data into safe array");
                    return false;
                }
            }
        }
        const int32_t s = summaryStartRow;
        // With a start row of 1 this is A1:F500.
        SetRange(CellAddress(1, s) + ":" + CellAddress(BlockColumns, s + BlockRows - 1));
        Put(currentRange.Get(), u"Value", array);
        ComPtr<IDispatch> columns;
        if (GetObject(currentRange.Get(), u"EntireColumn", columns))
            Call(columns.Get(), u"AutoFit");
        PutOnRangeMember(u"Font", u"Size", Variant(int16_t{8}));
        EmphasizeCell(CellAddress(1, s));
        // Block row 12 is the "Performance Summary" heading.
        EmphasizeCell(CellAddress(1, s + 12));
        WriteSummaryMarker("Z1:Z1");
        WriteHyperlinkMarker("Y1:Y1");
    } catch (const Exception&) {
    }
    return true;
}

void ExcelExporter::WriteSummaryMarker(std::string_view address)
{
    SetRange(address);
    // Block rows 0 to 14 belong to this inspection. With a start row of 1 the marker is 16, so the
    // next export keeps rows 1 to 15 and writes its block over the attribute list below them.
    Put(currentRange.Get(), u"Value", Variant(summaryStartRow + 15));
    PutOnRangeMember(u"EntireColumn", u"Hidden", Variant(true));
}

void ExcelExporter::WriteHyperlinkMarker(std::string_view address)
{
    SetRange(address);
    Put(currentRange.Get(), u"Value", Variant(hyperlinkType));
    PutOnRangeMember(u"EntireColumn", u"Hidden", Variant(true));
}

// Works on the current sheet, so WriteDataSheets calls it once for each data sheet, after
// rowsWritten is final. Column DD is column 108; 102 attributes and the five fixed columns end at
// 107, just before it.
void ExcelExporter::WriteDataMarkers()
{
    const int32_t kind = document->InspectionKind;
    const int32_t link = EffectiveHyperlinkType();
    const int32_t mode = settings.AccessExport.AccessRight;
    // The next export's header row follows the rows this one wrote.
    const int32_t markers[4] = {dataHeaderRow + rowsWritten + 1,
                                kind == 1       ? 1
                                    : kind == 2 ? 2
                                                : 3,
                                link >= 0 && link <= 2 ? link : 3,
                                mode == 0       ? 1
                                    : mode == 1 ? 2
                                                : 3};
    for (int i = 0; i < 4; ++i) {
        SetRange("DD" + std::to_string(i + 1) + ":DD" + std::to_string(i + 1));
        Put(currentRange.Get(), u"Value", Variant(markers[i]));
    }
    // The current range is still DD4, and hiding its entire column hides all four markers.
    PutOnRangeMember(u"EntireColumn", u"Hidden", Variant(true));
}

void ExcelExporter::EmphasizeCell(std::string_view address)
{
    // An Exception here costs the emphasis alone; the caller carries on with the markers.
    try {
        SetRange(address);
        ComPtr<IDispatch> font;
        if (GetObject(currentRange.Get(), u"Font", font)) {
            Put(font.Get(), u"FontStyle", Variant("BOLD"));
            Put(font.Get(), u"Underline", Variant(int32_t{2}));
        }
    } catch (const Exception&) {
    }
}

// Returns false just for a stored kind or link type that does not fit. A sheet with another name
// merely has its flag cleared, so it is left out of this export.
bool ExcelExporter::CheckAppendTarget()
{
    using platform::text::EqualsIgnoreAsciiCase;
    const auto nameOf = [&](int sheet) {
        Variant name;
        // Reading a name also makes that sheet current, and the ReadCellNumber calls after it
        // depend on that. The DD cells must therefore be read between the checks of sheet 2 and
        // sheet 3.
        SelectSheet(sheet);
        Get(currentSheet.Get(), u"Name", name);
        return name.vt == VT_BSTR ? BstrToUtf8(name.bstrVal) : std::string();
    };
    // The summary sheet, and the row its next inspection starts at.
    if (!EqualsIgnoreAsciiCase(nameOf(1), "Quiddex Summary"))
        summarySheet = false;
    else
        summaryStartRow = std::max(1, ReadCellNumber("Z1:Z1"));
    // The nested view, the raw data's header row, and an inspection kind that matches.
    if (!EqualsIgnoreAsciiCase(nameOf(2), "Quiddex Nested View"))
        nestedSheet = false;
    // Numbers below 1 are raised to 1, the first row a sheet has.
    dataHeaderRow = std::max(1, ReadCellNumber("DD1:DD1"));
    const int32_t storedKind = std::max(1, ReadCellNumber("DD2:DD2"));
    const int32_t currentKind = document->InspectionKind;
    // Kind 1 is kept apart from the others: stored 1 with current 2 is refused, and so is stored 2
    // or 3 with current 1. Stored 2 with current 3 passes.
    if ((storedKind == 1 && currentKind == 2) || (storedKind != 1 && currentKind == 1))
        return false;
    // The hyperlink type the workbook was made with, which the current one must not contradict.
    const int32_t storedLink = ReadCellNumber("DD3:DD3");
    if (storedLink < 0 || storedLink > 2)
        return false;
    // Two different link types other than 0 clash. A stored 2 with a setting of 1 is refused,
    // while a setting of 0 passes and the workbook's 2 is used below.
    if (storedLink != 0 && currentKind == 1 && settings.ExcelExport.ExcelHyperlink != 0
        && settings.ExcelExport.ExcelHyperlink != storedLink)
        return false;
    hyperlinkType = storedLink == 0 ? EffectiveHyperlinkType() : storedLink;
    // The raw data sheet.
    if (!EqualsIgnoreAsciiCase(nameOf(3), "Quiddex Raw Data"))
        rawSheet = false;
    return true;
}
