// What the Inspection Settings dialog last stored in this run of the program. Never written to the
// setup file: every run starts from the same choices.
#pragma once

#include "shared/Base.h"

#include <cstdint>

struct InspectionSettingsChoices : Base {
    int32_t TraversalMode = 2; // 1 this folder only, 2 with all subfolders
    bool IncludeBlankFolders = true;
    bool ComputeMd5 = false;
    bool ComputeCrc = false;
};

extern InspectionSettingsChoices LastInspectionSettings;
