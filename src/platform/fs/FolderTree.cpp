/*
 * Deletes a folder tree depth first, working through open folder descriptors instead of rebuilt
 * paths. RemoveAt opens a folder and hands it to WalkEntries, which calls RemoveAt again for each
 * subfolder; the folder itself is then removed by name through its parent's descriptor. Errors
 * travel up as errno codes, and the first one ends the walk, with earlier deletions left as they
 * are.
 */
#include "platform/fs/FolderTree.h"

#include "platform/error/LastError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// Owns the listing of one open folder.
class FolderListing {
public:
    explicit FolderListing(int fd) : dir_(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        // fdopendir takes over the descriptor only when it succeeds, so after a failure it must be
        // closed here.
        if (fd >= 0 && !dir_)
            ::close(fd);
    }
    ~FolderListing()
    {
        // This closes the descriptor as well, which is why RemoveAt has no close of its own.
        if (dir_)
            ::closedir(dir_);
    }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    int Fd() const { return ::dirfd(dir_); }
    dirent* Next() { return ::readdir(dir_); }

private:
    DIR* dir_;
};

int OpenFolderAt(int parent, const char* name)
{
    // O_NOFOLLOW makes the open fail if the name is a link, even one put there after
    // IsRealFolderAt looked.
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool IsDotEntry(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// An entry is a folder only when it is one itself; a link to a folder is not.
bool IsRealFolderAt(int parent, const char* name, int& error)
{
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return false;
    }
    error = 0;
    return S_ISDIR(st.st_mode);
}

int RemoveAt(int parent, const char* name, TreeDeleteMode mode);

// Walks the entries of an open folder; blank tells whether it held no file.
int WalkEntries(int folderFd, TreeDeleteMode mode, bool& blank)
{
    FolderListing listing(folderFd);
    if (!listing.IsOpen())
        return errno;
    blank = true;
    errno = 0;
    while (dirent* entry = listing.Next()) {
        if (IsDotEntry(entry->d_name))
            continue;
        int error = 0;
        const bool folder = IsRealFolderAt(listing.Fd(), entry->d_name, error);
        if (error != 0)
            return error;
        if (folder)
            error = RemoveAt(listing.Fd(), entry->d_name, mode);
        else if (mode == TreeDeleteMode::Everything)
            error = ::unlinkat(listing.Fd(), entry->d_name, 0) == 0 ? 0 : errno;
        else
            blank = false;
        if (error != 0)
            return error;
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared again before each call.
        errno = 0;
    }
    return errno;
}

// The whole walk for one folder below an open parent, step 3 included.
int RemoveAt(int parent, const char* name, TreeDeleteMode mode)
{
    const int fd = OpenFolderAt(parent, name);
    if (fd < 0)
        return errno;
    bool blank = true;
    if (const int error = WalkEntries(fd, mode, blank); error != 0)
        return error;
    if (mode == TreeDeleteMode::BlankFoldersOnly && !blank)
        return 0;
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

int RemoveFolderTree(std::string_view folder, TreeDeleteMode mode)
{
    if (folder.empty())
        return ENOENT;
    const int error = RemoveAt(AT_FDCWD, std::string(folder).c_str(), mode);
    if (error != 0)
        platform::error::SetLastError(error);
    return error;
}

} // namespace platform::fs
