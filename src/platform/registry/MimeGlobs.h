// File-name extensions known to the desktop, from the shared-mime-info glob files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::registry {

// The glob files in lookup order: $XDG_DATA_HOME/mime/globs2 (default ~/.local/share), then
// mime/globs2 in each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
std::vector<std::string> DefaultGlobsFiles();

// Every extension key (".pdf", ".tar.gz") named by a plain "*.ext" glob of the given files,
// sorted and without duplicates; globs with other wildcards are not extensions. Nothing when
// none of the files could be read.
std::optional<std::vector<std::string>> ExtensionKeys(const std::vector<std::string>& globsFiles);
std::optional<std::vector<std::string>> ExtensionKeys();

} // namespace platform::registry
