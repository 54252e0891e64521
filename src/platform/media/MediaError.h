#pragma once

#include <stdexcept>
#include <string>

namespace platform::media {

// A media file that cannot be read or written, or a call the editor's state does not allow.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::media
