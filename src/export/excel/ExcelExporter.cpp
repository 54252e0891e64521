/*
 * Writes an inspection into a workbook by driving Excel through automation calls made by name.
 * StartExcel has to succeed before Export, since every other object is reached from the
 * application. Export saves to a replacement's temporary path, and only the closing commit touches
 * the target file. Get, Put and Call carry the traffic and clear savedAsIs, which tells the save
 * methods that the last save may be out of date. SelectSheet and SetRange set the current sheet
 * and range that later calls work on, so they have to come first.
 */
#include "export/excel/ExcelExporter.h"
#include "model/attributes/InspectionKinds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "export/excel/ExcelExportTexts.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/results/InspectionResult.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "platform/com/ClassRegistry.h"
#include "platform/fs/Entries.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/ReplacementFile.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/UserInterface.h"

using namespace platform::com;

namespace {

constexpr char Separator = '/';
// After a save at 1000 rows the next checkpoint waits for 4000, then 16000; together that is 21000
// rows written, about a third above the last save. A save made at 0 rows holds nothing back, as no
// count is below 0.
constexpr int64_t CheckpointGrowth = 4;

// Reads the digits at the front and stops at the first other character: "11.0" gives 11, while ""
// and "x9" give 0.
int32_t LeadingInteger(std::string_view text)
{
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stopping above 1000 keeps a long run of digits from overflowing: "99999" ends at 9999.
        if (value > 1000)
            break;
    }
    return value;
}

} // namespace

