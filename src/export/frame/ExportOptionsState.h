// The choices of each export's options dialog, remembered for the run of the program (never
// saved): the application object holds one record per export, the dialog starts from it and its
// Export button writes the choices back.
#pragma once

#include "settings/SettingsRecords.h"

#include <cstdint>
#include <optional>
#include <string>

#include "settings/SettingsRecords.h"

// The kind of hyperlinks an export makes.
namespace HyperlinkType {
inline constexpr int32_t None = 0;
inline constexpr int32_t Relative = 1;
inline constexpr int32_t Absolute = 2;
} // namespace HyperlinkType

struct ExportOptionsState {
    // Polymorphic, so the XML options dialog can find the XML record's view settings in the record
    // the frame hands it.
    virtual ~ExportOptionsState() = default;
    bool Append = false;
    int32_t Hyperlink = HyperlinkType::None;
    std::string FilePath;
    bool View = true;
};

// The Excel record also keeps the sheet switches of its settings dialog.
struct ExcelExportOptionsState : ExportOptionsState {
    bool SummarySheet = true;
    bool NestedSheet = true;
    bool RawSheet = false;
};

// The Word record also keeps the location choice, the show-file-type switch and the last font
// and page its settings dialog chose (none at first).
struct WordExportOptionsState : ExportOptionsState {
    int32_t Location = 0;
    bool ShowFileType = true;
    std::optional<FontChoice> Font;
    std::optional<PageSetupRecord> PageSetup;
};

// The XML record also keeps the view settings of its settings dialog, with the colour and font
// records its buttons chose (none before the first choice).
struct XmlExportOptionsState : ExportOptionsState {
    bool TableView = true;
    bool ShowFiles = false;
    int32_t Location = 0;
    bool ShowFileType = true;
    std::optional<ColourChoice> BodyColour;
    std::optional<ColourChoice> HeaderColour;
    std::optional<FontChoice> Font;
};

// The records as the application object builds them at start.
struct ExportOptionsStates {
    ExcelExportOptionsState Excel;
    ExportOptionsState Access;
    WordExportOptionsState Word;
    XmlExportOptionsState Xml;
};
