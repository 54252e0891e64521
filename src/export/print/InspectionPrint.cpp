/*
 * Keeps what a print job needs: printer, font, margins, paper and the ordered list of columns with
 * the characters they take up. CreatePrintField makes a column from the export master and the
 * view's rows; AddToPrintFieldList, RemoveFromPrintFieldList and SetChosenWidth then keep the
 * character and delimiter totals in step with the list, and LineLength relies on those totals.
 * ComputePageSize turns paper, margins and font into a page counted in characters and lines, which
 * LineLength and CheckPageRoom read. LoadSelectedFields and SaveSettings carry the columns from
 * and to the print settings.
 */
#include "export/print/InspectionPrint.h"

#include "export/print/PreviewView.h"
#include "export/print/PrintLayoutFormulas.h"
#include "model/exportfields/ExportMaster.h"
#include "model/kinds/FATFile.h"
#include "model/values/PropertyType.h"
#include "model/tree/TreeNode.h"
#include "platform/print/PrinterList.h"
#include "platform/print/ScreenMetrics.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"
#include "shared/base/NumberUtilities.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>

namespace {

constexpr const char* SourceFile = "InspectionPrint";

[[noreturn]] void Raise(std::string_view message, int32_t line)
{
    throw Exception(message, ExceptionSeverity::Fatal, SourceFile, line);
}

int32_t AlignmentOfType(uint32_t valueType)
{
    switch (valueType) {
    // Raise does not return, so this case can't run on into the numeric ones.
    case PropertyType::None: Raise("Invalid Field Type", __LINE__);
    case PropertyType::Int:
    case PropertyType::Long:
    case PropertyType::Int64:
    case PropertyType::Double:
    case PropertyType::YesNo: return AlignRight;
    case PropertyType::Date:
    case PropertyType::Time: return AlignCentre;
    default: return AlignLeft;
    }
}

} // namespace

platform::print::LogicalFont DefaultPrintFont(int32_t dpiY)
{
    platform::print::LogicalFont font;
    font.Height = printlayout::DefaultFontHeight(dpiY);
    font.Weight = platform::print::NormalWeight;
    font.OutPrecision = 3;
    font.ClipPrecision = 2;
    font.Quality = 1;
    // Widths are counted in characters and ComputePageSize measures a single letter, so every
    // character has to be equally wide.
    font.PitchAndFamily = platform::print::FixedPitch;
    font.FaceName = "Courier New";
    return font;
}

// The master is kept by address and must outlive this object. The view may be null, and the port
// name is accepted but not kept.
InspectionPrint::InspectionPrint(std::optional<std::string> printerName, std::optional<std::string> driverName,
                                 std::optional<std::string> /*portName*/, const std::array<int32_t, 4>* margins,
                                 const std::array<int32_t, 2>* paperSize, int32_t paperCode, int32_t orientation,
                                 const platform::print::LogicalFont* font, int32_t pointSize, int32_t rowCount,
                                 ExportMaster& master, const PreviewView* view)
    : RowCount(rowCount), PrinterName(std::move(printerName)), DriverName(std::move(driverName)), PaperCode(paperCode),
      Orientation(orientation), master_(&master), view_(view)
{
    // A null pointer leaves the member at its own starting value; otherwise the values are copied,
    // so the caller's arrays and font are needed only during this call.
    if (margins)
        Margins = *margins;
    if (paperSize)
        PaperSize = *paperSize;
    if (font) {
        Font = *font;
        PointSize = pointSize;
    } else {
        // The default font brings its own point size; the pointSize argument counts only together
        // with a font.
        Font = DefaultPrintFont(platform::print::TheScreenMetrics().PixelsPerInchY());
        PointSize = 100;
    }
}

InspectionPrint::~InspectionPrint() = default;

