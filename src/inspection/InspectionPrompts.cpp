/*
 * Keeps the one installed prompts pointer, which starts as null, and puts the digest question
 * through it. Installing swaps the pointer, so a caller can restore the previous one.
 */
#include "inspection/InspectionPrompts.h"

#include "settings/records/InspectionSettings.h"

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

void AskDigestWhenOn(const InspectionSettings& settings, WindowHandle owner)
{
    if (!settings.ComputeMd5 && !settings.ComputeCrc)
        return;
    // Without prompts the digest settings stay as they are.
    if (InspectionPrompts* prompts = TheInspectionPrompts())
        prompts->AskComputeDigest(owner);
}
