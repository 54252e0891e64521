// UTF-8 across TagLib's string type.
#pragma once

#include <string>
#include <string_view>

#include <taglib/tstring.h>

namespace platform::media::detail {

inline std::string ToUtf8(const TagLib::String& text)
{
    return text.to8Bit(true);
}

inline TagLib::String FromUtf8(std::string_view text)
{
    // The encoding is named because TagLib takes a std::string for Latin-1 by default, which would
    // split multi-byte characters into several.
    return TagLib::String(std::string(text), TagLib::String::UTF8);
}

} // namespace platform::media::detail
