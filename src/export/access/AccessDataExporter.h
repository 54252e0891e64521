// File > Export > Access's exporter as the export command frame runs it.
#pragma once

#include "export/frame/ExportCommandFrame.h"

class AccessDataExporter : public Exporter {
public:
    ExportOutcome Run(const ExportRun& run) override;
};
