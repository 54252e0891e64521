// A refusal of the DOM (a name that is not a valid XML name, a second document element, a save
// that failed), with the automation failure number the DOM raises for it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::xml {

// E_FAIL, as a signed 32-bit failure number.
inline constexpr int32_t DomFailure = static_cast<int32_t>(0x80004005u);

class XmlError : public std::runtime_error {
public:
    explicit XmlError(const std::string& description, int32_t number = DomFailure)
        : std::runtime_error(description), number_(number)
    {}
    int32_t Number() const { return number_; }

private:
    int32_t number_;
};

} // namespace platform::xml
