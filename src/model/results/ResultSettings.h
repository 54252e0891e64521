// What an inspection result reads of the settings: the id it carries and what its parameters
// record of the run. The defaults are a result made without settings (no id, no timing folder,
// no extension filter chosen).
#pragma once

#include <cstdint>
#include <string>

struct ResultSettings {
    int32_t InspectionId = 0;
    // Where the timing summary lies.
    std::string HomeFolder{};
    int32_t TraversalMode = 2;
    bool AllFilesChecked = false;
    bool AttachmentScan = false;
    bool MailDownload = false;
};
