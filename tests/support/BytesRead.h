// The bytes this process has read from files so far, as the system counts them ("rchar" of
// /proc/self/io): how much of a file a reader went through, whichever calls it made.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

inline std::uint64_t BytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "rchar:")
            return value;
    }
    return 0;
}

} // namespace testsupport
