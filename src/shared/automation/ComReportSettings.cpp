/*
 * Keeps one process-wide function pointer and calls it afresh on each query, so the answer follows
 * the source's current state.
 */
#include "shared/automation/ComReportSettings.h"

#include <utility>

namespace {

ComReportSettingsSource installedSource = nullptr;

} // namespace

ComReportSettings CurrentComReportSettings()
{
    return installedSource != nullptr ? installedSource() : ComReportSettings{};
}

ComReportSettingsSource SetComReportSettingsSource(ComReportSettingsSource source)
{
    return std::exchange(installedSource, source);
}
