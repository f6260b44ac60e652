/*
 * Runs a background thread that keeps track of whether the card is reachable and reports changes
 * through the Actions callbacks. The constructor starts the thread on run(). linkGone, setEnabled
 * and setPolling only change flags under m_mutex and wake the thread, so the actual work happens
 * on the loop. Each loop pass handles a closed link, reconnects an absent card once per period,
 * reports 1 or 2 only when the state differs from the last report, and runs poll on its own
 * schedule. Every action runs with the mutex released, and stop (also called by the destructor)
 * ends the loop and joins the thread.
 */
#include "devengine/engine/CardWatch.h"

#include "platform/core/Clock.h"
#include "platform/core/ThreadName.h"

namespace devengine {

// m_lastReported starts at the constructor's present value, so a card already there is not
// announced again. An absent one starts at 0, so the first successful connect reports 1.
CardWatch::CardWatch(Actions actions, bool present, std::chrono::milliseconds period)
    : m_actions(std::move(actions))
    , m_period(period)
    , m_present(present)
    , m_lastReported(present ? 1 : 0)
{
    // m_thread is declared last, so every other member is initialised before run() starts reading
    // them.
    m_thread = std::thread([this] {
        platform::nameThisThread("md-card-watch");
        run();
    });
}

CardWatch::~CardWatch()
{
    stop();
}

// Only raises a flag; disconnect runs later on the watch thread, never inside the caller's own
// thread.
void CardWatch::linkGone()
{
    std::lock_guard lock(m_mutex);
    m_gone = true;
    m_wake.notify_all();
}

void CardWatch::setEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    // Only a switch from disabled to enabled counts, so repeated setEnabled(true) calls do not
    // trigger a new report.
    if (enabled && !m_enabled)
        m_enabledAgain = true;
    m_enabled = enabled;
    m_wake.notify_all();
}

void CardWatch::setPolling(bool polling)
{
    std::lock_guard lock(m_mutex);
    m_polling = polling;
    m_wake.notify_all();
}

// Calling stop a second time finds the thread no longer joinable and only sets the flag again.
// Because it joins, it must not be called from inside an action, which runs on the thread being
// joined.
void CardWatch::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CardWatch::reportLocked(uint8_t state, std::unique_lock<std::mutex>& lock)
{
    // Drops repeats: with m_lastReported at 1, report(1) does nothing, while report(2) is passed
    // on and recorded.
    if (m_lastReported == state)
        return;
    m_lastReported = state;
    // The mutex is released around the callback, so report may call back into setEnabled or
    // setPolling without blocking on m_mutex.
    lock.unlock();
    m_actions.report(state);
    lock.lock();
}

void CardWatch::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_gone) {
            m_gone = false;
            m_present = false;
            lock.unlock();
            m_actions.disconnect();
            lock.lock();
            if (m_enabled)
                reportLocked(2, lock);
        }
        if (m_enabledAgain) {
            m_enabledAgain = false;
            // Forgetting the last report makes a card that stayed present be reported as 1 again.
            // For example, disabling and then re-enabling while the card is present goes 1 → 0 →
            // report(1).
            m_lastReported = 0;
        }
        // The m_stopping check matters because stop can arrive while disconnect ran with the lock
        // released.
        if (m_enabled && !m_present && !m_stopping) {
            lock.unlock();
            bool reached = m_actions.connect();
            lock.lock();
            m_present = reached;
        }
        if (m_enabled && m_present)
            reportLocked(1, lock);

        const bool polling = m_enabled && m_present && m_polling && m_actions.poll;
        auto somethingToDo = [this, polling] {
            return m_stopping || m_gone || m_enabledAgain || m_polling != polling;
        };
        // Dropping the schedule when polling stops makes the first poll after polling resumes run
        // at once.
        if (!polling)
            m_pollDue.reset();
        if (m_enabled && !m_present) {
            platform::clock().waitFor(m_wake, lock, m_period, somethingToDo);
        } else if (polling) {
            // Polls keep a schedule of their own (the first one at once), so a poll that was
            // due while the last one ran follows at once; one far behind starts a new schedule.
            const auto now = platform::clock().now();
            // With a period of 1000 ms and a due time of 10.0 s, a wake at 10.5 s polls and moves
            // the due time to 11.0 s. A wake at 12.5 s finds 11.0 + 1.0 < 12.5, so a new schedule
            // starts at 12.5 s.
            if (!m_pollDue || *m_pollDue + m_period < now)
                m_pollDue = now;
            if (*m_pollDue <= now) {
                *m_pollDue += m_period;
                lock.unlock();
                m_actions.poll();
                lock.lock();
            } else {
                platform::clock().waitUntil(m_wake, lock, *m_pollDue, somethingToDo);
            }
        } else {
            m_wake.wait(lock, somethingToDo);  // nothing to poll: wait for news only
        }
    }
}

} // namespace devengine
