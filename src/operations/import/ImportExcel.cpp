#include "operations/import/ImportExcel.h"

#include "model/kinds/FileAttributesFactory.h"
#include "model/values/PropertyType.h"
#include "operations/import/ImportFields.h"
#include "operations/import/ImportedResult.h"
#include "operations/import/LinkedNames.h"
#include "operations/grouping/IndexTagPlacement.h"
#include "model/results/InspectionResult.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/MemberCall.h"
#include "platform/com/SafeArray.h"
#include "platform/office/excel/workbook/CellAddress.h"
#include "platform/text/PercentEncoding.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"
#include "shared/base/Timing.h"

#include <array>
#include <optional>
#include <span>

using namespace platform::com;

namespace {

constexpr const char* Source = "ImportExcel";
constexpr std::string_view ExcelCaption = "Excel";
constexpr int32_t FieldListRow = 17;
constexpr int32_t LastColumn = 16384;
constexpr int32_t LastRow = 1048576;

constexpr std::array<std::string_view, 13> Messages = {
    "\t Invalid Worksheet. \r\n\t The selected worksheet does not \r\n\t contain application specific \r\n\t Export "
    "data.",
    "\t Invalid Worksheet. \r\n\t The selected worksheet contains \r\n\t multiple inspection data",
    "\t Invalid Worksheet. \r\n\t Mandatory fields does not found.",
    "\t Tampered Worksheet. \r\n\t Invalid NULL value.",
    "\t Tampered Worksheet. \r\n\t Probable Reason - Record Deletion",
    "\t Tampered Worksheet. \r\n\t Missing data",
    "\t Tampered Worksheet. \r\n\t Invalid Data Type",
    "\t Wrong Worksheet.\t\r\n\t No imposeable field is found.",
    "\t Tampered Worksheet.\t\r\n\t This field is not supported in impose",
    "\t Invalid Workbook. The selected workbook does not contain group data.",
    "\t Invalid Workbook. The selected workbook does not have File System scan data.",
    "\t Invalid Workbook. The selected workbook contains appended data.",
    "\t Import does not support Custom Attributes.\n\tThe selected Excel File contains Custom Property",
};

void ShowExcelBox(std::string_view text)
{
    TheUserInterface().ShowBox(ExcelCaption, text, nullptr, BoxButtons::Ok, BoxIcon::None);
}

std::string CellName(int32_t row, int32_t column)
{
    return platform::excel::ColumnLetters(static_cast<uint32_t>(column)) + std::to_string(row);
}

std::string TextOf(const ImportedField& field)
{
    if (!field.raw)
        return {};
    const auto* text = std::get_if<std::string>(&field.raw->Get());
    return text ? *text : std::string();
}

} // namespace

std::string_view ImportExcelError::Message(int32_t code)
{
    return code >= 1 && code <= static_cast<int32_t>(Messages.size()) ? Messages[static_cast<size_t>(code - 1)]
                                                                      : std::string_view();
}

// Ends the run with an error code; the detail says where.
struct ImportExcel::Stop {};

ImportExcel::ImportExcel(std::string_view path)
    : path_(path), wrapper_(std::make_unique<AutomationWrapper>(2)),
      catalogue_(new AttributeTemplate(DefaultTemplateName))
{
    wrapper_->SetReportTitle("Excel to Import Automation Exception");
    if (TheAnchor) {
        TheAnchor->InitializeCom();
        comInitialized_ = true;
    }
}

ImportExcel::~ImportExcel()
{
    for (auto& sheet : sheets_)
        sheet.Reset();
    worksheets_.Reset();
    workbook_.Reset();
    workbooks_.Reset();
    application_.Reset();
    progress_.reset();
    if (comInitialized_)
        CoUninitialize();
}

void ImportExcel::Fail(int32_t code, const std::string& detail)
{
    errorCode_ = code;
    detail_ = detail;
    throw Stop{};
}

