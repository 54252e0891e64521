/*
 * Drives Excel by late-bound COM calls to turn an exported workbook into a result tree.
 * RunExcelImport builds the object, calls Run, shows a box for a stored error and then quits
 * Excel. Run opens the workbook and lets rows_ do the reading; rows_ calls back through the
 * private ImportRowSource base, so cells, rows and links come from the sheets_ pointers that
 * OpenWorkbook filled. COM is started in the constructor and ended in the destructor, so the
 * object has to be used and destroyed on the same thread.
 */
#include "operations/import/ImportExcel.h"

#include "operations/import/ImportedResult.h"
#include "operations/import/ReadShareBar.h"
#include "model/results/InspectionResult.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/MemberCall.h"
#include "platform/com/SafeArray.h"
#include "settings/ComInitialization.h"
#include "shared/log/Exception.h"
#include "shared/base/Timing.h"

#include <array>
#include <optional>
#include <span>
#include <utility>

using namespace platform::com;

namespace {

constexpr const char* Source = "ImportExcel";
constexpr std::string_view ExcelCaption = "Excel";

void ShowExcelBox(std::string_view text)
{
    TheUserInterface().ShowBox(ExcelCaption, text, nullptr, BoxButtons::Ok, BoxIcon::None);
}

} // namespace

// rows_ takes *this, *catalogue_ and the inspection id of context_, so the header has to keep
// rows_ declared after catalogue_ and context_. It only keeps the reference to this half-built
// object here; cells are first asked for in Run.
ImportExcel::ImportExcel(std::string_view path, ImportContext context)
    : path_(path), context_(std::move(context)), wrapper_(std::make_unique<AutomationWrapper>(2)),
      catalogue_(new AttributeTemplate(DefaultTemplateName)),
      rows_(*this, *catalogue_, KindSettings{.InspectionId = context_.Result.InspectionId})
{
    wrapper_->SetReportTitle("Excel to Import Automation Exception");
    InitializeComOrThrow(context_.VerboseCom);
}

ImportExcel::~ImportExcel()
{
    // The interface pointers are released here by hand, children before parents, because the
    // members' own destructors would run after CoUninitialize, when COM is already gone for this
    // thread.
    for (auto& sheet : sheets_)
        sheet.Reset();
    worksheets_.Reset();
    workbook_.Reset();
    workbooks_.Reset();
    application_.Reset();
    progress_.reset();
    // The constructor started the object services, or threw and no destructor runs.
    CoUninitialize();
}

bool ImportExcel::StartExcel()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID("Excel.Application", &clsid))) {
        ShowExcelBox("Failed to get Excel application.");
        return false;
    }
    // A local server is asked for since Excel runs as a process of its own, and IDispatch is
    // enough because each member is called by name.
    if (Failed(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, application_.PutVoid()))) {
        ShowExcelBox("Failed to start Excel application.");
        return false;
    }
    return true;
}

// Workbooks.Open is called directly, so that the box can say why a file is no workbook.
bool ImportExcel::OpenWorkbook()
{
    const auto getObject = [this](IDispatch* object, const char16_t* name, ComPtr<IDispatch>& into,
                                  std::vector<Variant> arguments = {}) {
        Variant result;
        // The arguments are handed over last first, the order IDispatch expects; with the single
        // index given to Item the reversal changes nothing.
        const std::vector<VARIANT> given(arguments.rbegin(), arguments.rend());
        // A call can succeed and still return no object, so the type and the pointer are checked
        // before `into` is replaced.
        if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &result, object, name, given) != 1
            || result.vt != VT_DISPATCH || !result.pdispVal)
            return false;
        into = ComPtr<IDispatch>(result.pdispVal);
        return true;
    };
    std::string reason;
    if (getObject(application_.Get(), u"Workbooks", workbooks_)) {
        const Variant path(path_);
        const VARIANT& argument = path;
        Variant opened;
        std::optional<std::string> description;
        const HRESULT hr = CallMember(*workbooks_.Get(), u"Open", DISPATCH_METHOD,
                                      std::span<const VARIANT>(&argument, 1), &opened, &description);
        reason = description.value_or(std::string());
        if (Succeeded(hr) && opened.vt == VT_DISPATCH && opened.pdispVal)
            workbook_ = ComPtr<IDispatch>(opened.pdispVal);
    }
    // Each step needs the object of the one before, so the first failure clears `ready` and skips
    // the rest. Item counts from 1: sheets_[0] holds worksheet 1 and sheets_[2] worksheet 3.
    bool ready = workbook_ && getObject(workbook_.Get(), u"Worksheets", worksheets_);
    for (int i = 0; ready && i < 3; ++i)
        ready = getObject(worksheets_.Get(), u"Item", sheets_[static_cast<size_t>(i)], {Variant(int32_t{i + 1})});
    if (!ready) {
        // A workbook that opened without a reason text can only have failed at its sheets. If Open
        // itself failed, its description is shown, or just the first sentence when it gave none.
        if (reason.empty() && workbook_)
            reason = "The workbook has fewer than three worksheets.";
        ShowExcelBox("Failed to activate a work sheet, may be an invalid Excel sheet"
                     + (reason.empty() ? std::string() : "\n\n" + reason));
    }
    return ready;
}

