// Where the registry file lives and the values the program reads from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

inline constexpr std::string_view RegistryFileName = "Registry.txt";

// The folder of the running executable (the application folder).
std::string ExecutableFolder();

// The registry file in use: the one set with SetRegistryFilePath, else RegistryFileName in the
// folder of the running executable.
std::string RegistryFilePath();
// Points the process at another registry file (the program's application folder, or a test's
// temporary file); an empty path returns to the default.
void SetRegistryFilePath(std::string path);

// Reads one value from the registry file in use (read anew on every call, so a registration
// made while the program runs is seen).
std::optional<std::string> ReadValue(std::string_view key, std::string_view name = {});

// The browser's version text; "6.0" when the registry file holds none.
inline constexpr std::string_view BrowserVersionKey = "Software\\Microsoft\\Internet Explorer";
inline constexpr std::string_view BrowserVersionName = "Version";
inline constexpr std::string_view DefaultBrowserVersion = "6.0";
std::string BrowserVersion();

} // namespace platform::registry
