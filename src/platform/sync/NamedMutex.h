// A mutex known to every process of the user by its name: an advisory lock on a lock file.
#pragma once

#include <string>
#include <string_view>

namespace platform::sync {

class NamedMutex {
public:
    // Creates (or opens) the lock file "<name>.lock" in the folder; the mutex is not owned. An
    // empty folder gives an invalid mutex.
    NamedMutex(std::string_view folder, std::string_view name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // False when the lock file could not be created or opened.
    bool IsValid() const { return fd_ >= 0; }
    const std::string& LockFilePath() const { return path_; }

    // Takes the mutex without waiting; false when another holder has it.
    bool TryLock();
    // Gives up what this object owns; false when the release failed.
    bool Unlock();
    bool IsOwned() const { return owned_; }

private:
    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
};

// Where named mutexes of the user's session live: $XDG_RUNTIME_DIR, else the user's own folder
// "quiddex-<uid>" (mode 0700) in the temporary folder, never the shared temporary folder itself.
// Empty when that folder cannot be made, or is not the user's alone: the mutex is then invalid.
std::string DefaultLockFolder();

} // namespace platform::sync
