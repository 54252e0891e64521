/*
 * Serves settings from the calling thread's held copy if there is one, otherwise from one shared
 * object that the installed source refreshes on each read.
 */
#include "model/attributes/ModelSettings.h"

#include <utility>

namespace {

ModelSettingsSource installedSource = nullptr;
thread_local ModelSettings* heldSettings = nullptr;

ModelSettings& StoredSettings()
{
    static ModelSettings settings;
    return settings;
}

} // namespace

ModelSettingsSource SetModelSettingsSource(ModelSettingsSource source)
{
    if (source == nullptr)
        StoredSettings().Owner.reset();
    return std::exchange(installedSource, source);
}

ModelSettings& TheModelSettings()
{
    if (heldSettings != nullptr)
        return *heldSettings;
    ModelSettings& settings = StoredSettings();
    if (installedSource != nullptr)
        installedSource(settings);
    return settings;
}

// settings_ is declared before previous_, so it is already built when its address is published.
HeldModelSettings::HeldModelSettings(ModelSettings settings)
    : settings_(std::move(settings)), previous_(std::exchange(heldSettings, &settings_))
{}

HeldModelSettings::~HeldModelSettings()
{
    // Restoring the previous pointer lets holders nest, provided they end in reverse order on the
    // same thread.
    heldSettings = previous_;
}