std::unique_ptr<InspectionPrint> InspectionPrint::FromSettings(const PrintSettings& print, ExportMaster& master,
                                                               const PreviewView* view)
{
    // Without a view the row count is 0, so CreatePrintField finds no values to measure.
    const int32_t rows = view ? view->GetRowCount() : 0;
    return std::make_unique<InspectionPrint>(
        print.PrinterName, print.DriverName, print.PortName, print.PageMargins ? &*print.PageMargins : nullptr,
        print.PaperSize ? &*print.PaperSize : nullptr, print.PaperCode, print.PageOrientation,
        print.PrintFont ? &*print.PrintFont : nullptr, print.PrintFontPoint, rows, master, view);
}

InspectionPrint* InspectionPrint::Current()
{
    // The cast does not check the type: the current print job has to be an InspectionPrint. Null
    // stays null.
    return static_cast<InspectionPrint*>(CurrentPrintJob());
}

const FATFile* InspectionPrint::RowAttributes(int32_t rowPosition) const
{
    const ::PreviewView* view = view_;
    if (!view)
        return nullptr;
    // The position on the page goes through the display order to the item: with the order 2, 0, 1,
    // row 0 is item 2. A position or index out of range, or a missing item, gives null, which the
    // width scan skips.
    const auto order = view->GetDisplayOrder();
    const auto items = view->GetItems();
    if (rowPosition < 0 || static_cast<std::size_t>(rowPosition) >= order.size())
        return nullptr;
    const int32_t index = order[static_cast<std::size_t>(rowPosition)];
    if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[static_cast<std::size_t>(index)])
        return nullptr;
    return items[static_cast<std::size_t>(index)]->GetAttributes();
}

std::unique_ptr<InspectionPrint::PrintField> InspectionPrint::CreatePrintField(std::string_view displayName) const
{
    // An empty name gives null, which AddToPrintFieldList answers with an exception; a name the
    // master does not know raises one here.
    if (displayName.empty())
        return nullptr;
    const ExportField* master = master_->FindFieldByDisplayName(displayName);
    if (!master)
        Raise("Invalid Field", __LINE__);
    auto field = std::make_unique<PrintField>();
    field->PropertyId = master->Id;
    field->DisplayName = std::string(displayName);
    int32_t widest = 0;
    for (int32_t row = 0; row < RowCount; ++row)
        if (const FATFile* attributes = RowAttributes(row))
            widest = std::max(widest, static_cast<int32_t>(attributes->GetValueTextLength(master->Id)));
    // The conversion is applied once, to the longest length found, and not row by row; text
    // columns keep the plain length.
    if (master->ValueType != PropertyType::Text)
        widest = static_cast<int32_t>(SeparatedNumberWidth(widest));
    // A column is at least as wide as its heading: values of up to 4 characters under a heading of
    // 12 give 12.
    field->WidestValue = std::max(widest, static_cast<int32_t>(displayName.size()));
    field->ChosenWidth = field->WidestValue;
    field->Alignment = AlignmentOfType(master->ValueType);
    return field;
}

int32_t InspectionPrint::InitialWidth(const PrintField& field) const
{
    const int32_t heading = static_cast<int32_t>(field.DisplayName.size());
    // The column's own blank comes out of what is left.
    const int32_t room = CharactersRemaining() - 1;
    // With a widest value of 40, a heading of 8 and 31 characters left, room is 30 and the width
    // 30. With 5 left, room is 4 but the heading still gets its 8.
    return std::min(field.WidestValue, std::max(room, heading));
}

void InspectionPrint::AddToPrintFieldList(std::unique_ptr<PrintField> field)
{
    if (!field)
        Raise("AddToPrintFieldList failed", __LINE__);
    field->Order = FieldCount++;
    // A column of width 0 stays in the list but takes up neither characters nor a delimiter;
    // removal and SetChosenWidth follow the same rule.
    if (field->ChosenWidth != 0) {
        CharactersUsed += field->ChosenWidth;
        ++DelimiterCount;
    }
    Fields.push_back(std::move(field));
}

