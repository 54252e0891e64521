// The extension keys of the desktop's file-type registry, in the registry's own order.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> RegistryExtensionKeys();
