#include "platform/core/ManualClock.h"

namespace platform {
namespace {
// A waiter re-checks its predicate and the manual time at least this often in real time.
constexpr auto kRecheckSlice = std::chrono::milliseconds(2);
} // namespace

ManualClock::ManualClock()
    : m_now(TimePoint(std::chrono::hours(24)))
{
}

Clock::TimePoint ManualClock::now() const
{
    std::lock_guard guard(m_mutex);
    return m_now;
}

void ManualClock::sleepFor(Duration d)
{
    advance(d);
}

void ManualClock::advance(Duration d)
{
    std::lock_guard guard(m_mutex);
    moveToLocked(m_now + d);
}

void ManualClock::setAutoAdvance(bool on)
{
    std::lock_guard guard(m_mutex);
    m_autoAdvance = on;
}

// Called with m_mutex held. Waiters unregister under m_mutex, so every cv notified here is alive.
void ManualClock::moveToLocked(TimePoint t)
{
    if (t > m_now)
        m_now = t;
    for (std::condition_variable* cv : m_waiters)
        cv->notify_all();
}

bool ManualClock::deadlineReached(TimePoint deadline)
{
    std::lock_guard guard(m_mutex);
    if (m_now >= deadline)
        return true;
    if (!m_autoAdvance)
        return false;
    moveToLocked(deadline);
    return true;
}

bool ManualClock::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            TimePoint deadline, const std::function<bool()>& pred)
{
    std::multiset<std::condition_variable*>::iterator registration;
    {
        std::lock_guard guard(m_mutex);
        registration = m_waiters.insert(&cv);
    }
    while (!pred() && !deadlineReached(deadline))
        cv.wait_for(lock, kRecheckSlice);
    {
        std::lock_guard guard(m_mutex);
        m_waiters.erase(registration);
    }
    return pred();
}

} // namespace platform
