// The automation run-time's failures that the component's procedures raise and catch: one number
// and one text each, and the conversions of texts to numbers that raise them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace merrowbind::xml {

inline constexpr int32_t ErrOverflow = 6;
inline constexpr int32_t ErrSubscriptOutOfRange = 9;
inline constexpr int32_t ErrTypeMismatch = 13;
inline constexpr int32_t ErrFileNotFound = 53;
inline constexpr int32_t ErrInputPastEndOfFile = 62;
inline constexpr int32_t ErrPathFileAccess = 75;
inline constexpr int32_t ErrObjectNotSet = 91;
inline constexpr int32_t ErrInvalidUseOfNull = 94;

// The run-time's description of one of the numbers above.
std::string_view RunTimeErrorText(int32_t number);

class RunTimeError : public std::runtime_error {
public:
    explicit RunTimeError(int32_t number) : RunTimeError(number, std::string(RunTimeErrorText(number))) {}
    RunTimeError(int32_t number, const std::string& description) : std::runtime_error(description), number_(number) {}
    int32_t Number() const { return number_; }

private:
    int32_t number_;
};

// A caught failure as the procedures report it.
struct Failure {
    int32_t number = 0;
    std::string description;
};

// The failure being handled (call inside a catch block): run-time errors, DOM refusals and
// file-system failures keep their numbers; anything else is reported as a general failure.
Failure CurrentFailure();

// The whole text as a number (CLng): type mismatch when it is not one, overflow beyond 32 bits.
// Fractions round half to even.
int32_t TextToLong(std::string_view text);
// The same within 0 to 255 (CByte).
uint8_t TextToByte(std::string_view text);
// The number the text starts with (Val), made positive and rounded half to even, as a byte;
// 0 when it starts with none; overflow above 255.
uint8_t FlagToByte(std::string_view text);
// The leading digits of the text as a whole number (0 when it has none); overflow beyond 32 bits.
int32_t LeadingNumber(std::string_view text);

} // namespace merrowbind::xml
