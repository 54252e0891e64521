// The failure of a package operation: a package or part that cannot be read or written, or that
// passes a limit. The layers above hand its text on as their own failure.
#pragma once

#include <stdexcept>

namespace platform::office::package {

class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::office::package
