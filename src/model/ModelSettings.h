// What the attribute model reads of the application's settings. While the Anchor exists it is
// their source; until then (and in tests without one) the defaults below hold.
#pragma once

#include <cstdint>
#include <string>

class ExportRecordWriter;

struct ModelSettings {
    // Stored as INSPECTION_ID by every new attribute object.
    int32_t CurrentInspectionId = 0;
    // 1 file system, 2 Outlook, 3 Excel import, 4 XML import.
    int32_t InspectionKind = 1;
    // "Don't Change Modify Date Time For Files" of the impose settings.
    bool KeepModifyTime = true;
    // The export data file that a subtree export writes.
    std::string ExportDataFilePath;
    // Writes one export record per node; none means no records are written.
    ExportRecordWriter* RecordWriter = nullptr;
};

// Brings the settings up to date from their owner each time they are read.
using ModelSettingsSource = void (*)(ModelSettings&);

// The settings as the source last gave them (or as set directly while no source is installed).
ModelSettings& TheModelSettings();
// Installs the source (null: none) and gives back the one it replaces.
ModelSettingsSource SetModelSettingsSource(ModelSettingsSource source);
