#include "model/ModelSettings.h"

ModelSettings& TheModelSettings()
{
    static ModelSettings settings;
    return settings;
}
