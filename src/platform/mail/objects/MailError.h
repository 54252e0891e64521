// A mail store or message that cannot be read; the text says which and why.
#pragma once

#include <stdexcept>

namespace platform::mail {

class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::mail
