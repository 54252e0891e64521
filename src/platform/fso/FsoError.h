// A failure of the file-system object, with the automation run-time's number for it
// (53 file not found, 75 path/file access error, 76 path not found) and its description.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::fso {

class FsoError : public std::runtime_error {
public:
    FsoError(int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int32_t Number() const { return number_; }

private:
    int32_t number_;
};

inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;

} // namespace platform::fso