ExcelExporter::ExcelExporter(const ExportDocument* exported, const ExportSettings& exportSettings,
                             const Filter* postInspectionFilter)
    : settings(exportSettings), postFilter(postInspectionFilter)
{
    if (!exported) {
        MemoBox("Export to Excel", "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, "ExportExcel", __LINE__);
    }
    // The document is kept by pointer, as is the filter, so both have to outlive the exporter.
    document = exported;
    root = document->Result ? document->Result->GetRoot() : nullptr;
    wrapper = std::make_unique<AutomationWrapper>(2);
    wrapper->SetReportTitle("Excel to Export Automation Exception");
    // Makes a failed automation call raise Exception, which is why SetRange and the save methods
    // catch it.
    wrapper->SetThrowOnError();
    int32_t selected = 0;
    // Counts with the template's own cursor and leaves it at the end, so the next walk has to
    // reset it first.
    if (document->Template)
        for (SelectedAttributeCursor& cursor = document->Template->ResetCursor(); cursor.GetDefinition();
             cursor.Advance())
            ++selected;
    // Five columns come on top of the attributes: 10 selected give 15.
    columnCount = selected + 5;
    summarySheet = settings.ExcelExport.ShowParameterSheet;
    nestedSheet = settings.ExcelExport.ShowNestedSheet;
    rawSheet = settings.ExcelExport.ShowRawSheet;
    exportPath = ExportPath();
}

ExcelExporter::~ExcelExporter()
{
    // Objects are released from the range up to the application, each before the one it was
    // reached from. An Exception on the way is swallowed, because one leaving a destructor would
    // end the program.
    try {
        currentRange.Reset();
        for (auto& sheet : sheets)
            sheet.Reset();
        currentSheet.Reset();
        worksheets.Reset();
        workbook.Reset();
        workbooks.Reset();
        application.Reset();
        wrapper->ClearThrowOnError();
        wrapper->FreeReportTitle();
        progress.reset();
    } catch (const Exception&) {
    }
}

std::string ExcelExporter::ExportPath() const
{
    // A name with a separator is used as it stands. Any other is appended to the work folder with
    // nothing in between, so the folder has to end with a separator: "/w/" and "a.xls" give
    // "/w/a.xls".
    const std::string file = settings.ExcelExport.ExcelFile.value_or("");
    if (file.find(Separator) != std::string::npos)
        return file;
    return settings.Folders.WorkFolder + file;
}

int32_t ExcelExporter::EffectiveHyperlinkType() const
{
    // Any kind other than a file system inspection gets 0, whatever the setting says.
    return document->InspectionKind == InspectionKinds::FileSystem ? settings.ExcelExport.ExcelHyperlink : 0;
}

void ExcelExporter::InternalProblem(std::string_view detail)
{
    MemoBox(excel_texts::FailureCaption, excel_texts::FailureText(excel_texts::InternalProblem, detail));
}

bool ExcelExporter::Get(IDispatch* object, const char16_t* name, Variant& result, std::vector<Variant> arguments)
{
    // Even a read counts as a possible change, so the next save is not skipped on the strength of
    // the last one.
    savedAsIs = false;
    // Callers list arguments in their natural order, but IDispatch takes them last first.
    std::reverse(arguments.begin(), arguments.end());
    VARIANT out;
    VariantInit(&out);
    const std::vector<VARIANT> given(arguments.begin(), arguments.end());
    const int made = wrapper->AutoWrapArguments(DISPATCH_PROPERTYGET, &out, object, name, given);
    // The result takes over what the call returned and releases it.
    result = Variant::Attach(out);
    return made == 1;
}

bool ExcelExporter::Put(IDispatch* object, const char16_t* name, Variant value)
{
    savedAsIs = false;
    const VARIANT given[] = {value};
    return wrapper->AutoWrapArguments(DISPATCH_PROPERTYPUT, nullptr, object, name, given) == 1;
}

bool ExcelExporter::Call(IDispatch* object, const char16_t* name, std::vector<Variant> arguments, Variant* result)
{
    savedAsIs = false;
    std::reverse(arguments.begin(), arguments.end());
    const std::vector<VARIANT> given(arguments.begin(), arguments.end());
    VARIANT out;
    VariantInit(&out);
    const int made = wrapper->AutoWrapArguments(DISPATCH_METHOD, &out, object, name, given);
    // Taken over even when the caller wants no result, so that a returned value is released here
    // and not leaked.
    Variant taken = Variant::Attach(out);
    if (result)
        *result = std::move(taken);
    return made == 1;
}

bool ExcelExporter::GetObject(IDispatch* object, const char16_t* name, ComPtr<IDispatch>& holder,
                              std::vector<Variant> arguments)
{
    Variant result;
    // A property that can't be read, is no object or is a null object gives false and leaves the
    // holder as it was.
    if (!Get(object, name, result, std::move(arguments)) || result.vt != VT_DISPATCH || !result.pdispVal)
        return false;
    holder = ComPtr<IDispatch>(result.pdispVal);
    return true;
}

// Works on an object belonging to the current range, so SetRange has to have been called for the
// wanted cells.
bool ExcelExporter::PutOnRangeMember(const char16_t* member, const char16_t* property, Variant value)
{
    ComPtr<IDispatch> object;
    return GetObject(currentRange.Get(), member, object) && Put(object.Get(), property, std::move(value));
}

bool ExcelExporter::StartExcel()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID("Excel.Application", &clsid))) {
        MemoBox(excel_texts::FailureCaption,
                excel_texts::FailureText(excel_texts::ExcelNotFound, " Failed to get Excel application."));
        return false;
    }
    // A local server runs in a process of its own, so Excel stays up until QuitExcel or its own
    // end.
    if (Failed(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, application.PutVoid()))) {
        MemoBox(excel_texts::FailureCaption,
                excel_texts::FailureText(excel_texts::ExcelDoesNotStart, "Failed to start Excel application. "));
        return false;
    }
    // With alerts off Excel doesn't stop to ask, for instance when a checkpoint saves over the
    // previous one at the same temporary path.
    Put(application.Get(), u"DisplayAlerts", Variant(false));
    return true;
}

bool ExcelExporter::EnsureSheetsInNewWorkbook()
{
    Variant count;
    if (!Get(application.Get(), u"SheetsInNewWorkbook", count)) {
        InternalProblem("Failed to get Workbooks collection");
        return false;
    }
    Variant number;
    VariantChangeType(&number, &count, 0, VT_R8);
    // Sheets are addressed by the positions 1 to 3, so a new workbook needs three of them: a
    // setting of 1 is raised to 3, one of 5 stays. This has to happen before the workbook is
    // added.
    if (number.vt == VT_R8 && number.dblVal < 3 && !Put(application.Get(), u"SheetsInNewWorkbook", Variant(3.0))) {
        InternalProblem("Failed to get Workbooks collection");
        return false;
    }
    return true;
}

