// File > Export > XML's exporter as the export command frame runs it.
#pragma once

#include "export/frame/ExportCommandFrame.h"

class XmlDataExporter : public Exporter {
public:
    ExportOutcome Run(const ExportRun& run) override;
};
