// The failures of the database layer, numbered as the database engine numbers them for its callers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::dao {

inline constexpr int32_t ErrFileCannotBeReplaced = 75;
inline constexpr int32_t ErrNoObject = 429;
inline constexpr int32_t ErrItemNotFound = 3265;
inline constexpr int32_t ErrNoCurrentRecord = 3021;
inline constexpr int32_t ErrCannotOpen = 3051;
inline constexpr int32_t ErrNotADatabase = 3343;
inline constexpr int32_t ErrConversion = 3421;
inline constexpr int32_t ErrLocked = 3422;
inline constexpr int32_t ErrFileExists = 3204;

class DaoError : public std::runtime_error {
public:
    DaoError(int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int32_t Number() const { return number_; }

private:
    int32_t number_;
};

} // namespace platform::dao