bool ExcelExporter::QuitExcel()
{
    return Call(application.Get(), u"Quit");
}

bool ExcelExporter::Export()
{
    // No file named, or one that is read-only or in use: nothing is written.
    if (settings.ExcelExport.ExcelFile.value_or("").empty())
        return false;
    // Also picks the mode further down: an append whose file doesn't exist creates a new workbook.
    const bool exists = PathExists(exportPath);
    if (exists && (platform::fs::IsOwnerReadOnly(exportPath) || IsFileInUse(exportPath)))
        return false;
    if (!BeginReplacement())
        return false;
    // A new workbook with its sheets named, or (append) the existing one checked and its rows found.
    if (!exists || settings.AccessExport.AccessRight == 0) {
        if (!CreateWorkbook())
            return false;
        SaveCheckpoint();
        if (!RenameSheets())
            return false;
        SaveCheckpoint();
        dataHeaderRow = 1;
        summaryStartRow = 1;
        hyperlinkType = EffectiveHyperlinkType();
    } else {
        // An append turns on all three sheets, whatever the settings chose, before the workbook is
        // opened.
        summarySheet = nestedSheet = rawSheet = true;
        if (!OpenWorkbook())
            return false;
        if (!CheckAppendTarget()) {
            MemoBox(excel_texts::FailureCaption, excel_texts::NotValidWorkbook);
            return false;
        }
        // Z1 holds the row where the summary continues. An empty or unreadable cell reads as 0 and
        // is lifted to 1, the first row Excel knows.
        if (summarySheet && SelectSheet(1))
            summaryStartRow = std::max(1, ReadCellNumber("Z1:Z1"));
        if (rawSheet && SelectSheet(3))
            dataHeaderRow = std::max(1, ReadCellNumber("DD1:DD1"));
    }
    // The summary, the nested view and the raw data, saved after each, then the workbook closed.
    if (summarySheet && SelectSheet(1))
        WriteSummarySheet();
    SaveCheckpoint();
    DumpData();
    SaveCheckpoint();
    return SaveAndClose();
}

bool ExcelExporter::CreateWorkbook()
{
    if (!GetObject(application.Get(), u"Workbooks", workbooks)) {
        InternalProblem("Failed to get Workbooks collection");
        return false;
    }
    GetObject(workbooks.Get(), u"Add", workbook);
    if (!GetObject(workbook.Get(), u"Worksheets", worksheets)) {
        InternalProblem("Failed to get Worksheets collection.");
        return false;
    }
    const bool switches[3] = {summarySheet, nestedSheet, rawSheet};
    // Excel counts sheets from 1 and the array from 0. A sheet that is switched off keeps an empty
    // slot, so callers check its switch before selecting it.
    for (int16_t n = 1; n <= 3; ++n) {
        if (!switches[n - 1])
            continue;
        if (!GetObject(worksheets.Get(), u"Item", sheets[n - 1], {Variant(n)})) {
            InternalProblem("Failed to activate a work sheet");
            return false;
        }
        SaveCheckpoint();
    }
    return true;
}

bool ExcelExporter::RenameSheets()
{
    struct Naming {
        bool on;
        const char* name;
        const char* detail;
    };
    const Naming namings[3] = {{summarySheet, "Quiddex Summary", "Failed to rename parameter data work sheet."},
                               {nestedSheet, "Quiddex Nested View", "Failed to rename nested data work sheet."},
                               {rawSheet, "Quiddex Raw Data", "Failed to rename raw data work sheet"}};
    for (int n = 1; n <= 3; ++n) {
        const Naming& naming = namings[n - 1];
        if (!naming.on)
            continue;
        // The name goes to currentSheet, so the sheet has to be selected first; the last one
        // renamed stays current.
        if (!SelectSheet(n) || !Put(currentSheet.Get(), u"Name", Variant(naming.name))) {
            InternalProblem(naming.detail);
            return false;
        }
    }
    return true;
}

