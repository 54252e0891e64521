// Scopes that tests use to fix the world around them: the time zone, the clock, the last error,
// the exception log, and a fresh temporary folder.
#pragma once

#include "platform/time/FileTime.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Sets TZ (for example "UTC" or "Europe/Berlin") and restores the previous zone at the end.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous;
};

// The clock stands still at the given UTC fields.
class FixedClock {
public:
    explicit FixedClock(const platform::time::SystemTime& utc);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path; }
    std::string File(std::string_view name) const;

private:
    std::string path;
};

// Points the exception log at a file of a fresh folder and clears the log path at the end.
class ScopedExceptionLog {
public:
    ScopedExceptionLog();
    ~ScopedExceptionLog();
    ScopedExceptionLog(const ScopedExceptionLog&) = delete;
    ScopedExceptionLog& operator=(const ScopedExceptionLog&) = delete;
    const std::string& Path() const { return path; }
    // The whole log as it is now ("" when it does not exist).
    std::string Contents() const;

private:
    TempFolder folder;
    std::string path;
};

// Sets LC_NUMERIC to a locale whose decimal separator is a comma (German, compiled once per run
// into a temporary folder) and back to "C" at the end. Available() is false when the system
// cannot build it; tests then skip.
class ScopedCommaDecimalLocale {
public:
    ScopedCommaDecimalLocale();
    ~ScopedCommaDecimalLocale();
    ScopedCommaDecimalLocale(const ScopedCommaDecimalLocale&) = delete;
    ScopedCommaDecimalLocale& operator=(const ScopedCommaDecimalLocale&) = delete;
    bool Available() const { return available; }

private:
    bool available = false;
};

std::string ReadFile(const std::string& path);
// A file of `size` bytes (all 'x'), replacing any file of that name.
void WriteFileOfSize(const std::filesystem::path& path, std::size_t size);

} // namespace testsupport
