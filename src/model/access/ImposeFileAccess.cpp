/*
 * Passes each call straight on to the platform's file functions and returns their status
 * unchanged, so an override sees exactly what the real call would get.
 */
#include "model/access/ImposeFileAccess.h"

namespace fs = platform::fs;

fs::FileIoStatus ImposeFileAccess::ReadReadOnly(std::string_view path, bool& readOnly)
{
    return fs::ReadReadOnlyFlag(path, readOnly);
}

fs::FileIoStatus ImposeFileAccess::SetReadOnly(std::string_view path, bool readOnly)
{
    return fs::SetReadOnlyFlag(path, readOnly);
}

fs::FileIoStatus ImposeFileAccess::ReadTimes(std::string_view path, fs::FileTimes& times)
{
    return fs::ReadFileTimes(path, times);
}

fs::FileIoStatus ImposeFileAccess::SetModifyTime(std::string_view path, const std::timespec& time)
{
    return fs::SetModifyTime(path, time);
}

ImposeFileAccess& SystemImposeFileAccess()
{
    // Built on the first call and shared by every caller, who must not delete it.
    static ImposeFileAccess access;
    return access;
}
