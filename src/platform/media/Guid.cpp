/*
 * Prints a GUID's stored bytes as text, reversing each of the first three fields: 40 9E 69 F8
 * becomes F8699E40.
 */
#include "platform/media/Guid.h"

#include <cstdio>

namespace platform::media {

std::string Guid::ToString() const
{
    const auto& b = bytes;
    // Holds the 38 characters and the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3],
                  b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

} // namespace platform::media
