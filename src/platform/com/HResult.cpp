/*
 * Formats result codes as hex and puts that text into ComError messages.
 */
#include "platform/com/HResult.h"

#include <cstdio>

namespace platform::com {

std::string FormatHResult(HRESULT hr)
{
    char text[16];
    // The cast prints a negative code as its bit pattern.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

ComError::ComError(HRESULT hr, const std::string& what)
    : std::runtime_error((what.empty() ? std::string("COM error ") : what + ": ") + FormatHResult(hr)), hr_(hr)
{}

} // namespace platform::com
