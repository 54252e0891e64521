#include "export/access/AccessDataExporter.h"

#include "export/access/AccessExporter.h"
#include "export/frame/ExportHelpAddress.h"

ExportOutcome AccessDataExporter::Run(const ExportRun& run)
{
    AccessExporter exporter(run.Document, run.Settings);
    const int32_t status = exporter.Run(run.Document.Window, ReportProblemLine());
    ExportOutcome outcome;
    outcome.Succeeded = status == 0;
    // A class that could not be bound never reached the library.
    outcome.Status = status < 0 ? ExportStatusNotReached : status;
    outcome.LibraryMessage = exporter.LibraryMessage();
    return outcome;
}
