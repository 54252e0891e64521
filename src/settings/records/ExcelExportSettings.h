// What a workbook export writes and where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct ExcelExportSettings {
    ExcelExportSettings();

    std::optional<std::string> ExcelFile;
    int32_t ExcelHyperlink = 0;
    bool ShowParameterSheet;
    bool ShowNestedSheet;
    bool ShowRawSheet;
};