bool ImportExcel::StartExcel()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID("Excel.Application", &clsid))) {
        ShowExcelBox("Failed to get Excel application.");
        return false;
    }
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
        const std::vector<VARIANT> given(arguments.rbegin(), arguments.rend());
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
    bool ready = workbook_ && getObject(workbook_.Get(), u"Worksheets", worksheets_);
    for (int i = 0; ready && i < 3; ++i)
        ready = getObject(worksheets_.Get(), u"Item", sheets_[static_cast<size_t>(i)], {Variant(int32_t{i + 1})});
    if (!ready) {
        if (reason.empty() && workbook_)
            reason = "The workbook has fewer than three worksheets.";
        ShowExcelBox("Failed to activate a work sheet, may be an invalid Excel sheet"
                     + (reason.empty() ? std::string() : "\n\n" + reason));
    }
    return ready;
}

// A data row of sheet 2 is read whole, with one Range call for its n + 5 cells.
void ImportExcel::ReadDataRow(int32_t row)
{
    const std::string address = CellName(row, 1) + ":" + CellName(row, tailBase_);
    Variant range;
    const Variant text(address);
    const VARIANT given[] = {text};
    Variant values;
    if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &range, sheets_[1].Get(), u"Range", given) != 1
        || range.vt != VT_DISPATCH || !range.pdispVal
        || wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &values, range.pdispVal, u"Value", {}) != 1
        || values.vt != (VT_ARRAY | VT_VARIANT) || !values.parray || SafeArrayGetDim(values.parray) != 2)
        throw Exception("The row " + std::to_string(row) + " cannot be read.", ExceptionSeverity::Fatal, Source,
                        __LINE__);
    int32_t rowLow = 0, columnLow = 0, columnHigh = -1;
    SafeArrayGetLBound(values.parray, 1, &rowLow);
    SafeArrayGetLBound(values.parray, 2, &columnLow);
    SafeArrayGetUBound(values.parray, 2, &columnHigh);
    rowValues_.assign(static_cast<size_t>(tailBase_), Variant());
    for (int32_t c = 0; c < tailBase_ && columnLow + c <= columnHigh; ++c) {
        const int32_t index[2] = {rowLow, columnLow + c};
        VARIANT value;
        VariantInit(&value);
        if (Succeeded(SafeArrayGetElement(values.parray, index, &value)))
            rowValues_[static_cast<size_t>(c)] = Variant::Attach(value);
    }
    cachedRow_ = row;
}