bool ExcelExporter::OpenWorkbook()
{
    GetObject(application.Get(), u"Workbooks", workbooks);
    Variant opened;
    if (!Call(workbooks.Get(), u"Open", {Variant(exportPath)}, &opened))
        return false;
    if (opened.vt == VT_DISPATCH)
        workbook = ComPtr<IDispatch>(opened.pdispVal);
    // Asked of the application, this gives the sheets of the active workbook, which is the one
    // just opened.
    GetObject(application.Get(), u"Worksheets", worksheets);
    for (int16_t n = 1; n <= 3; ++n) {
        if (!GetObject(worksheets.Get(), u"Item", sheets[n - 1], {Variant(n)})) {
            InternalProblem("Failed to activate a work sheet.");
            return false;
        }
    }
    return true;
}

bool ExcelExporter::SelectSheet(int sheet)
{
    if (sheet < 1 || sheet > 3) {
        InternalProblem("Failed to activate a work sheet");
        return false;
    }
    // Only the exporter's own target changes. Excel is not called, so savedAsIs keeps its value.
    currentSheet = sheets[sheet - 1];
    return true;
}

bool ExcelExporter::SetRange(std::string_view address)
{
    // The old range is dropped first, so a failed lookup leaves no range instead of the previous
    // cells. The result is true either way.
    currentRange.Reset();
    try {
        GetObject(currentSheet.Get(), u"Range", currentRange, {Variant(address)});
    } catch (const Exception&) {
    }
    return true;
}

int32_t ExcelExporter::ReadCellNumber(std::string_view address)
{
    SetRange(address);
    Variant value;
    Get(currentRange.Get(), u"Value", value);
    Variant number;
    // Text that is no number, as well as infinity and NaN, reads as 0.
    if (Failed(VariantChangeType(&number, &value, 0, VT_R8)) || number.vt != VT_R8 || !std::isfinite(number.dblVal))
        return 0;
    // Converting a double outside the range of int32_t is undefined, hence the clamp: 3000000000
    // gives 2147483647. Fractions are cut off, so 4.9 gives 4.
    return static_cast<int32_t>(std::clamp(number.dblVal, -2147483648.0, 2147483647.0));
}

bool ExcelExporter::BeginReplacement()
{
    try {
        replacement = std::make_unique<platform::fs::ReplacementFile>(exportPath);
        return true;
    } catch (const std::system_error& error) {
        // A full disk is named once by the run; anything else is this run's failure.
        if (platform::fs::CurrentFullDiskError() == 0)
            InternalProblem(error.what());
        return false;
    }
}

void ExcelExporter::SaveCheckpoint()
{
    // Every save writes the whole workbook, and a large one takes seconds: saving again only once
    // its rows have grown fourfold keeps the checkpoints of a run within a third more than the
    // last of them, while the first ones still find a full disk early. The user's workbook is
    // replaced by the closing save alone.
    if (savedAsIs || (rowsAtLastSave >= 0 && WorkbookRows() < CheckpointGrowth * rowsAtLastSave))
        return;
    try {
        const bool saved = Call(workbook.Get(), u"SaveAs", {Variant(replacement->TempPath())});
        if (!saved)
            InternalProblem("Failed to save exported file");
        // Marks the workbook as having no pending changes.
        Put(workbook.Get(), u"Saved", Variant(int32_t{1}));
        // Has to follow the put above, because Put and Call both clear the flag.
        savedAsIs = saved;
        // A failed save leaves the old row count, so it doesn't push the next checkpoint further
        // away.
        if (saved)
            rowsAtLastSave = WorkbookRows();
    } catch (const Exception&) {
        // No later save fits either: the run ends here.
        if (platform::fs::CurrentFullDiskError() != 0)
            throw;
    }
}

