// A mutex known to every process of the user by its name: an advisory lock on a lock file.
#pragma once

#include <string>
#include <string_view>

namespace platform::sync {

class NamedMutex {
public:
    // Creates (or opens) the lock file "<name>.lock" in the folder; the mutex is not owned.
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

// Where named mutexes of the user's session live: $XDG_RUNTIME_DIR, else the temporary folder.
std::string DefaultLockFolder();

} // namespace platform::sync