Variant ImportExcel::ReadValue(int sheet, int32_t row, int32_t column)
{
    if (sheet == 2 && row >= 2 && tailBase_ > 5 && column >= 1 && column <= tailBase_) {
        if (cachedRow_ != row)
            ReadDataRow(row);
        return rowValues_[static_cast<size_t>(column - 1)];
    }
    const std::string cell = CellName(row, column);
    Variant address(cell + ":" + cell);
    Variant range;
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

ImportedField ImportExcel::ReadCell(int sheet, int32_t row, int32_t column, uint32_t type)
{
    const Variant value = ReadValue(sheet, row, column);
    ImportedField field = ReadCellField(type, value);
    if (field.reading == ImportedField::Reading::Refused)
        Fail(ImportExcelError::InvalidDataType, "Sheet " + std::to_string(sheet) + ", cell " + CellName(row, column));
    return field;
}

int32_t ImportExcel::ReadMarker(int32_t row, std::string_view columnLetters)
{
    const auto column = platform::excel::ParseColumnLetters(columnLetters);
    const ImportedField field = ReadCell(2, row, static_cast<int32_t>(column.value_or(1)), PropertyType::Long);
    const int32_t value = field.raw ? std::get<int32_t>(field.raw->Get()) : 0;
    return value == 0 ? 1 : value;
}

void ImportExcel::CheckMarkers()
{
    recordCount_ = ReadMarker(1, "DD");
    if (recordCount_ <= 1)
        Fail(ImportExcelError::NoGroupData, "");
    const int32_t kind = ReadMarker(2, "DD");
    inspectionKind_ = kind == 0 || kind == 1 ? 1 : 2;
    if (ReadMarker(4, "DD") != 1)
        Fail(ImportExcelError::AppendedData, "");
}

void ImportExcel::ReadFieldList()
{
    catalogue_->ClearSelected();
    for (int32_t row = FieldListRow; row <= LastRow; ++row) {
        const std::string name = TextOf(ReadCell(1, row, 1, PropertyType::Text));
        if (name.empty())
            break;
        const ImportedField code = ReadCell(1, row, 2, PropertyType::Long);
        const int32_t id = AddImportField(*catalogue_, name, code.raw ? std::get<int32_t>(code.raw->Get()) : 0);
        if (id < 0)
            Fail(ImportExcelError::NotExportData, "Sheet 1, cell A" + std::to_string(row) + ": " + name);
        columns_.push_back(id);
        if (static_cast<int64_t>(columns_.size()) + 5 > LastColumn)
            Fail(ImportExcelError::NotExportData, "The field list passes the last column XFD.");
    }
    if (columns_.empty() || columns_.front() != FILE_NAME)
        Fail(ImportExcelError::NotExportData, "The field list does not start with \"File Name\".");
    tailBase_ = static_cast<int32_t>(columns_.size()) + 5;
}

// The file links on the names of sheet 2: the export makes them from FILE_LOCATION's bytes, which
// the location cell shows cleaned where they are no UTF-8.
void ImportExcel::ReadLinks()
{
    const auto get = [this](IDispatch* object, const char16_t* name, std::span<const VARIANT> arguments = {}) {
        Variant result;
        if (wrapper_->AutoWrapArguments(DISPATCH_PROPERTYGET, &result, object, name, arguments) != 1)
            throw Exception("The links of sheet 2 cannot be read.", ExceptionSeverity::Fatal, Source, __LINE__);
        return result;
    };
    const Variant links = get(sheets_[1].Get(), u"Hyperlinks");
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
        if (row.vt != VT_I4 || column.vt != VT_I4 || column.lVal != 1)
            continue;
        if (auto path = platform::text::FileUriPath(BstrToUtf8(address.bstrVal)))
            linkedPaths_[row.lVal] = std::move(*path);
    }
}

// false when the cell is empty, which for some columns ends the data; a cell of an empty text
// (the export's form of a missing value) is there but stores nothing.
bool ImportExcel::StoreCell(FATFile& attributes, int32_t row, int32_t column, int32_t id, bool allocate)
{
    const AttributeDefinition* definition = catalogue_->FindDefinition(id);
    if (!definition)
        return false;
    const Variant value = ReadValue(2, row, column);
    if (value.vt == VT_EMPTY)
        return false;
    const ImportedField field = ReadCellField(definition->GetValueType(), value);
    if (field.reading == ImportedField::Reading::Refused)
        Fail(ImportExcelError::InvalidDataType, "Sheet 2, cell " + CellName(row, column));
    if (field.raw && (allocate || attributes.Has(id)))
        attributes.SetAttribute(id, field.raw->Pointer(), allocate);
    return true;
}

OwnedPtr<FATFile> ImportExcel::ReadRow(int32_t row)
{
    const int32_t n = tailBase_ - 5;
    if (ReadValue(2, row, 1).vt == VT_EMPTY)
        return {};
    const ImportedField kind = ReadCell(2, row, n + 5, PropertyType::Int);
    OwnedPtr<FATFile> attributes = kind.raw
        ? CreateEmptyFileAttributes(std::get<int32_t>(kind.raw->Get()), catalogue_.Get())
        : OwnedPtr<FATFile>();
    if (!attributes)
        Fail(ImportExcelError::InvalidDataType, "Sheet 2, cell " + CellName(row, n + 5) + ": no attribute kind");
    for (int32_t i = 0; i < n; ++i)
        if (!StoreCell(*attributes, row, i + 1, columns_[static_cast<size_t>(i)], false) && i == 0)
            return {};
    if (!StoreCell(*attributes, row, n + 1, FILE_TYPE, true))
        return {};
    StoreCell(*attributes, row, n + 2, FILE_LOCATION, true);
    if (const auto link = linkedPaths_.find(row); link != linkedPaths_.end()) {
        TakeLinkedLocation(*attributes, link->second);
        TakeNameFromLocation(*attributes);
    }
    if (!StoreCell(*attributes, row, n + 3, INDEX_TAG, true) || !StoreCell(*attributes, row, n + 4, DO_IMPOSE, true))
        return {};
    return attributes;
}