InspectionPrint::PrintField* InspectionPrint::FindPrintField(std::string_view displayName) const
{
    for (const auto& field : Fields)
        if (field && EqualsIgnoreCase(field->DisplayName, displayName))
            return field.get();
    return nullptr;
}

std::unique_ptr<InspectionPrint::PrintField> InspectionPrint::RemoveFromPrintFieldList(std::string_view displayName)
{
    std::unique_ptr<PrintField> removed;
    for (auto it = Fields.begin(); it != Fields.end();) {
        if (*it && EqualsIgnoreCase((*it)->DisplayName, displayName)) {
            removed = std::move(*it);
            it = Fields.erase(it);
            --FieldCount;
        } else {
            ++it;
        }
    }
    if (!removed)
        return nullptr;
    // Closes the gap in the order: when 1 is taken out of 0, 1, 2, 3, the last two become 1 and 2.
    for (auto& field : Fields)
        if (field && field->Order > removed->Order)
            --field->Order;
    if (removed->ChosenWidth != 0) {
        CharactersUsed -= removed->ChosenWidth;
        --DelimiterCount;
    }
    // The caller now owns the field and can put it back, as ReorderFromList does.
    return removed;
}

void InspectionPrint::ReorderFromList(const std::vector<std::string>& names)
{
    // Each named column is taken out and added again at the end. With A, B, C in the list, the
    // names C, A give B, C, A: unnamed columns end up in front. The totals come out unchanged, as
    // the width is subtracted and added back.
    for (const std::string& name : names) {
        std::unique_ptr<PrintField> field = RemoveFromPrintFieldList(name);
        if (!field)
            Raise("Corruted Data", __LINE__);
        AddToPrintFieldList(std::move(field));
    }
}

void InspectionPrint::SetChosenWidth(PrintField& field, int32_t width)
{
    // The old width is taken as already counted, so the field must be in the list. Going from 10
    // to 0 lowers the characters by 10 and the delimiters by one.
    CharactersUsed += width - field.ChosenWidth;
    if (field.ChosenWidth != 0 && width == 0)
        --DelimiterCount;
    else if (field.ChosenWidth == 0 && width != 0)
        ++DelimiterCount;
    field.ChosenWidth = width;
}

std::vector<std::string> InspectionPrint::LoadSelectedFields(const PrintSettings& print)
{
    std::vector<std::string> names;
    // The saved orders must run from 1 to the count without a gap. A missing one raises outside
    // the try block and so ends the whole load, unlike a single bad column.
    for (int32_t order = 1; order <= print.PrintFieldCount; ++order) {
        // ::PrintField is the record in the settings, not this class's own PrintField.
        const auto saved = std::find_if(print.PrintFields.begin(), print.PrintFields.end(),
                                        [order](const ::PrintField& f) { return f.Order == order; });
        if (saved == print.PrintFields.end())
            Raise("Invalid Print Field data in Setup file", __LINE__);
        try {
            const ExportField* master = master_->FindFieldByDisplayName(saved->Name);
            // A name the master does not know is left out like an attribute that is not offered.
            if (!master || !Offered(*master))
                continue;
            std::unique_ptr<PrintField> field = CreatePrintField(saved->Name);
            // The width is set directly because the field is not in the list yet;
            // AddToPrintFieldList then counts the saved width instead of the measured one.
            field->ChosenWidth = saved->Width;
            field->Alignment = master->Alignment;
            names.push_back(field->DisplayName);
            AddToPrintFieldList(std::move(field));
        } catch (const Exception&) {
            // That column is left out.
        }
    }
    return names;
}

bool InspectionPrint::Offered(const ExportField& field) const
{
    if ((field.Flags & ExportFieldFlag::IsAttribute) == 0)
        return false;
    if (field.IsChosen())
        return true;
    // What the window shows can be printed whether or not it was ever exported.
    const ::PreviewView* view = view_;
    // With no window to ask for its columns, only the export choice counts.
    if (!view)
        return false;
    const std::vector<int32_t> shown = view->GetColumnIds();
    return std::find(shown.begin(), shown.end(), field.Id) != shown.end();
}

