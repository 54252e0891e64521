// The extensions of the extension filter, read last to first through a cursor. The settings own
// the list; the export parameters read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChosenExtensionList {
    static constexpr std::size_t MaxCount = 1024;
    std::vector<std::string> Extensions;
    int32_t ReadCursor = 0;
};
