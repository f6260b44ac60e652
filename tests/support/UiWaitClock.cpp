/*
 * Implements a clock on which the UI thread's waits push time forward themselves and record their
 * length. Waits on other threads are registered so a test can tell when they only await time.
 */
#include "UiWaitClock.h"

#include <algorithm>

void UiWaitClock::sleepFor(Duration d)
{
    if (OnUiThread())
        Record(d);
    m_manual.sleepFor(d);
}

bool UiWaitClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
                            const std::function<bool()>& pred)
{
    // Other threads register their wait, with its lock and condition, so WaitingForTime can
    // inspect it, and they remove it on waking.
    if (!OnUiThread()) {
        std::multimap<std::thread::id, Waiter>::iterator entry;
        {
            std::lock_guard waiters(m_waitersMutex);
            entry = m_waiters.emplace(std::this_thread::get_id(), Waiter{deadline, lock.mutex(), &pred});
        }
        const bool met = m_manual.waitUntil(cv, lock, deadline, pred);
        std::lock_guard waiters(m_waitersMutex);
        m_waiters.erase(entry);
        return met;
    }
    const TimePoint start = now();
    bool met = pred();
    while (!met && now() < deadline) {
        // The other threads get the lock and the time to act on it.
        lock.unlock();
        if (m_settle)
            m_settle();
        else
            std::this_thread::yield();
        // Each step is at most kStep and never goes past the deadline: with 25 left, the steps are
        // 10, 10 and 5.
        m_manual.advance(std::min(kStep, std::chrono::duration_cast<Duration>(deadline - now())));
        lock.lock();
        met = pred();
    }
    Record(std::chrono::duration_cast<Duration>(now() - start));
    return met;
}

bool UiWaitClock::WaitingForTime(std::thread::id thread) const
{
    const TimePoint time = now();
    std::lock_guard waiters(m_waitersMutex);
    const auto [first, last] = m_waiters.equal_range(thread);
    return std::any_of(first, last, [&](const auto& entry) {
        const Waiter& waiter = entry.second;
        if (waiter.deadline <= time)
            return false;
        // A waiter whose condition holds is about to wake; one whose lock is taken is at work.
        std::unique_lock held(*waiter.mutex, std::try_to_lock);
        return held.owns_lock() && !(*waiter.pred)();
    });
}

void UiWaitClock::Record(Duration waited)
{
    Duration::rep longest = m_longest.load();
    // Retries until waited is stored or another thread has stored a longer wait.
    while (waited.count() > longest && !m_longest.compare_exchange_weak(longest, waited.count())) {
    }
}
