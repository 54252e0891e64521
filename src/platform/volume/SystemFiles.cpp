/*
 * Keeps one process-wide set of locations, built on first use, read by reference and swapped as a
 * whole.
 */
#include "platform/volume/SystemFiles.h"

#include <utility>

namespace platform::volume {
namespace {

SystemFiles& Current()
{
    static SystemFiles files;
    return files;
}

} // namespace

const SystemFiles& CurrentSystemFiles()
{
    return Current();
}

SystemFiles ReplaceSystemFiles(SystemFiles files)
{
    return std::exchange(Current(), std::move(files));
}

} // namespace platform::volume
