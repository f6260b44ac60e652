#pragma once

#include "platform/core/ManualClock.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <map>
#include <thread>

// A manual clock that measures how long the UI thread (the one that made it) waits on it. Other
// threads wait as on a ManualClock, until the test advances the time. A wait of the UI thread
// moves the time on by itself, in small steps, until its condition holds or its deadline comes,
// and the time that passed is its length: so a test sees how long the UI thread would have been
// blocked, without sleeping and without hanging.
class UiWaitClock final : public platform::Clock {
public:
    static constexpr Duration kStep{10};

    UiWaitClock() = default;

    TimePoint now() const override { return m_manual.now(); }
    void sleepFor(Duration d) override;
    bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, TimePoint deadline,
                   const std::function<bool()>& pred) override;

    void advance(Duration d) { m_manual.advance(d); }
    // Called by a waiting UI thread before each step of time, without the wait's lock: lets the
    // other threads do what they can before the time moves on.
    void SetSettle(std::function<void()> settle) { m_settle = std::move(settle); }
    // The longest single wait of the UI thread since the start or the last reset.
    Duration LongestUiWait() const { return Duration(m_longest.load()); }
    void ResetLongestUiWait() { m_longest = 0; }
    // True while thread waits on the clock for a time still to come and its condition does not
    // hold: it does nothing until the time moves or another thread changes its condition.
    bool WaitingForTime(std::thread::id thread) const;

private:
    bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }
    void Record(Duration waited);

    platform::ManualClock m_manual;
    std::function<void()> m_settle;
    const std::thread::id m_uiThread = std::this_thread::get_id();
    std::atomic<Duration::rep> m_longest{0};
    mutable std::mutex m_waitersMutex;
    struct Waiter {
        TimePoint deadline;
        std::mutex* mutex;
        const std::function<bool()>* pred;
    };
    std::multimap<std::thread::id, Waiter> m_waiters;
};