// A data row of sheet 2 is read with one Range call for its cells.
std::vector<Variant> ImportExcel::DataRow(int32_t row, int32_t columns)
{
    // Row 5 with 9 columns gives "A5:I5".
    const std::string address = ImportCellName(row, 1) + ":" + ImportCellName(row, columns);
    Variant range;
    const Variant text(address);
    const VARIANT given[] = {text};
    Variant values;
    // Excel returns a two-dimensional array only for a range of several cells; one cell would come
    // back as a plain value and be refused here. ImportRows asks for at least six columns, so this
    // does not arise.
    if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &range, sheets_[1].Get(), u"Range", given) != 1
        || range.vt != VT_DISPATCH || !range.pdispVal
        || wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &values, range.pdispVal, u"Value", {}) != 1
        || values.vt != (VT_ARRAY | VT_VARIANT) || !values.parray || SafeArrayGetDim(values.parray) != 2)
        throw Exception("The row " + std::to_string(row) + " cannot be read.", ExceptionSeverity::Fatal, Source,
                        __LINE__);
    // The bounds are asked for because Excel's arrays start at 1, not 0. The starting values
    // describe an empty array, so failed bound calls copy no cells.
    int32_t rowLow = 0, columnLow = 0, columnHigh = -1;
    SafeArrayGetLBound(values.parray, 1, &rowLow);
    SafeArrayGetLBound(values.parray, 2, &columnLow);
    SafeArrayGetUBound(values.parray, 2, &columnHigh);
    std::vector<Variant> cells(static_cast<size_t>(columns));
    for (int32_t c = 0; c < columns && columnLow + c <= columnHigh; ++c) {
        const int32_t index[2] = {rowLow, columnLow + c};
        VARIANT value;
        VariantInit(&value);
        // SafeArrayGetElement makes a copy that the caller must clear; Attach takes it over, so it
        // is not cleared here. An element that cannot be fetched leaves its cell empty.
        if (Succeeded(SafeArrayGetElement(values.parray, index, &value)))
            cells[static_cast<size_t>(c)] = Variant::Attach(value);
    }
    return cells;
}

Variant ImportExcel::Cell(int sheet, int32_t row, int32_t column)
{
    const std::string cell = ImportCellName(row, column);
    Variant address(cell + ":" + cell);
    Variant range;
    // Sheets are numbered from 1 by the callers, while sheets_ is indexed from 0.
    IDispatch* worksheet = sheets_[static_cast<size_t>(sheet - 1)].Get();
    const VARIANT given[] = {address};
    if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &range, worksheet, u"Range", given) != 1
        || range.vt != VT_DISPATCH || !range.pdispVal)
        throw Exception("The cell " + cell + " cannot be read.", ExceptionSeverity::Fatal, Source, __LINE__);
    Variant value;
    if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &value, range.pdispVal, u"Value", {}) != 1)
        throw Exception("The cell " + cell + " cannot be read.", ExceptionSeverity::Fatal, Source, __LINE__);
    return value;
}

std::vector<ImportCellLink> ImportExcel::Links()
{
    const auto get = [this](IDispatch* object, const char16_t* name, std::span<const VARIANT> arguments = {}) {
        Variant result;
        // A property that cannot be read ends the import with an exception, whereas an entry that
        // answers with an unexpected type is just skipped further down.
        if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &result, object, name, arguments) != 1)
            throw Exception("The links of sheet 2 cannot be read.", ExceptionSeverity::Fatal, Source, __LINE__);
        return result;
    };
    std::vector<ImportCellLink> found;
    const Variant links = get(sheets_[1].Get(), u"Hyperlinks");
    // Without a link collection the count stays an empty Variant, its type is not VT_I4, and the
    // loop below does not run.
    const Variant count = links.vt == VT_DISPATCH && links.pdispVal ? get(links.pdispVal, u"Count") : Variant();
    for (int32_t i = 1; count.vt == VT_I4 && i <= count.lVal; ++i) {
        const Variant index(i);
        const VARIANT& argument = index;
        const Variant link = get(links.pdispVal, u"Item", std::span<const VARIANT>(&argument, 1));
        if (link.vt != VT_DISPATCH || !link.pdispVal)
            continue;
        const Variant range = get(link.pdispVal, u"Range");
        const Variant address = get(link.pdispVal, u"Address");
        if (range.vt != VT_DISPATCH || !range.pdispVal || address.vt != VT_BSTR)
            continue;
        const Variant row = get(range.pdispVal, u"Row");
        const Variant column = get(range.pdispVal, u"Column");
        if (row.vt == VT_I4 && column.vt == VT_I4)
            found.push_back({row.lVal, column.lVal, BstrToUtf8(address.bstrVal)});
    }
    return found;
}