bool ExcelExporter::SaveAndClose()
{
    bool saved = true;
    try {
        // When nothing has been sent to Excel since the last checkpoint, the temporary file is
        // already current and the save is skipped.
        if (!savedAsIs && !Call(workbook.Get(), u"SaveAs", {Variant(replacement->TempPath())})) {
            InternalProblem("Failed to save exported file");
            saved = false;
        }
        Put(workbook.Get(), u"Saved", Variant(int32_t{1}));
        Call(workbook.Get(), u"Close");
        Call(workbooks.Get(), u"Close");
    } catch (const Exception&) {
        // A failed SaveAs raised after its own box; the user's workbook is as it was.
        saved = false;
    }
    // The commit comes after the workbook is closed, and a failed save never gets that far.
    return saved && CommitReplacement();
}

// The last save was read back by the workbook writer before it took the replacement's place.
bool ExcelExporter::CommitReplacement()
{
    try {
        replacement->Commit();
        replacement.reset();
        return true;
    } catch (const std::system_error& error) {
        if (platform::fs::CurrentFullDiskError() == 0)
            InternalProblem(error.what());
        return false;
    }
}

bool ExcelExporter::GroupRows(int32_t firstRow, int32_t lastRow)
{
    // A filter with a first condition on level 0 or 1 leaves the rows ungrouped, which still
    // counts as success.
    if (const Filter* filter = postFilter)
        for (int level = 0; level <= 1; ++level)
            if (const ConditionList* conditions = filter->GetLevel(level); conditions && conditions->GetCondition(0))
                return true;
    Variant version;
    Get(application.Get(), u"Version", version);
    const int32_t major = version.vt == VT_BSTR ? LeadingInteger(BstrToUtf8(version.bstrVal)) : 0;
    // Versions 7 and 8 pass without grouping and 9 to 11 are grouped. Everything else, such as 12
    // or the 0 of an unreadable version, gets the version box and false.
    if (major == 7 || major == 8)
        return true;
    if (major >= 9 && major <= 11) {
        // Rows 5 to 9 become the address "A5:A9"; one column is enough to reach the rows.
        SetRange("A" + std::to_string(firstRow) + ":A" + std::to_string(lastRow));
        ComPtr<IDispatch> rows;
        if (GetObject(currentRange.Get(), u"Rows", rows))
            Call(rows.Get(), u"Group");
        return true;
    }
    MemoBox(excel_texts::FailureCaption, excel_texts::VersionText());
    return false;
}

void ExcelExporter::ReportStart()
{
    ReportMessage("");
    ReportMessage("Export to Excel:\n");
    // Reports the link type in effect, so an Outlook inspection shows "None" even if the settings
    // name a type.
    const int32_t link = EffectiveHyperlinkType();
    ReportMessage("Export File: " + settings.ExcelExport.ExcelFile.value_or("") + "\n" + "Type: "
                  + (document->InspectionKind == InspectionKinds::FileSystem ? "Folder" : "Outlook") + " Inspection\n"
                  + "Mode: " + (settings.AccessExport.AccessRight == 1 ? "Append" : "Overwrite") + "\n" + "Hyperlink: "
                  + (link == 1       ? "Relative"
                         : link == 2 ? "Absolute"
                                     : "None"));
}

void ExcelExporter::ShowFullDiskStop(int error, bool existedBefore)
{
    replacement.reset(); // the room its saves took is the user's again
    // existedBefore has to describe the target as it was before the run. Both endings rely on the
    // target being replaced only by the commit.
    const std::string text = "Export to Excel stopped: " + platform::fs::FullDiskCause(error) + " at \"" + exportPath
        + "\".\n"
        + (existedBefore ? "The workbook there is as it was before the export." : "No workbook was left there.");
    ReportMessage("");
    ReportMessage(text);
    // Closed before the box opens, so that no progress window stays up while the user reads the
    // message.
    progress.reset();
    ShowMessageBox(excel_texts::ResultCaption, text, ownerWindow);
}

void ExcelExporter::ShowResult()
{
    // After a commit this is already empty; after a failed run it gives up the uncommitted
    // replacement.
    replacement.reset();
    const std::string text =
        success ? excel_texts::SuccessText(settings.ExcelExport.ExcelFile.value_or("")) : excel_texts::FailedRunText();
    ReportMessage("");
    ReportMessage("Export Summary:\n");
    ReportMessage(text);
    progress.reset();
    ShowMessageBox(excel_texts::ResultCaption, text, ownerWindow);
}
