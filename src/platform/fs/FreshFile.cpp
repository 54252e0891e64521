#include "platform/fs/FreshFile.h"

#include <unistd.h>

namespace platform::fs {

std::FILE* OpenFresh(const std::string& path)
{
    // A file that cannot be removed is still truncated by the open, as before.
    (void)::unlink(path.c_str());
    return std::fopen(path.c_str(), "w");
}

std::FILE* OpenForWritingInPlace(const std::string& path)
{
    return std::fopen(path.c_str(), "r+");
}

} // namespace platform::fs
