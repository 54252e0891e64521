// The failure of a workbook operation: a file that cannot be read or written, a bad address or
// name. The automation objects hand its text to the caller as the exception of the call.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::excel {

class ExcelError : public std::runtime_error {
public:
    explicit ExcelError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace platform::excel
