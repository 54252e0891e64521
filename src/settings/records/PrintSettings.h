// The printer, page and columns of a printed result.
#pragma once

#include "settings/SettingsRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The integers have no initialiser here, so their starting values must come from the
// PrintSetupRows defaults the constructor applies. PrintFieldCount is stored apart from
// PrintFields, so changing the vector does not change the count.
struct PrintSettings {
    PrintSettings();

    PageSetupRecord PageSetup;
    std::optional<std::string> PrinterName;
    std::optional<std::string> DriverName;
    std::optional<std::string> PortName;
    std::optional<FontDescription> PrintFont;
    int32_t PrintFontPoint;
    std::optional<std::array<int32_t, 4>> PageMargins;
    int32_t PageOrientation;
    int32_t PaperCode;
    std::optional<std::array<int32_t, 2>> PaperSize;
    std::vector<PrintField> PrintFields;
    int32_t PrintFieldCount;
};
