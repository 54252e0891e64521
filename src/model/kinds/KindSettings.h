// What a kind reads of the settings while it is made: taken once by the work that makes the
// objects (an inspection, an import, a grouping) and handed to each. The defaults are a kind
// made without settings.
#pragma once

#include "model/access/ComStart.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct KindSettings {
    // Stored as INSPECTION_ID by every new object.
    int32_t InspectionId = 0;
    bool ComputeMd5 = false;
    bool ComputeCrc = false;
    // A PDF that cannot be read goes to the exception log only, without a box.
    bool SuppressPdfErrors = true;
    // Where a mail's temporary copies go; empty: the system's temporary folder.
    std::string WorkFolder{};
    // Told the label of an inspected drive root (none when it has none); may be empty.
    std::function<void(std::optional<std::string_view>)> VolumeLabel{};
    // Starts the object services for a PDF's document object; empty: the plain start.
    ComStart StartCom{};
};
