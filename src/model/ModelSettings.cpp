#include "model/ModelSettings.h"

#include "model/ExportCells.h"

ModelSettings& TheModelSettings()
{
    // The export records are the cell writers' lines unless a test installs another writer.
    static ModelSettings settings = [] {
        ModelSettings defaults;
        defaults.RecordWriter = &TheExportCellRecordWriter();
        return defaults;
    }();
    return settings;
}
