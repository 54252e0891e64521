/*
 * Answers all three tests from one stat of the path, so a path that can't be examined, an empty
 * one included, counts as absent.
 */
#include "platform/fso/FileTests.h"

#include "platform/fs/Entries.h"

#include <string>
#include <sys/stat.h>

namespace platform::fso {

namespace {

bool StatOf(std::string_view path, struct stat& info)
{
    if (path.empty())
        return false;
    return ::stat(std::string(path).c_str(), &info) == 0;
}

} // namespace

bool FileExists(std::string_view path)
{
    struct stat info {};
    return StatOf(path, info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(std::string_view path)
{
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool DriveExists(std::string_view drive)
{
    // The root needs no lookup; other drives must be folders first.
    return drive == "/" || (FolderExists(drive) && fs::IsMountRoot(drive));
}

} // namespace platform::fso
