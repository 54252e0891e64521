#include "app/settings/RegistryExtensions.h"

std::vector<std::string> RegistryExtensionKeys()
{
    // Filled from the registry layer once it provides the extension keys.
    return {};
}
