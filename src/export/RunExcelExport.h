// File > Export > Excel: the options dialog, then the export run in Excel and its result box.
#pragma once

#include <functional>

#include "export/ExcelExporter.h"

// The export options dialog of the export frame, shown for the document: true when the user
// chose Export (it has stored the options in the Anchor), false on Cancel.
using ExcelOptionsDialog = std::function<bool(const ExcelExportDocument&)>;
void SetExcelOptionsDialog(ExcelOptionsDialog dialog);

// 1 when refused or cancelled, 0 after an export run. A null document is a programming error.
int RunExcelExport(const ExcelExportDocument* document);
