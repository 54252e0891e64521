/*
 * Reads the help address from the registry and falls back to the built-in default when the value
 * is missing or empty.
 */
#include "export/frame/ExportHelpAddress.h"

#include "platform/registry/RegistryFile.h"

std::string ExportHelpAddress()
{
    const auto value = platform::registry::ReadValue(HelpAddressKey, HelpAddressName);
    return value && !value->empty() ? *value : std::string(DefaultHelpAddress);
}

std::string ReportProblemLine()
{
    return "If the problem persists, please report the following message to " + ExportHelpAddress() + ". \r\n";
}
