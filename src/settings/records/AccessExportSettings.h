// What a database export writes and where, and whether an export's file is opened after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AccessExportSettings {
    AccessExportSettings();

    std::optional<std::string> AccessFile;
    int32_t AccessRight;
    int32_t AccessHyperlink = 0;
    bool ViewAfterExport;
};
