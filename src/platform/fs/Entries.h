// Tests and changes of single file-system entries: existence, folders, mount roots, the owner's
// write bit, creation, renaming and the write probe of a folder. Failures come back as errno codes.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// The path with one trailing separator removed (the root "/" stays as it is).
std::string WithoutTrailingSeparator(std::string_view path);

// The entry itself exists (a dangling symbolic link counts).
bool EntryExists(std::string_view path);

// The path names an existing file or folder, following symbolic links.
bool TargetExists(std::string_view path);

// The path names an existing folder, following symbolic links.
bool IsFolder(std::string_view path);

// The path is the file-system root or the root of a mount.
bool IsMountRoot(std::string_view path);

// The owner's write bit is clear: what the system calls a read-only entry.
bool IsOwnerReadOnly(std::string_view path);

// Creates one folder (the parent must exist); 0 or the errno code.
int MakeFolder(std::string_view path);

// Renames a file or folder; an existing target is never replaced. 0 or the errno code.
int MoveEntry(std::string_view source, std::string_view target);

// Creates, closes and deletes a probe file of the given name in the folder; true when that
// succeeded. A file of that name that already exists is left untouched (another name is probed).
bool CanCreateFileIn(std::string_view folder, std::string_view probeName);

} // namespace platform::fs
