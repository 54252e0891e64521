// The exception log: a plain text file in the application folder. Its path is set by the
// application object while it exists; without a path nothing is logged.
#pragma once

#include "shared/log/Exception.h"

#include <optional>
#include <string>
#include <string_view>

// Set by the application object when it has emptied the log at start; cleared when it goes.
void SetExceptionLogPath(std::string path);
void ClearExceptionLogPath();
std::optional<std::string> ExceptionLogPath();

// Appends text to the log as it is; false when there is no log or it cannot be written (inside a
// batch, a failure of a later write-out is not reported).
bool AppendToExceptionLog(std::string_view text);

// While one lives, the log stays open between entries instead of being opened for each: a walk
// that logs every broken file costs no open per entry. Each entry still reaches the file at once.
class ExceptionLogHold {
public:
    ExceptionLogHold();
    ~ExceptionLogHold();
    ExceptionLogHold(const ExceptionLogHold&) = delete;
    ExceptionLogHold& operator=(const ExceptionLogHold&) = delete;
};

// While one lives, the log is held open and its entries are written out a block at a time, so a
// walk that logs thousands of broken files costs a few writes. Nothing is lost and nobody sees the
// file behind: what was gathered goes out when the batch ends (the walk finished, stopped or
// failed), before every message box, when the log's path changes, at exit, and otherwise once it
// is a quarter of a second old (at the next entry or WriteOutExceptionLogWhenDue).
class ExceptionLogBatch {
public:
    ExceptionLogBatch();
    ~ExceptionLogBatch();
    ExceptionLogBatch(const ExceptionLogBatch&) = delete;
    ExceptionLogBatch& operator=(const ExceptionLogBatch&) = delete;

private:
    ExceptionLogHold hold_;
};

// Writes out what a batch gathered: all of it, or only once it is due as above.
void WriteOutExceptionLog();
void WriteOutExceptionLogWhenDue();

// A rule-framed ERROR entry; never fails visibly.
void LogError(std::string_view message);

// The two date lines of every entry for the current local time ("Date:     Tue Mar 05, 2024\n"
// and "Time:     14:05:09\n").
std::string LogDateTimeLines();

// The whole entry of an exception; `systemText` is the text of the last error, if there was one.
std::string ExceptionLogEntry(std::string_view message, ExceptionSeverity severity, const char* sourceFile,
                              std::int32_t line, const std::optional<std::string>& systemText);
