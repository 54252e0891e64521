// What a document export writes and where.
#pragma once

#include "settings/SettingsRecords.h"

#include <cstdint>
#include <optional>
#include <string>

struct WordExportSettings {
    WordExportSettings();

    std::optional<std::string> WordFile;
    int32_t WordAccessRight = 0;
    int32_t WordHyperlink = 0;
    bool ShowWordFileType;
    FontChoice WordFont;
};