std::vector<std::string> InspectionPrint::AvailableFieldNames() const
{
    std::vector<std::string> names;
    // The master itself keeps the position of this walk, so nothing in the loop may start another
    // one on it.
    for (const ExportField* field = master_->GetFirstField(); field; field = master_->GetNextField()) {
        if (!Offered(*field))
            continue;
        if (!field->DisplayName)
            Raise("Invalid Display Name", __LINE__);
        if (!FindPrintField(*field->DisplayName))
            names.push_back(*field->DisplayName);
    }
    return names;
}

std::optional<std::string> InspectionPrint::ResolvePrinterName()
{
    if (PrinterName)
        return PrinterName;
    return GetDefaultPrinterName();
}

std::optional<std::string> InspectionPrint::GetDefaultPrinterName()
{
    platform::print::PrinterList& printers = platform::print::ThePrinterList();
    const std::optional<std::string> name = printers.DefaultName();
    // Without a system default the earlier name is returned, which is none when the call came from
    // ResolvePrinterName.
    if (!name) {
        ShowPrintBox("No printer is set with the system.");
        return PrinterName;
    }
    // Name and driver are replaced together so that they belong to the same printer.
    PrinterName = *name;
    DriverName = printers.DriverName(*name);
    return PrinterName;
}

void InspectionPrint::SaveSettings(const std::vector<std::string>& selectedNames, PrintSettings& print) const
{
    // A driver or printer that was never determined does not overwrite the saved one.
    if (DriverName)
        print.DriverName = DriverName;
    if (PrinterName)
        print.PrinterName = PrinterName;
    print.PrintFont = Font;
    print.PageMargins = Margins;
    print.PageOrientation = Orientation;
    print.PaperCode = PaperCode;
    print.PaperSize = PaperSize;
    print.PrintFontPoint = PointSize;
    print.PrintFieldCount = static_cast<int32_t>(selectedNames.size());
    print.PrintFields.clear();
    // Orders are saved from 1 upwards without gaps, as LoadSelectedFields looks for them. A name
    // that is not in the list is saved with width 0.
    int32_t order = 1;
    for (const std::string& name : selectedNames) {
        const PrintField* field = FindPrintField(name);
        print.PrintFields.push_back(
            {name.substr(0, ::PrintField::MaxNameLength), field ? field->ChosenWidth : 0, order++});
    }
}

void InspectionPrint::ComputePageSize()
{
    const platform::print::ScreenMetrics& screen = platform::print::TheScreenMetrics();
    const auto cell = screen.MeasureText(Font, "A");
    if (!cell)
        Raise("CreateFontIndirect failed", __LINE__);
    // Margins 0 and 2 reduce the width, 1 and 3 the height; the paper size holds the width first.
    PageWidth =
        printlayout::PageWidthInCharacters(screen.PixelsPerInchX(), PaperSize[0], Margins[0], Margins[2], cell->Width);
    PageHeight =
        printlayout::PageHeightInLines(screen.PixelsPerInchY(), PaperSize[1], Margins[1], Margins[3], cell->Height);
}

int32_t InspectionPrint::LineLength() const
{
    // Columns of 10 and 20 need 30 characters and 2 delimiters, so 32; on a page 25 wide the line
    // is cut to 25.
    return std::min(CharactersUsed + DelimiterCount, PageWidth);
}

bool InspectionPrint::CheckPageRoom(WindowHandle owner) const
{
    // The page size must have been computed for the current font, paper and margins before this
    // test.
    if (printlayout::PageHoldsRows(PageWidth, PageHeight))
        return true;
    ShowPrintBox("\r\n The margins or the font leave no room for a row on the page.", owner);
    return false;
}

void InspectionPrint::ShowPrintBox(std::string_view text, WindowHandle owner) const
{
    MemoBox("Print", text, owner);
}
