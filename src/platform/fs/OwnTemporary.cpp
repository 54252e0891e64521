#include "platform/fs/OwnTemporary.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr std::string_view Prefix = ".qdx-tmp-";
constexpr std::size_t RandomPart = 6; // mkstemp's X's
// What the libraries that write through a temporary add beside it.
constexpr std::string_view JournalSuffix = "-journal";
constexpr std::size_t MaxPidDigits = 10;

// Taken when the library is loaded, before any file is written.
const std::chrono::system_clock::time_point ProgramStart = std::chrono::system_clock::now();

bool IsRandomPart(std::string_view text)
{
    if (text.size() != RandomPart)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

bool EndsWithRandomAfter(std::string_view name, std::string_view marker)
{
    return name.size() > marker.size() + RandomPart
        && name.substr(name.size() - RandomPart - marker.size(), marker.size()) == marker
        && IsRandomPart(name.substr(name.size() - RandomPart));
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A process id as a name writes it: digits only, no leading zero.
std::optional<pid_t> PidOf(std::string_view digits)
{
    if (digits.empty() || digits.size() > MaxPidDigits || digits.front() == '0')
        return std::nullopt;
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return static_cast<pid_t>(value);
}

// ".qdx-tmp-<pid>-XXXXXX", and the database builds of earlier versions "<name>.db.building-<pid>-<n>".
std::optional<pid_t> PidOfNamedForm(std::string_view name)
{
    if (name.size() > Prefix.size() + RandomPart + 1 && name.substr(0, Prefix.size()) == Prefix
        && name[name.size() - RandomPart - 1] == '-' && IsRandomPart(name.substr(name.size() - RandomPart)))
        return PidOf(name.substr(Prefix.size(), name.size() - Prefix.size() - RandomPart - 1));
    constexpr std::string_view Building = ".db.building-";
    const auto building = name.rfind(Building);
    if (building == std::string_view::npos || building == 0)
        return std::nullopt;
    const std::string_view rest = name.substr(building + Building.size());
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view count = rest.substr(dash + 1);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return PidOf(rest.substr(0, dash));
}

// The forms of earlier versions, which name no process: ".qdx-tmp-XXXXXX", ".~stg-XXXXXX" and
// "report.pdf.qdx-XXXXXX".
bool IsUnnamedForm(std::string_view name)
{
    if (name.size() == Prefix.size() + RandomPart && name.substr(0, Prefix.size()) == Prefix)
        return IsRandomPart(name.substr(Prefix.size()));
    if (name.size() == 6 + RandomPart && name.substr(0, 6) == ".~stg-")
        return IsRandomPart(name.substr(6));
    return EndsWithRandomAfter(name, ".qdx-");
}

// A name of the program's temporaries: the process it names, if any.
struct TemporaryName {
    std::optional<pid_t> pid;
};

std::optional<TemporaryName> ParseBaseName(std::string_view name)
{
    if (const std::optional<pid_t> pid = PidOfNamedForm(name))
        return TemporaryName{pid};
    if (IsUnnamedForm(name))
        return TemporaryName{};
    return std::nullopt;
}

std::optional<TemporaryName> ParseTemporaryName(std::string_view name)
{
    if (EndsWith(name, JournalSuffix))
        return ParseBaseName(name.substr(0, name.size() - JournalSuffix.size()));
    if (auto parsed = ParseBaseName(name))
        return parsed;
    // libzip writes an archive into "<name>.xxxxxx" and renames it over the name.
    if (name.size() > RandomPart + 1 && name[name.size() - RandomPart - 1] == '.'
        && IsRandomPart(name.substr(name.size() - RandomPart)))
        return ParseBaseName(name.substr(0, name.size() - RandomPart - 1));
    return std::nullopt;
}

bool IsRunning(pid_t pid)
{
    // EPERM: it runs, as another user.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool StartedBeforeThisRun(const struct stat& info)
{
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return modified + std::chrono::seconds(1) < ProgramStart;
}

// A temporary whose writer no longer runs. One named after this process is in use unless it is
// older than this run: a process of the same id made it before.
bool IsStale(const TemporaryName& name, const struct stat& info)
{
    if (!name.pid)
        return StartedBeforeThisRun(info);
    if (*name.pid == ::getpid())
        return StartedBeforeThisRun(info);
    return !IsRunning(*name.pid);
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

std::string FolderOfPath(std::string_view path)
{
    const auto slash = path.find_last_of(PathSeparator);
    if (slash == std::string_view::npos)
        return ".";
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

int CreateOwnTemporary(std::string_view folder, std::string& path)
{
    std::string pattern =
        JoinPath(folder, std::string(Prefix) + std::to_string(::getpid()) + "-" + std::string(RandomPart, 'X'));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary file in " + std::string(folder));
    path = std::move(pattern);
    return fd;
}

bool IsOwnTemporaryName(std::string_view name)
{
    return ParseTemporaryName(name).has_value();
}

void RemoveStaleOwnTemporaries(std::string_view folder)
{
    const std::string name(folder);
    // Once a run is enough for a folder: what it leaves itself is removed by its own writers.
    {
        static std::mutex lock;
        static std::set<std::string> cleaned;
        const std::lock_guard hold(lock);
        if (!cleaned.insert(name).second)
            return;
    }
    const int handle = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    const std::unique_ptr<DIR, FolderCloser> entries(::fdopendir(handle));
    if (!entries) {
        ::close(handle);
        return;
    }
    while (const dirent* entry = ::readdir(entries.get())) {
        const std::optional<TemporaryName> temporary = ParseTemporaryName(entry->d_name);
        if (!temporary)
            continue;
        struct stat info {};
        if (::fstatat(handle, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || !IsStale(*temporary, info))
            continue;
        ::unlinkat(handle, entry->d_name, 0);
    }
}

} // namespace platform::fs
