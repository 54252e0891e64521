// What only the older front end keeps: whether its window's creation found "TaskMutex" free, a
// run started from it, the two results it can switch between and the save-filter question.
#pragma once

#include "model/results/InspectionResult.h"
#include "shared/base/OwnedPtr.h"

struct FrontEndState {
    bool PreviewTaskHeld = false;
    bool PreviewBusy = false;
    bool ShowSecondRoot = false;
    bool SaveFilterOnClose = false;
    OwnedPtr<InspectionResult> FirstHeldRoot;
    OwnedPtr<InspectionResult> SecondHeldRoot;

    // The second result while it is switched to, else the first; either may be null.
    InspectionResult* CurrentRoot() const { return ShowSecondRoot ? SecondHeldRoot.Get() : FirstHeldRoot.Get(); }
};

FrontEndState& TheFrontEndState();
