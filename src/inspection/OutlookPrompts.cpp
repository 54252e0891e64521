/*
 * Keeps one process-wide pointer; installing swaps it, so a caller can restore the previous
 * prompts.
 */
#include "inspection/OutlookPrompts.h"

#include <utility>

namespace {

OutlookPrompts* installed = nullptr;

} // namespace

OutlookPrompts* TheOutlookPrompts()
{
    return installed;
}

OutlookPrompts* SetOutlookPrompts(OutlookPrompts* prompts)
{
    return std::exchange(installed, prompts);
}
