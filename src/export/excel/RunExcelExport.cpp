#include "export/excel/RunExcelExport.h"

#include "export/excel/ExcelExportTexts.h"
#include "export/excel/ExcelExporter.h"
#include "export/frame/ExportCommandFrame.h"
#include "model/results/InspectionResult.h"
#include "platform/fs/FullDisk.h"
#include "settings/VolumeLabelTag.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"

namespace {

// The run from starting Excel to quitting it; true when the workbook was written and Excel quit.
bool RunInExcel(ExcelExporter& exporter, bool& excelStarted)
{
    if (!exporter.StartExcel())
        return false;
    excelStarted = true;
    if (!exporter.EnsureSheetsInNewWorkbook()) {
        excelStarted = false; // the export never began: Excel is only released
        return false;
    }
    const bool exported = exporter.Export();
    excelStarted = false;
    if (!exporter.QuitExcel()) {
        MemoBox(excel_texts::FailureCaption,
                excel_texts::FailureText(excel_texts::ExcelDoesNotStop, "Failed to stop Excel application."));
        return false;
    }
    return exported;
}

} // namespace

int RunExcelExport(const ExportDocument& document, ExcelExportOptionsState& options, const ExportSettings& settings,
                   const Filter* postFilter)
{
    // An imported result has no files behind it to export.
    if (document.IsImport()) {
        MemoBox("Export to Excel", ImportRefusalText("Excel"));
        return 1;
    }
    // The options of the run, or the end of it when the user cancels.
    ExportOptionsAsker* asker = TheExportOptionsAsker();
    if (!asker || !asker->AskExportOptions(ExportKind::Excel, document, options))
        return 1;
    // The exporter, refused when the chosen attributes overflow the sheet; the run starts.
    ExcelExporter exporter(&document, settings, postFilter);
    exporter.SetOwnerWindow(document.Window);
    if (exporter.ColumnCount() - 5 > MaxExcelAttributes) {
        MemoBox(excel_texts::FailureCaption, excel_texts::TooManyAttributes);
        return 1;
    }
    const VolumeLabelTagForRun tag(document.Root(), settings.Inspection.VolumeLabel);
    exporter.ReportStart();
    // The export in Excel; a failed call ends the run as a failed one and quits Excel.
    bool succeeded = false;
    bool excelStarted = false;
    const bool existedBefore = PathExists(exporter.ExportPath());
    const platform::fs::FullDiskWatch fullDisk;
    try {
        if (document.Window)
            exporter.SetProgressWindow(std::make_unique<ProgressWindow>(document.Window, "Exporting Data To Excel"));
        succeeded = RunInExcel(exporter, excelStarted);
    } catch (const Exception&) {
        // A failed call that left the run ends it as a failed one.
        if (excelStarted) {
            try {
                exporter.QuitExcel();
            } catch (const Exception&) {
            }
        }
        succeeded = false;
    }
    if (const int error = fullDisk.Error(); error != 0) {
        exporter.ShowFullDiskStop(error, existedBefore);
        return 0;
    }
    exporter.SetSucceeded(succeeded);
    exporter.ShowResult();
    // The workbook opens when the user asked to see it.
    if (succeeded && settings.AccessExport.ViewAfterExport)
        OpenWithShell(exporter.ExportPath());
    return 0;
}
