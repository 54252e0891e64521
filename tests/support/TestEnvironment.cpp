/*
 * Most scopes here change process-wide state in the constructor and put it back or clear it in the
 * destructor, so a test holds one as a local and tests running in parallel threads would disturb
 * each other. The exception log scope and the comma locale both build on the temporary folder. The
 * two file helpers at the end work on whole files in binary mode.
 */
#include "support/TestEnvironment.h"

#include "platform/fs/Path.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "shared/log/ExceptionLog.h"

#include <clocale>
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
    // The lambda holds its own copy of the time, so it outlives this constructor's locals.
    platform::time::SetClock([t = *time] { return t; });
}

FixedClock::~FixedClock()
{
    platform::time::SetClock({});
}

TempFolder::TempFolder()
{
    std::string pattern = platform::fs::JoinPath(std::filesystem::temp_directory_path().string(), "qdx-test-XXXXXX");
    // mkdtemp replaces the X's in place, so pattern becomes the real path. Throwing here also
    // means the destructor never runs with an empty path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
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
    // Runs before the members are destroyed, so the path is cleared while its folder still exists.
    ClearExceptionLogPath();
}

std::string ScopedExceptionLog::Contents() const
{
    return ReadFile(path);
}

namespace {

// The folder of the compiled locale; empty when it could not be built.
const std::string& CommaLocaleFolder()
{
    static TempFolder folder;
    // Built on first use; a failure is remembered too, and localedef is not tried again.
    static const std::string built = [] {
        const std::string target = folder.File("de_DE.UTF-8");
        const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? folder.Path() : std::string();
    }();
    return built;
}

} // namespace

ScopedCommaDecimalLocale::ScopedCommaDecimalLocale()
{
    const std::string& folder = CommaLocaleFolder();
    if (folder.empty())
        return;
    // Must precede setlocale, which searches LOCPATH for the de_DE.UTF-8 subfolder.
    setenv("LOCPATH", folder.c_str(), 1);
    available = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

ScopedCommaDecimalLocale::~ScopedCommaDecimalLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file inserts nothing, so the result is "".
    text << in.rdbuf();
    return text.str();
}

void WriteFileOfSize(const std::filesystem::path& path, std::size_t size)
{
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

} // namespace testsupport
