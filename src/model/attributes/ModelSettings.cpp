#include "model/attributes/ModelSettings.h"

#include <utility>

namespace {

ModelSettingsSource installedSource = nullptr;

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
    ModelSettings& settings = StoredSettings();
    if (installedSource != nullptr)
        installedSource(settings);
    return settings;
}
