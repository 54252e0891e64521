/*
 * Copies metadata between two open files, picks the mode for a file that replaces nothing, and
 * flushes a folder. CarryIdentity works on descriptors, so a rename meanwhile cannot switch the
 * files under it; it sets owner, then permissions, then the extended attributes, reading one value
 * for each listed name. Its failures throw, while SyncFolderOf ignores its own.
 */
#include "platform/fs/ReplacementIdentity.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/fs/Descriptor.h"

namespace platform::fs {

namespace {

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Linux gives both constants one value, but POSIX lets them differ.
bool NotHeldThere(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// The names of the extended attributes, each ended by a null character; empty without any.
std::vector<char> AttributeNames(int fd)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && NotHeldThere(errno))
            return {};
        if (size < 0)
            ThrowErrno("cannot list the extended attributes");
        std::vector<char> names(static_cast<std::size_t>(size));
        // With a size of 0 a second call would again only ask for the length, and its answer would
        // be mistaken for bytes read.
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return names;
        }
        if (errno != ERANGE) // grown in between: ask again
            ThrowErrno("cannot list the extended attributes");
    }
}

// Sizes and retries as AttributeNames does, but an unsupported attribute throws here, as does one
// removed since it was listed. The value may hold null bytes, so its length comes from the call.
std::vector<char> AttributeValue(int fd, const char* name)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            ThrowErrno("cannot read an extended attribute");
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            ThrowErrno("cannot read an extended attribute");
    }
}

void CarryExtendedAttributes(int original, int replacement)
{
    const std::vector<char> names = AttributeNames(original);
    // For "user.a" and "user.bc", each with its null, the list is 15 bytes and at goes 0, 7, 15.
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        const std::string_view nameView(name);
        at += nameView.size() + 1;
        const std::vector<char> value = AttributeValue(original, name);
        if (::fsetxattr(replacement, name, value.data(), value.size(), 0) != 0 && !NotHeldThere(errno))
            ThrowErrno("cannot copy an extended attribute");
    }
}

} // namespace

void CarryIdentity(int original, int replacement)
{
    struct stat old {};
    struct stat now {};
    if (::fstat(original, &old) != 0 || ::fstat(replacement, &now) != 0)
        ThrowErrno("cannot read the file's owner and mode");
    // Skipped when both already match; an unprivileged process is normally refused a different
    // owner, and that ends the replacement.
    if ((old.st_uid != now.st_uid || old.st_gid != now.st_gid) && ::fchown(replacement, old.st_uid, old.st_gid) != 0)
        ThrowErrno("cannot give the new file the old file's owner");
    // The mask drops the file type and keeps the set-ID and sticky bits: 0100644 becomes 0644.
    if (::fchmod(replacement, old.st_mode & 07777) != 0)
        ThrowErrno("cannot give the new file the old file's permissions");
    CarryExtendedAttributes(original, replacement);
}

mode_t NewFileMode()
{
    // The kernel tells the umask without changing it; setting it to read it back would race with
    // every thread that creates a file meanwhile.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "Umask:" followed by a tab and 0022 is read as octal 022, giving 0644; stoul skips the
        // tab.
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
    }
    // Reached when no such line was read. umask() tells the old mask only by setting a new one, so
    // the next call restores it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolderOf(std::string_view path)
{
    const std::string text(path);
    const auto slash = text.find_last_of('/');
    // "/d/a" gives "/d", "/a" gives "/" and "a" gives ".".
    const std::string folder = slash == std::string::npos ? "." : text.substr(0, slash == 0 ? 1 : slash);
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());
}

} // namespace platform::fs
