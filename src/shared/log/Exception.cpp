/*
 * Building an Exception saves the thread's last error, logs an entry if a log path is set, then
 * clears that error.
 */
#include "shared/log/Exception.h"

#include "platform/error/LastError.h"
#include "shared/log/ExceptionLog.h"

std::string_view SeverityWord(ExceptionSeverity severity)
{
    switch (severity) {
    case ExceptionSeverity::Fatal: return "FATAL";
    case ExceptionSeverity::Warn: return "WARN";
    case ExceptionSeverity::Note: return "NOTE";
    case ExceptionSeverity::Cancel: return "CANCEL";
    }
    return "";
}

Exception::Exception(std::string_view message, ExceptionSeverity severity, const char* sourceFile, std::int32_t line)
    : message(message), severity(severity), sourceFile(sourceFile), line(line)
{
    // The last error first: writing the log may fail calls of its own.
    const int lastError = platform::error::LastError();
    if (ExceptionLogPath()) {
        // Zero means no system error, so the entry then has no SDK line.
        const auto systemText = lastError != 0 ? platform::error::ErrorText(lastError) : std::nullopt;
        AppendToExceptionLog(ExceptionLogEntry(message, severity, sourceFile, line, systemText));
    }
    // Cleared even when nothing was logged, so a later exception does not report this error as its
    // own.
    platform::error::ClearLastError();
}
