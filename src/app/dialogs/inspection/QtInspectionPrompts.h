// The inspection's questions as the program's dialogs.
#pragma once

#include "inspection/InspectionPrompts.h"

class QtInspectionPrompts : public InspectionPrompts {
public:
    void AskComputeDigest(WindowHandle owner) override;
    bool AskApplyFilter(WindowHandle owner) override;
};
