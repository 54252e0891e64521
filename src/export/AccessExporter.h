// The exporter of the Access export: rows and the comma field list for the database component.
#pragma once

#include "export/ExportDocument.h"
#include "model/FATFile.h"
#include "shared/Base.h"

class AccessExporter : public Base {
public:
    explicit AccessExporter(const ExportDocument& document) : document_(document) {}

    // One row of the export data file through the Anchor's export stream (nothing while the data
    // file is not open); the caller has set the object's first-cell flag.
    void WriteRow(FATFile& attributes);
    // Writes "ExportFieldList.txt"; throws Exception when it can't be written whole.
    void WriteFieldList();

private:
    ExportDocument document_;
};
