#include "support/TestEnvironment.h"

#include "platform/fs/Path.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "shared/ExceptionLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    if (const char* old = std::getenv("TZ"))
        previous = old;
    setenv("TZ", zone, 1);
    platform::time::ReloadTimeZone();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (previous)
        setenv("TZ", previous->c_str(), 1);
    else
        unsetenv("TZ");
    platform::time::ReloadTimeZone();
}

FixedClock::FixedClock(const platform::time::SystemTime& utc)
{
    const auto time = platform::time::SystemTimeToFileTime(utc);
    if (!time)
        throw std::invalid_argument("FixedClock: invalid time");
    platform::time::SetClock([t = *time] { return t; });
}

FixedClock::~FixedClock()
{
    platform::time::SetClock({});
}

TempFolder::TempFolder()
{
    std::string pattern = platform::fs::JoinPath(std::filesystem::temp_directory_path().string(), "qdx-test-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::File(std::string_view name) const
{
    return platform::fs::JoinPath(path, name);
}

ScopedExceptionLog::ScopedExceptionLog() : path(folder.File("ExceptionLog.txt"))
{
    SetExceptionLogPath(path);
}

ScopedExceptionLog::~ScopedExceptionLog()
{
    ClearExceptionLogPath();
}

std::string ScopedExceptionLog::Contents() const
{
    return ReadFile(path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testsupport
