#pragma once

#include "platform/core/Clock.h"

#include <set>

namespace platform {

// A clock for tests whose time moves only when told to.
//
// - now() starts one day after the steady clock's epoch, so a default time point lies far behind.
// - sleepFor(d) and advance(d) move the time forward by d at once and wake every waiter.
// - waitUntil(cv, lock, deadline, pred) returns true as soon as pred() holds (another thread
//   changes the state and notifies cv as usual) and false once the manual time reaches the
//   deadline. Waiters register their condition variable with the clock so that advance() wakes
//   them; they also re-check in short real slices, so a notification that slips between a check
//   and the wait is never lost. No wait ever lasts for its real duration.
// - setAutoAdvance(true): a wait whose predicate is false jumps the time to its deadline at
//   once, for tests where the other side never answers.
//
// Install it with setClock(&manualClock) and restore with setClock(nullptr) before it dies.
class ManualClock final : public Clock {
public:
    ManualClock();

    TimePoint now() const override;
    void sleepFor(Duration d) override;
    bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline, const std::function<bool()>& pred) override;

    void advance(Duration d);
    void setAutoAdvance(bool on);

private:
    void moveToLocked(TimePoint t);
    // Returns true when the deadline is reached (after jumping to it when auto-advance is on).
    bool deadlineReached(TimePoint deadline);

    mutable std::mutex m_mutex;
    TimePoint m_now;
    bool m_autoAdvance = false;
    std::multiset<std::condition_variable*> m_waiters;
};

} // namespace platform
