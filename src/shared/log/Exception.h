// The one type the program throws. Constructing it appends an entry to the exception log; the
// message, severity, source and line travel with the object, so a command that catches it can
// show the user what went wrong.
#pragma once

#include "shared/base/Base.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class ExceptionSeverity : std::int32_t {
    Fatal = 0,
    Warn = 1,
    Note = 2,
    Cancel = 3,
};

// "FATAL", "WARN", "NOTE", "CANCEL" (the words of the log); an unknown code gives "".
std::string_view SeverityWord(ExceptionSeverity severity);

class Exception : public Base {
public:
    // `sourceFile` must outlive the object (the throw sites pass literals).
    Exception(std::string_view message, ExceptionSeverity severity, const char* sourceFile, std::int32_t line);

    const std::string& Message() const noexcept { return message; }
    ExceptionSeverity Severity() const noexcept { return severity; }
    const char* SourceFile() const noexcept { return sourceFile; }
    std::int32_t Line() const noexcept { return line; }

private:
    std::string message;
    ExceptionSeverity severity;
    const char* sourceFile;
    std::int32_t line;
};
