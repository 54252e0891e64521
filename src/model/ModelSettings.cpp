#include "model/ModelSettings.h"

#include "model/ExportCells.h"

#include <utility>

namespace {

ModelSettingsSource installedSource = nullptr;

} // namespace

ModelSettingsSource SetModelSettingsSource(ModelSettingsSource source)
{
    return std::exchange(installedSource, source);
}

ModelSettings& TheModelSettings()
{
    // The export records are the cell writers' lines unless a test installs another writer.
    static ModelSettings settings = [] {
        ModelSettings defaults;
        defaults.RecordWriter = &TheExportCellRecordWriter();
        return defaults;
    }();
    if (installedSource != nullptr)
        installedSource(settings);
    return settings;
}
