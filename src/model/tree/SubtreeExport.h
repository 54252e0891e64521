// What a subtree export is handed: the export data file it writes, the writer of each record and
// the inspection kind of the document the subtree belongs to (an Outlook tree has no mail lines).
#pragma once

#include "model/attributes/InspectionKinds.h"

#include <cstdint>
#include <string_view>

class ExportRecordWriter;

struct SubtreeExport {
    std::string_view DataFilePath;
    ExportRecordWriter& Writer;
    int32_t InspectionKind = InspectionKinds::FileSystem;
};
