#include "platform/fs/OwnTemporary.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

constexpr std::string_view Prefix = ".qdx-tmp-";
constexpr std::size_t RandomPart = 6; // mkstemp's X's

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

bool StartedBeforeThisRun(const struct stat& info)
{
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return modified + std::chrono::seconds(1) < ProgramStart;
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
    std::string pattern = JoinPath(folder, std::string(Prefix) + std::string(RandomPart, 'X'));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary file in " + std::string(folder));
    path = std::move(pattern);
    return fd;
}

bool IsOwnTemporaryName(std::string_view name)
{
    if (name.size() == Prefix.size() + RandomPart && name.substr(0, Prefix.size()) == Prefix)
        return IsRandomPart(name.substr(Prefix.size()));
    // Earlier versions named them after the file ("report.pdf.qdx-XXXXXX") or ".~stg-XXXXXX".
    if (name.size() == 6 + RandomPart && name.substr(0, 6) == ".~stg-")
        return IsRandomPart(name.substr(6));
    return EndsWithRandomAfter(name, ".qdx-");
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
        if (!IsOwnTemporaryName(entry->d_name))
            continue;
        struct stat info {};
        if (::fstatat(handle, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || !StartedBeforeThisRun(info))
            continue;
        ::unlinkat(handle, entry->d_name, 0);
    }
}

} // namespace platform::fs
