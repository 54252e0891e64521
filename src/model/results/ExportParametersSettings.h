// What the export parameters file takes of the settings of the latest inspections: where the
// file goes, the folder and mode of the last folder and mail inspections, and the extension
// filter. The export hands them from its settings records.
#pragma once

#include "model/results/ChosenExtensionList.h"

#include <cstdint>
#include <optional>
#include <string>

struct ExportParametersSettings {
    const std::string& HomeFolder;
    const std::string& CurrentFolder;
    int32_t TraversalMode = 2;
    bool AllFilesChecked = true;
    const std::optional<std::string>& OutlookFolderPath;
    int32_t OutlookTraversalMode = 2;
    const ChosenExtensionList& ChosenExtensions;
};
