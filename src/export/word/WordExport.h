// The Word export as the export command frame runs it: one WordExporter for the document, its
// progress on the document's window.
#pragma once

#include "export/frame/ExportCommandFrame.h"

class WordExport : public Exporter {
public:
    ExportOutcome Run(const ExportRun& run) override;
};
