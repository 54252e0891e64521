/*
 * Converts text to bounded integers and turns the exception in flight into a number with its
 * description. The signed converters share one scanner that measures the decimal at the start of a
 * text: TextToLong demands that it cover the whole trimmed text, while FlagToByte accepts anything
 * after it. Input they refuse is thrown as RunTimeError, which CurrentFailure unpacks inside a
 * catch block such as RunProcedure's, so the number becomes the procedure's result. No state is
 * kept between calls.
 */
#include "merrowbind/xml/RunTimeError.h"

#include "platform/fso/FsoError.h"
#include "platform/xml/XmlError.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <string>

namespace merrowbind::xml {

namespace {

// Negative as a signed 32-bit value, unlike the small positive numbers of the run-time errors.
constexpr int32_t GeneralFailure = static_cast<int32_t>(0x80004005u);

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The longest decimal number at the start of the text ("-1.5e2x" gives -150); false when none.
bool LeadingDecimal(std::string_view text, double& value, size_t& used)
{
    const auto digitsFrom = [&](size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at;
    };
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t intStart = at;
    at = digitsFrom(at);
    // Digits on either side of the point are enough: "5." and ".5" are numbers, a lone "." or "-"
    // is not.
    bool digits = at > intStart;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = at + 1;
        const size_t fractionEnd = digitsFrom(fraction);
        digits = digits || fractionEnd > fraction;
        at = fractionEnd;
    }
    if (!digits)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = digitsFrom(exponent);
        // An exponent without digits is left outside the number, so "2e+" is read as 2 with one
        // character used.
        if (exponentEnd > exponent)
            at = exponentEnd;
    }
    used = at;
    // The copy supplies the terminating null that strtod needs and a view may lack. Cutting at
    // `at` also keeps strtod from reading forms the scan refused, such as hexadecimal. A huge
    // exponent gives infinity, hence the callers' isfinite tests.
    value = std::strtod(std::string(text.substr(0, at)).c_str(), nullptr);
    return true;
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

} // namespace

std::string_view RunTimeErrorText(int32_t number)
{
    switch (number) {
    case ErrOverflow: return "Overflow";
    case ErrSubscriptOutOfRange: return "Subscript out of range";
    case ErrTypeMismatch: return "Type mismatch";
    case ErrFileNotFound: return "File not found";
    case ErrInputPastEndOfFile: return "Input past end of file";
    case ErrPathFileAccess: return "Path/File access error";
    case ErrObjectNotSet: return "Object variable or With block variable not set";
    case ErrInvalidUseOfNull: return "Invalid use of Null";
    default: return "Application-defined or object-defined error";
    }
}

Failure CurrentFailure()
{
    try {
        // Rethrows the current exception to sort it by type; with none being handled this would
        // end the program. The handlers for derived types must stay above the one for
        // std::exception, or their own numbers would be lost.
        throw;
    } catch (const RunTimeError& e) {
        return {e.Number(), e.what()};
    } catch (const platform::xml::XmlError& e) {
        return {e.Number(), e.what()};
    } catch (const platform::fso::FsoError& e) {
        return {e.Number(), e.what()};
    } catch (const std::bad_alloc&) {
        return {7, "Out of memory"};
    } catch (const std::exception& e) {
        return {GeneralFailure, e.what()};
    } catch (...) {
        return {GeneralFailure, "Unspecified error"};
    }
}

int32_t TextToLong(std::string_view text)
{
    const std::string_view trimmed = TrimBlanks(text);
    double value = 0;
    size_t used = 0;
    // "12x" fails because only 2 of its 3 characters are used; "1e999" is a type mismatch too, not
    // an overflow.
    if (trimmed.empty() || !LeadingDecimal(trimmed, value, used) || used != trimmed.size() || !std::isfinite(value))
        throw RunTimeError(ErrTypeMismatch);
    // The range is tested after rounding and before the cast, which is undefined for a value that
    // does not fit: 2147483647.4 passes, 2147483647.5 rounds to 2147483648 and overflows.
    const double rounded = RoundHalfEven(value);
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max())
        throw RunTimeError(ErrOverflow);
    return static_cast<int32_t>(rounded);
}

uint8_t TextToByte(std::string_view text)
{
    const int32_t value = TextToLong(text);
    // The value is already rounded, so "255.4" gives 255, "255.5" overflows and "-0.5" gives 0.
    if (value < 0 || value > 255)
        throw RunTimeError(ErrOverflow);
    return static_cast<uint8_t>(value);
}

uint8_t FlagToByte(std::string_view text)
{
    std::string_view trimmed = TrimBlanks(text);
    double value = 0;
    size_t used = 0;
    if (!LeadingDecimal(trimmed, value, used) || !std::isfinite(value))
        return 0;
    // The sign goes before the range test, so "-3" gives 3.
    const double rounded = RoundHalfEven(std::fabs(value));
    if (rounded > 255)
        throw RunTimeError(ErrOverflow);
    return static_cast<uint8_t>(rounded);
}

int32_t LeadingNumber(std::string_view text)
{
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing, however long the run of
        // digits. Blanks and signs are not skipped, so " 12" gives 0.
        if (value > std::numeric_limits<int32_t>::max())
            throw RunTimeError(ErrOverflow);
    }
    return static_cast<int32_t>(value);
}

} // namespace merrowbind::xml
