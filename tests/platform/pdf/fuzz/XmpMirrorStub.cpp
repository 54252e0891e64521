// The fuzzer only reads: a save, which keeps the XMP metadata in step, is never reached.
#include "platform/pdf/XmpMirror.h"

#include <cstdlib>

namespace platform::pdf {

bool IsMirroredInXmp(std::string_view)
{
    return false;
}

std::string XmpWithEntries(std::string_view, const std::vector<std::pair<std::string, std::string>>&)
{
    std::abort();
}

std::optional<std::string> XmpValueOf(std::string_view, std::string_view)
{
    std::abort();
}

} // namespace platform::pdf
