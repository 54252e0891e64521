/*
 * Lets one thread at a time hold a file, through a process-wide map from device and inode to the
 * holding thread. Claim adds the entry, and the destructor or a move assignment removes it through
 * Release and wakes the waiters.
 */
#include "platform/storage/compound/ThreadFileClaim.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::storage {
namespace {

struct Claims {
    std::mutex lock;
    std::condition_variable released;
    std::map<std::pair<dev_t, ino_t>, std::thread::id> held;
};

Claims& TheClaims()
{
    static Claims claims;
    return claims;
}

} // namespace

ThreadFileClaim ThreadFileClaim::Claim(dev_t device, ino_t inode)
{
    Claims& claims = TheClaims();
    const std::pair key(device, inode);
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock hold(claims.lock);
    // The wait gives up the mutex, so the map is searched again after each wake: another waiter
    // may have taken the file first.
    for (;;) {
        const auto found = claims.held.find(key);
        if (found == claims.held.end())
            break;
        // Waiting for itself would never end. The empty claim releases nothing, so the thread's
        // first claim stays in force.
        if (found->second == self)
            return {};
        claims.released.wait(hold);
    }
    claims.held.emplace(key, self);
    ThreadFileClaim claim;
    claim.held_ = true;
    claim.device_ = device;
    claim.inode_ = inode;
    return claim;
}

ThreadFileClaim::ThreadFileClaim(ThreadFileClaim&& other) noexcept
    : held_(std::exchange(other.held_, false)), device_(other.device_), inode_(other.inode_)
{}

ThreadFileClaim& ThreadFileClaim::operator=(ThreadFileClaim&& other) noexcept
{
    if (this != &other) {
        // The claim held so far must go before its key is overwritten, or its entry would stay in
        // the map.
        Release();
        held_ = std::exchange(other.held_, false);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

ThreadFileClaim::~ThreadFileClaim()
{
    Release();
}

void ThreadFileClaim::Release() noexcept
{
    if (!std::exchange(held_, false))
        return;
    Claims& claims = TheClaims();
    {
        const std::lock_guard hold(claims.lock);
        claims.held.erase({device_, inode_});
    }
    // Waiters for different files share one condition, so all are woken and each checks its own
    // key.
    claims.released.notify_all();
}

} // namespace platform::storage
