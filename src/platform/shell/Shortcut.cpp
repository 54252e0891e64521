#include "platform/shell/Shortcut.h"

#include "platform/text/AsciiCase.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::shell {

namespace {

bool EndsWithLnk(std::string_view name)
{
    constexpr std::string_view suffix = ".lnk";
    if (name.size() <= suffix.size())
        return false;
    return text::EqualsIgnoreAsciiCase(name.substr(name.size() - suffix.size()), suffix);
}

} // namespace

std::string ShortcutLinkPath(std::string_view shortcutFile)
{
    if (EndsWithLnk(shortcutFile))
        shortcutFile.remove_suffix(4);
    return std::string(shortcutFile);
}

int CreateSymbolicLink(std::string_view target, std::string_view linkPath)
{
    const std::string to(target);
    const std::string link(linkPath);
    // Made under a temporary name and renamed over, so an old shortcut is replaced in one step.
    const std::string temporary = link + ".qdxtmp" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(to.c_str(), temporary.c_str()) != 0)
        return errno;
    // Only an old link is replaced: a file or folder of that name is the user's.
    struct stat facts {};
    if (::lstat(link.c_str(), &facts) == 0 && !S_ISLNK(facts.st_mode)) {
        ::unlink(temporary.c_str());
        return EEXIST;
    }
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

} // namespace platform::shell
