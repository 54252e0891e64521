// File > Export > Excel: the export frame's options dialog for the document, then the export run
// in Excel and its result box.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportOptionsState.h"

// 1 when the document was refused or the dialog cancelled, 0 after an export run (whatever its
// outcome). The dialog comes from the installed ExportOptionsAsker, starting from `options`.
int RunExcelExport(const ExportDocument& document, ExcelExportOptionsState& options);
