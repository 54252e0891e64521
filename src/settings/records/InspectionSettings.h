// How a folder inspection walks and what it reads of each file.
#pragma once

#include "model/results/ChosenExtensionList.h"
#include "settings/SettingsRecords.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct InspectionSettings {
    InspectionSettings();

    int32_t TraversalMode;
    int32_t ExecutionMode;
    bool AllFilesChecked;
    bool FolderSizeIndicator;
    bool IncludeBlankFolders;
    bool ComputeMd5;
    bool ComputeCrc;
    bool ExtractPdf;
    bool SuppressPdfErrors;
    bool ViewExceptionLog;
    bool DebugFlag;
    int32_t InspectionId;
    ChosenExtensionList ChosenExtensions;
    std::vector<KnownExtension> KnownExtensions;
    // The folder the next inspection walks, and how it was chosen.
    std::string CurrentFolder;
    bool InspectRootIsVolume = false;
    bool InspectHomeFolder = true;
    // The volume label of the inspected drive, or none.
    std::optional<std::string> VolumeLabel;

    void SetVolumeLabel(std::optional<std::string_view> label);
    bool IsKnownExtension(std::string_view extension) const;
    // Frees every chosen extension; count and read cursor go to 0.
    void ClearExtensionFilter();
    // Writes the extension filter lines of the parameters file with the prefix.
    void WriteExtensionFilter(std::FILE* stream, std::string_view prefix);
};