void ImportExcel::ReadRows()
{
    const std::string home = TheAnchor ? TheAnchor->HomeFolder : std::string();
    StartTiming(home + "Export/Timing.txt");
    IndexTagPlacement placement;
    {
        FuncTimer timer("ALL");
        for (int32_t row = 2; row <= LastRow; ++row) {
            OwnedPtr<FATFile> attributes = ReadRow(row);
            if (!attributes)
                break;
            if (progress_)
                progress_->StepIt();
            if (placement.HasRoot())
                placement.PlaceByIndexTag(std::move(attributes), Source);
            else
                placement.PlaceRoot(std::move(attributes));
        }
    }
    StopTiming(home + "Export/TimeStat.txt");
    if (!placement.HasRoot())
        throw Exception("Root Not Found", ExceptionSeverity::Fatal, Source, __LINE__);
    OwnedTree tree = placement.TakeTree();
    if (inspectionKind_ == 1)
        if (const auto refused = FindRefusedLocation(*tree.Get()))
            Fail(ImportExcelError::InvalidDataType, *refused);
    HandOverImportedResult(std::move(tree), inspectionKind_, ResultOrigin::ExcelImport);
}

bool ImportExcel::Run()
{
    progress_ = std::make_unique<ProgressWindow>(TheAnchor ? TheAnchor->OwnerWindow : nullptr,
                                                 "Checking validity of the Excel Sheet");
    if (!StartExcel() || !OpenWorkbook()) {
        progress_.reset();
        return false;
    }
    try {
        CheckMarkers();
        ReadFieldList();
        ReadLinks();
        ReportMessage("");
        ReportMessage("Importing Data from " + path_);
        progress_->SetCaption("Importing data from Excel Sheet");
        progress_->SetRange(0, recordCount_);
        progress_->SetStep(1);
        ReadRows();
    } catch (const Stop&) {
        StopTiming((TheAnchor ? TheAnchor->HomeFolder : std::string()) + "Export/TimeStat.txt");
        progress_.reset();
        return false;
    } catch (const Exception& problem) {
        StopTiming((TheAnchor ? TheAnchor->HomeFolder : std::string()) + "Export/TimeStat.txt");
        failure_ = problem.Message();
        progress_.reset();
        return false;
    }
    progress_.reset();
    const std::string done = "Import Completed Successfully from " + path_;
    ReportMessage("");
    ReportMessage("Import Summary:\n");
    ReportMessage(done);
    TheUserInterface().ShowBox("Import Excel", done, TheAnchor ? TheAnchor->OwnerWindow : nullptr, BoxButtons::Ok,
                               BoxIcon::None);
    return true;
}

bool ImportExcel::QuitExcel()
{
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
    if (errorCode_ != 0)
        return std::string(ImportExcelError::Message(errorCode_)) + " \r\n\t" + detail_;
    return failure_;
}

int RunExcelImport(std::string_view path, CountedRef<AttributeTemplate>& catalogue)
{
    if (path.empty())
        return 1;
    ImportExcel import(path);
    const bool imported = import.Run();
    if (imported)
        catalogue = CountedRef<AttributeTemplate>(import.GetTemplate());
    else if (const auto text = import.GetErrorText())
        TheUserInterface().ShowBox("Import", *text, nullptr, BoxButtons::Ok, BoxIcon::None);
    import.QuitExcel();
    return imported ? 0 : 1;
}
