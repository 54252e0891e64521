/*
 * Picks the options dialog for an export kind, runs it and reports whether the user pressed
 * Export; the dialog lives only for that call, so the choices come back through the options
 * record.
 */
#include "export/frame/dialogs/QtExportOptionsAsker.h"

#include "ResourceIds.h"
#include "export/frame/dialogs/CExportOptionsDialog.h"

#include <memory>

namespace {

std::unique_ptr<CExportOptionsDialog> DialogOf(ExportKind kind, const ExportDocument& document,
                                               ExportOptionsState& options, WordExportOptionsState* wordOptions)
{
    // The Excel dialog treats the options as an ExcelExportOptionsState, so kind and record must
    // match.
    switch (kind) {
    case ExportKind::Excel: return std::make_unique<CExcelExportDialog>(document, options);
    case ExportKind::Access: return std::make_unique<CAccessExportDialog>(document, options);
    case ExportKind::Word: return std::make_unique<CWordExportDialog>(document, options, nullptr, wordOptions);
    // Xml leaves the switch, so every path returns a dialog.
    case ExportKind::Xml: break;
    }
    return std::make_unique<CXmlExportDialog>(document, options);
}

} // namespace

bool QtExportOptionsAsker::AskExportOptions(ExportKind kind, const ExportDocument& document,
                                            ExportOptionsState& options)
{
    return DialogOf(kind, document, options, wordOptions_)->DoModal() == IDOK;
}