void ImportExcel::ReadRows()
{
    const std::string& home = context_.HomeFolder;
    StartTiming(home + "Export/Timing.txt");
    OwnedTree tree;
    {
        // The inner block ends the timer before StopTiming is called; the tree is declared outside
        // so that it outlives the block.
        FuncTimer timer("ALL");
        tree = rows_.ReadTree([this] {
            if (progress_)
                progress_->StepIt();
        });
    }
    // A throw from ReadTree passes over this call, so the handlers in Run make it instead.
    StopTiming(home + "Export/TimeStat.txt");
    // Reached only when every row was read and placed, so a refused workbook hands nothing over.
    HandOverImportedResult(std::move(tree), rows_.InspectionKind(), ResultOrigin::ExcelImport, context_);
}

bool ImportExcel::Run()
{
    progress_ = std::make_unique<ProgressWindow>(context_.Owner, "Checking validity of the Excel Sheet");
    bool opened = false;
    {
        // Reading a large workbook's sheets is most of the open.
        const ReadShareBar bar(*progress_);
        opened = StartExcel() && OpenWorkbook();
    }
    // StartExcel or OpenWorkbook has shown its own box by now. No code or failure text is stored,
    // so GetErrorText returns none and RunExcelImport shows no second box.
    if (!opened) {
        progress_.reset();
        return false;
    }
    try {
        // The order matters: the markers give the record count and kind, the field list gives the
        // column layout that data rows are cut by, and the links must be known before the rows
        // that use them.
        rows_.CheckMarkers();
        rows_.ReadFieldList();
        rows_.ReadLinks();
        ReportMessage("");
        ReportMessage("Importing Data from " + path_);
        progress_->SetCaption("Importing data from Excel Sheet");
        progress_->SetRange(0, rows_.RecordCount());
        progress_->SetStep(1);
        ReadRows();
    } catch (const ImportRows::Refusal& refusal) {
        errorCode_ = refusal.code;
        detail_ = refusal.detail;
        StopTiming(context_.HomeFolder + "Export/TimeStat.txt");
        progress_.reset();
        return false;
    } catch (const Exception& problem) {
        StopTiming(context_.HomeFolder + "Export/TimeStat.txt");
        failure_ = problem.Message();
        progress_.reset();
        return false;
    }
    progress_.reset();
    const std::string done = "Import Completed Successfully from " + path_;
    ReportMessage("");
    ReportMessage("Import Summary:\n");
    ReportMessage(done);
    TheUserInterface().ShowBox("Import Excel", done, context_.Owner, BoxButtons::Ok, BoxIcon::None);
    return true;
}

bool ImportExcel::QuitExcel()
{
    // Without a started Excel there is nothing to stop, which counts as success.
    if (!application_)
        return true;
    Variant ignored;
    if (wrapper_->AutoWrapArguments(DISPATCH_METHOD, &ignored, application_.Get(), u"Quit", {}) == 1)
        return true;
    ShowExcelBox("Failed to stop Excel application.");
    return false;
}

std::optional<std::string> ImportExcel::GetErrorText() const
{
    // A code takes precedence over a failure text. Code 7 with the detail "Sheet 2, cell B3" gives
    // the "Invalid Data Type" message, the separator and then that cell.
    if (errorCode_ != 0)
        return std::string(ImportExcelError::Message(errorCode_)) + " \r\n\t" + detail_;
    return failure_;
}

int RunExcelImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue, const ImportContext& context)
{
    // An empty path returns before COM or Excel is started.
    if (path.empty())
        return 1;
    ImportExcel import(path, context);
    const bool imported = import.Run();
    // `catalogue` is replaced only on success, so after a failure the caller still has its former
    // template.
    if (imported)
        catalogue = CountedRef<AttributeTemplate>(import.GetTemplate());
    else if (const auto text = import.GetErrorText())
        TheUserInterface().ShowBox("Import", *text, nullptr, BoxButtons::Ok, BoxIcon::None);
    import.QuitExcel();
    // A failed Quit does not change the outcome; it has shown its own box.
    return imported ? 0 : 1;
}
