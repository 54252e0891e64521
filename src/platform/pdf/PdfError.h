#pragma once

#include <stdexcept>
#include <string>

namespace platform::pdf {

// A PDF that cannot be read or written, or a call the document's state does not allow.
class PdfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::pdf
