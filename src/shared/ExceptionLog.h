// The exception log: a plain text file in the application folder. Its path is set by the
// application object while it exists; without a path nothing is logged.
#pragma once

#include "shared/Exception.h"

#include <optional>
#include <string>
#include <string_view>

// Set by the application object when it has emptied the log at start; cleared when it goes.
void SetExceptionLogPath(std::string path);
void ClearExceptionLogPath();
std::optional<std::string> ExceptionLogPath();

// Appends text to the log as it is; false when there is no log or it cannot be written.
bool AppendToExceptionLog(std::string_view text);

// While one lives, the log stays open between entries instead of being opened for each: a walk
// that logs every broken file costs no open per entry. Each entry still reaches the file at once.
class ExceptionLogHold
{
public:
    ExceptionLogHold();
    ~ExceptionLogHold();
    ExceptionLogHold(const ExceptionLogHold&) = delete;
    ExceptionLogHold& operator=(const ExceptionLogHold&) = delete;
};

// A rule-framed ERROR entry; never fails visibly.
void LogError(std::string_view message);

// The two date lines of every entry for the current local time ("Date:     Tue Mar 05, 2024\n"
// and "Time:     14:05:09\n").
std::string LogDateTimeLines();

// The whole entry of an exception; `systemText` is the text of the last error, if there was one.
std::string ExceptionLogEntry(std::string_view message, ExceptionSeverity severity, const char* sourceFile,
                              std::int32_t line, const std::optional<std::string>& systemText);
