#include "inspection/InspectionPrompts.h"

#include "settings/Anchor.h"

namespace {

InspectionPrompts*& Installed()
{
    static InspectionPrompts* prompts = nullptr;
    return prompts;
}

} // namespace

InspectionPrompts* TheInspectionPrompts()
{
    return Installed();
}

InspectionPrompts* SetInspectionPrompts(InspectionPrompts* prompts)
{
    InspectionPrompts* previous = Installed();
    Installed() = prompts;
    return previous;
}

void AskDigestWhenOn(WindowHandle owner)
{
    if (!TheAnchor->Inspection.ComputeMd5 && !TheAnchor->Inspection.ComputeCrc)
        return;
    if (InspectionPrompts* prompts = TheInspectionPrompts())
        prompts->AskComputeDigest(owner);
}
