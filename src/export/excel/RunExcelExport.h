// File > Export > Excel: the export frame's options dialog for the document, then the export run
// in Excel and its result box.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportOptionsState.h"
#include "export/frame/ExportSettings.h"

class Filter;

// 1 when the document was refused or the dialog cancelled, 0 after an export run (whatever its
// outcome). The dialog comes from the installed ExportOptionsAsker, starting from `options`; the
// settings are read after it has stored its choices. A post-inspection filter with conditions
// (null: none) keeps the nested rows ungrouped.
int RunExcelExport(const ExportDocument& document, ExcelExportOptionsState& options, const ExportSettings& settings,
                   const Filter* postFilter);
