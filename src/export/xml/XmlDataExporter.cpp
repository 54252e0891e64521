#include "export/xml/XmlDataExporter.h"

#include "export/frame/ExportHelpAddress.h"
#include "export/xml/XmlExporter.h"

ExportOutcome XmlDataExporter::Run(const ExportRun& run)
{
    XmlExporter exporter(run.Document, run.Settings);
    ExportOutcome outcome;
    outcome.Succeeded = exporter.Run(run.Document.Window, ReportProblemLine());
    outcome.Status = exporter.LibraryResult().value_or(ExportStatusNotReached);
    // Above the append refusal (1), which the summary names, every failed status of the library
    // came with its own box.
    outcome.FailureShown = !outcome.Succeeded && outcome.Status > 1;
    return outcome;
}
