#include "settings/RegistryExtensions.h"

#include "platform/registry/MimeGlobs.h"

std::vector<std::string> RegistryExtensionKeys()
{
    // A desktop without file-type globs offers the built-in extensions only.
    return platform::registry::ExtensionKeys().value_or(std::vector<std::string>{});
}
