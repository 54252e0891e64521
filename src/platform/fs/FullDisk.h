// A file system that takes no more data (full, over quota, read-only) ends a run of writes: the
// first such failure is named once instead of once a file. While a FullDiskWatch lives, every
// writer of this layer tells it of the failures it meets.
#pragma once

#include <string>

namespace platform::fs {

// ENOSPC, EDQUOT and EROFS: no later file of the run can be written there either.
bool IsFullDiskError(int error);

// The words a box names the cause with ("the disk is full" ...).
std::string FullDiskCause(int error);

class FullDiskWatch {
public:
    FullDiskWatch(); // the newest watch is the one told
    ~FullDiskWatch();
    FullDiskWatch(const FullDiskWatch&) = delete;
    FullDiskWatch& operator=(const FullDiskWatch&) = delete;

    // The first full-disk error met while the watch lived; 0 without one.
    int Error() const;

private:
    FullDiskWatch* previous_;
    int error_ = 0;
    friend void NoteWriteError(int error);
    friend int CurrentFullDiskError();
};

// The full-disk error the newest watch holds; 0 without a watch or without one met. A caller deep
// in a run leaves the naming to the run's end.
int CurrentFullDiskError();

// Called by writers with the errno of a failed write; only full-disk errors are kept.
void NoteWriteError(int error);

// For a write whose failure does not carry its cause (a file copy that a full disk ended may say
// EIO): when the file system that holds `path` has no block left for the user, it is noted as full.
void NoteFailedWriteIn(const std::string& path);

} // namespace platform::fs
