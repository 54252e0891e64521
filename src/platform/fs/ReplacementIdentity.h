// What a replacement file must take over from the file it replaces so that only the content
// changes: owner, group, permission bits and extended attributes (ACLs among them), and the
// flushes that make the rename survive a crash.
#pragma once

#include <string_view>

#include <sys/types.h>

namespace platform::fs {

// Gives `replacement` the owner and group (before the mode, which a change of owner may clear),
// the permission bits and the extended attributes of `original`. Throws std::system_error; an
// extended attribute the replacement's file system cannot hold is not an error.
void CarryIdentity(int original, int replacement);

// The mode a file this program creates takes, as other programs' files do: 0666 less the umask.
mode_t NewFileMode();

// Flushes the folder holding `path`, so that a rename in it reaches the disk. Best effort: the
// rename has happened by then and cannot be undone.
void SyncFolderOf(std::string_view path);

} // namespace platform::fs
