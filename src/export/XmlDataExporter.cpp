/*
 * Runs the XML exporter for one export run and packs its answer into an outcome.
 */
#include "export/XmlDataExporter.h"

#include "export/ExportHelpAddress.h"
#include "export/XmlExporter.h"

ExportOutcome XmlDataExporter::Run(const ExportRun& run)
{
    XmlExporter exporter(run.Document);
    ExportOutcome outcome;
    outcome.Succeeded = exporter.Run(run.Document.Window, ReportProblemLine());
    // An exporter without a library result gives the not-reached status.
    outcome.Status = exporter.LibraryResult().value_or(ExportStatusNotReached);
    return outcome;
}
