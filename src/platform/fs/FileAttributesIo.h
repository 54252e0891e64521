// The file attributes and times that impose writes back, in the host's terms: read-only is the
// owner's write bit, hidden is a leading dot in the name (so it can only be read), and the
// creation time can be read where the file system keeps it but never set.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

enum class FileIoStatus {
    Ok,
    Missing,      // no such file
    OpenFailed,   // the file exists but could not be opened
    AccessFailed, // the attribute or time could not be read or written
    Unsupported,  // the host cannot set this attribute
};

struct FileTimes {
    std::timespec Access{};
    std::timespec Modify{};
    std::optional<std::timespec> Creation; // absent where the file system keeps none
};

// Whether the owner lacks write permission on the file.
FileIoStatus ReadReadOnlyFlag(std::string_view path, bool& readOnly);

// Sets or clears read-only by the owner's write bit alone; the other mode bits are read afresh,
// so no other change made to the file meanwhile is undone.
FileIoStatus SetReadOnlyFlag(std::string_view path, bool readOnly);

// Opens the file for reading and reads its three times.
FileIoStatus ReadFileTimes(std::string_view path, FileTimes& times);

FileIoStatus SetModifyTime(std::string_view path, const std::timespec& time);
FileIoStatus SetAccessTime(std::string_view path, const std::timespec& time);

// Always Unsupported: no Linux file system lets a program set the creation time.
FileIoStatus SetCreationTime(std::string_view path, const std::timespec& time);

// Hidden means a leading dot: Ok when the file already is as wanted, else Unsupported.
FileIoStatus SetHiddenFlag(std::string_view path, bool hidden);

} // namespace platform::fs
