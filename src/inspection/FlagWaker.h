// Wakes the threads that wait for a flag or a counter of the read-ahead without spinning: the
// setter makes one atomic store and takes the lock only when somebody waits for that flag, and a
// waiter sleeps on a condition variable instead of yielding in a loop. std::atomic::wait spins
// with sched_yield first and shares its futexes with every other address: with tens of thousands
// of jobs, most of the walk's system calls were that hand-off.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

class FlagWaker {
public:
    // Sequentially consistent throughout: a waiter marks the flag awaited and then reads it, the
    // setter sets it and then reads the mark, so one of them always sees the other.
    struct Flag {
        std::atomic<bool> set = false;
        std::atomic<bool> awaited = false;
    };

    void Set(Flag& flag)
    {
        flag.set.store(true);
        if (flag.awaited.load())
            WakeAll();
    }

    void Wait(Flag& flag)
    {
        if (flag.set.load())
            return;
        flag.awaited.store(true);
        Wait([&flag] { return flag.set.load(); });
    }

    // The same, giving up after `timeout`: whether the flag is set.
    template <typename Duration>
    bool WaitFor(Flag& flag, Duration timeout)
    {
        if (flag.set.load())
            return true;
        flag.awaited.store(true);
        return WaitFor([&flag] { return flag.set.load(); }, timeout);
    }

    // Call after a store that may make a waiter's condition true.
    void Wake()
    {
        if (waiters_.load() != 0)
            WakeAll();
    }

    // Returns once `ready()` holds; it is read under the lock after every wake-up.
    template <typename Ready>
    void Wait(Ready ready)
    {
        if (ready())
            return;
        std::unique_lock hold(lock_);
        waiters_.fetch_add(1);
        woken_.wait(hold, ready);
        waiters_.fetch_sub(1);
    }

    template <typename Ready, typename Duration>
    bool WaitFor(Ready ready, Duration timeout)
    {
        if (ready())
            return true;
        std::unique_lock hold(lock_);
        waiters_.fetch_add(1);
        const bool became = woken_.wait_for(hold, timeout, ready);
        waiters_.fetch_sub(1);
        return became;
    }

private:
    // The waiter reads its condition under the lock: taking it here means it is either asleep and
    // gets the notice, or has not read the condition yet.
    void WakeAll()
    {
        {
            const std::lock_guard hold(lock_);
        }
        woken_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable woken_;
    std::atomic<int> waiters_ = 0;
};
