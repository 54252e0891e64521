// Moving and copying a user's file to a new name without ever replacing what is there and without
// ever leaving a partial file under a final name: after any failure the file is whole at its old
// place, and a final name holds either nothing new or the whole file.
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace platform::fs {

// The system calls the transfers go through; tests replace single entries to force the failures
// a test machine cannot produce (a refused flag, another device, a full disk). Each answers as
// the system call does: -1 with errno set on failure.
struct TransferCalls {
    int (*RenameNoReplace)(const char* from, const char* to);
    int (*Link)(const char* from, const char* to);
    ssize_t (*Write)(int fd, const void* data, std::size_t size);
    int (*Fsync)(int fd);
};

// The calls in force; the system's by default.
const TransferCalls& CurrentTransferCalls();
// Installs other calls (null restores the system's); returns the ones in force before.
const TransferCalls* ReplaceTransferCalls(const TransferCalls* calls);

// Gives a regular file or a symbolic link a new name, also on another device (copied under a
// temporary name, flushed, named, and only then the source removed). A link is made again as a
// link to the same target, a relative target made absolute. 0 or the errno code; EEXIST when the
// target name is taken.
int MoveWithoutReplacing(std::string_view source, std::string_view target);

// Copies a regular file (mode and modification time kept) or a symbolic link (as above) to a new
// name; with `flush` the copy is on disk before it gets its name. 0 or the errno code; EEXIST when
// the target name is taken.
int CopyWithoutReplacing(std::string_view source, std::string_view target, bool flush = false);

// Copies what is left to read of `from` onto `to` through the calls in force. 0 or the errno code;
// ENOSPC when a write takes nothing.
int CopyContent(int from, int to);

} // namespace platform::fs
