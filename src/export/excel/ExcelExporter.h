// The Excel export: drives "Excel.Application" by member name to write the active result into a
// new workbook or append it to one an earlier export wrote. The workbook layout (sheets, Summary
// block, marker cells, append check) and the data sheets writer are members of the same class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "shared/automation/AutomationWrapper.h"
#include "shared/base/Base.h"
#include "shared/boxes/ProgressWindow.h"

class FATFile;
class Filter;
class TreeNode;
namespace platform::fs {
class ReplacementFile;
}

// At most this many attributes fit before the data columns reach the marker column DD.
inline constexpr int32_t MaxExcelAttributes = 102;

class ExcelExporter : public Base {
public:
    using IDispatch = platform::com::IDispatch;

    // Without a document: the box "No Document is found for export." and Exception "Export Failed".
    // A post-inspection filter with conditions (null: none) keeps the nested rows ungrouped.
    ExcelExporter(const ExportDocument* document, const ExportSettings& settings, const Filter* postFilter);
    ~ExcelExporter() override;
    ExcelExporter(const ExcelExporter&) = delete;
    ExcelExporter& operator=(const ExcelExporter&) = delete;

    bool StartExcel();
    bool EnsureSheetsInNewWorkbook();
    bool Export();
    // Application.Quit; false when the call failed.
    bool QuitExcel();
    void ReportStart();
    void ShowResult();
    // The one box of a run a full disk ended (`error` is its errno); the workbook at the export
    // path is as it was before the run, or absent.
    void ShowFullDiskStop(int error, bool existedBefore);

    void SetProgressWindow(std::unique_ptr<ProgressWindow> window) { progress = std::move(window); }
    void SetSucceeded(bool succeeded) { success = succeeded; }
    void SetOwnerWindow(WindowHandle owner) { ownerWindow = owner; }
    int32_t ColumnCount() const { return columnCount; }
    // The export path: the file setting as it is when it names a folder, else in the Work folder.
    std::string ExportPath() const;
    // The hyperlink type of the file setting; a result of any other than a folder inspection has none.
    int32_t EffectiveHyperlinkType() const;

    // The workbook steps.
    bool CreateWorkbook();
    bool OpenWorkbook();
    bool RenameSheets();
    bool SelectSheet(int sheet);
    bool SetRange(std::string_view address);
    // Every save of a run goes to the replacement file beside the workbook; the user's workbook is
    // replaced once, by the last save, so a run that fails on the way leaves it as it was.
    bool BeginReplacement();
    // Saves when nothing is on disk yet or the workbook has grown fourfold since the last save.
    void SaveCheckpoint();
    bool SaveAndClose();
    bool CommitReplacement();
    bool GroupRows(int32_t firstRow, int32_t lastRow);

    // The workbook layout.
    bool WriteSummarySheet();
    void WriteSummaryMarker(std::string_view address);
    void WriteHyperlinkMarker(std::string_view address);
    void WriteDataMarkers();
    void EmphasizeCell(std::string_view address);
    bool CheckAppendTarget();

    // The data sheets.
    bool DumpData();
    bool WriteHeaderRow(int sheet);
    void WriteFixedHeaders(int sheet, int32_t column);
    void WriteObjectTypeHeader(int sheet, int32_t column);
    void SetTextFormat(int32_t firstRow, int32_t lastRow);
    bool WriteDataSheets();
    bool PutNodeRow(FATFile* attributes, int32_t rowInBatch);
    bool PutCell(std::string_view text, int32_t rowInBatch, int32_t column);
    bool FlushBatch();
    bool AddHyperlinks(int32_t firstRow, int32_t lastRow, bool linksOn);
    bool ClearHyperlinkBase();
    bool ShadeFolderRow(int32_t row, int32_t shadeLevel);
    bool DrawRowBorders(int32_t row, int32_t shadeLevel);
    void StepProgress(bool counting);

    // For the visitors of the data pass.
    void AddBatchRow(FATFile* attributes);
    void FinishBatches();
    TreeNode* Root() const { return root; }
    int32_t CountedNodes() const { return countedNodes; }
    int32_t DataHeaderRow() const { return dataHeaderRow; }

private:
    friend struct ExcelCalls;
    // One automation call; the wrapper's exception leaves unless the caller catches it.
    bool Get(IDispatch* object, const char16_t* name, platform::com::Variant& result,
             std::vector<platform::com::Variant> arguments = {});
    bool Put(IDispatch* object, const char16_t* name, platform::com::Variant value);
    bool Call(IDispatch* object, const char16_t* name, std::vector<platform::com::Variant> arguments = {},
              platform::com::Variant* result = nullptr);
    bool GetObject(IDispatch* object, const char16_t* name, platform::com::ComPtr<IDispatch>& holder,
                   std::vector<platform::com::Variant> arguments = {});
    // The current range's member object (Font, Interior, EntireColumn...).
    bool PutOnRangeMember(const char16_t* member, const char16_t* property, platform::com::Variant value);
    int32_t ReadCellNumber(std::string_view address);
    void NewBatchArray();
    void InternalProblem(std::string_view detail);
    std::string NodeText(FATFile* attributes, int32_t id) const;
    int64_t WorkbookRows() const { return int64_t{dataHeaderRow} + rowsWritten; }

    bool success = false;
    int32_t batchStartRow = 0;
    int32_t rowsWritten = 0;
    platform::com::Variant batchArray;
    bool lastBatch = false;
    int32_t rowsInBatch = 0;
    int32_t batchesFlushed = 0;
    platform::com::ComPtr<IDispatch> application, workbooks, workbook, worksheets, currentRange;
    platform::com::ComPtr<IDispatch> sheets[3];
    platform::com::ComPtr<IDispatch> currentSheet;
    std::unique_ptr<AutomationWrapper> wrapper;
    std::unique_ptr<ProgressWindow> progress;
    TreeNode* root = nullptr;
    const ExportDocument* document = nullptr;
    ExportSettings settings;
    const Filter* postFilter = nullptr;
    int32_t columnCount = 0;
    int32_t countedNodes = 0;
    int32_t summaryStartRow = 0;
    int32_t dataHeaderRow = 0;
    int32_t hyperlinkType = 0;
    bool summarySheet = false, nestedSheet = false, rawSheet = false;
    WindowHandle ownerWindow = nullptr;
    std::string exportPath;
    std::unique_ptr<platform::fs::ReplacementFile> replacement; // while the run saves

    // The pending batch's attribute objects, in row order.
    std::vector<FATFile*> batchBuffer;
    // Pacing of the progress bar.
    int32_t progressInterval = 1;
    // The data sheets' rows the last save held: a save writes the whole workbook, so the next one
    // waits until the workbook has grown (none saved yet: -1).
    int64_t rowsAtLastSave = -1;
    // The last SaveAs succeeded and no call reached Excel since: a save would write the same file.
    bool savedAsIs = false;
};
