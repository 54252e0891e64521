// A call of the Word layer that cannot be done; its text is what the caller is told.
#pragma once

#include <stdexcept>

namespace platform::office::word {

class WordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform::office::word
