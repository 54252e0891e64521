// A claim on a file this process locks, by device and inode: a file another thread of the process
// holds is waited for rather than refused, since the lock is there to keep other programs out
// (the threads of a folder walk read one file under two names, a link's and its target's, at the
// same time). A second claim on one thread is not waited for: its lock fails as it always did.
#pragma once

#include <sys/types.h>

namespace platform::storage {

class ThreadFileClaim {
public:
    ThreadFileClaim() noexcept = default;
    // Waits while another thread holds the file; holds nothing where this thread holds it already.
    static ThreadFileClaim Claim(dev_t device, ino_t inode);
    ThreadFileClaim(ThreadFileClaim&& other) noexcept;
    ThreadFileClaim& operator=(ThreadFileClaim&& other) noexcept;
    ThreadFileClaim(const ThreadFileClaim&) = delete;
    ThreadFileClaim& operator=(const ThreadFileClaim&) = delete;
    ~ThreadFileClaim();

private:
    void Release() noexcept;

    bool held_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace platform::storage
