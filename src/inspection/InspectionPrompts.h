// The questions an inspection asks in dialogs of the windowed program. The core only knows
// this interface; the program installs its dialogs, tests a script. Without one nothing is asked.
#pragma once

#include "shared/boxes/UserInterface.h"

struct InspectionSettings;

class InspectionPrompts {
public:
    virtual ~InspectionPrompts() = default;
    // The "Compute File Digest?" question; it switches the digests off when the user declines.
    virtual void AskComputeDigest(WindowHandle owner) = 0;
    // Whether a pre- or post-inspection filter set earlier is applied (the Anchor's
    // PreInspectionMode tells which); false drops it.
    virtual bool AskApplyFilter(WindowHandle owner)
    {
        (void)owner;
        return true;
    }
};

// The installed prompts, or null.
InspectionPrompts* TheInspectionPrompts();

// The digest question of every inspection, asked when MD5 or CRC-32 is on.
void AskDigestWhenOn(const InspectionSettings& settings, WindowHandle owner);

// Installs `prompts` (not owned; null: none) and returns the ones installed before.
InspectionPrompts* SetInspectionPrompts(InspectionPrompts* prompts);
