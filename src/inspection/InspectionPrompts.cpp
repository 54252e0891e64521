#include "inspection/InspectionPrompts.h"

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
