/*
 * Runs a WordExporter and turns its 1 or 0 into an outcome, adding the last failure text when it
 * failed.
 */
#include "export/word/WordExport.h"

#include "export/word/WordExporter.h"

ExportOutcome WordExport::Run(const ExportRun& run)
{
    WordExporter exporter(&run.Document, run.Settings, run.Document.Window);
    const bool done = exporter.Run() == 1;
    ExportOutcome outcome;
    outcome.Succeeded = done;
    outcome.Status = done ? 0 : 1;
    if (!done)
        outcome.LibraryMessage = exporter.Failure();
    return outcome;
}
