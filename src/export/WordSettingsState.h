// The Word export's choices for the run of the program that its settings dialog opens from:
// location 0 omit, 1 path from root, 2 full path; show file type 1 yes; the last font and page
// chosen (none at first).
#pragma once

#include <cstdint>
#include <optional>

#include "settings/SettingsRecords.h"

struct WordSettingsState {
    int32_t location = 0;
    uint8_t showFileType = 1;
    std::optional<FontChoice> font;
    std::optional<PageSetupRecord> pageSetup;
};

// The program's one record.
WordSettingsState& TheWordSettingsState();
