/*
 * Keeps a list of registered timers: Pause records which of them run and stops them all, and
 * Resume restarts exactly those.
 */
#include "app/state/BackgroundTimers.h"

void BackgroundTimers::Add(QTimer* timer)
{
    m_timers.push_back({timer, false});
}

void BackgroundTimers::Pause()
{
    // A second pause (a call state 1 then 6) keeps what the first one remembered.
    const bool firstPause = !m_paused;
    m_paused = true;
    for (Entry& entry : m_timers) {
        const bool running = entry.timer && entry.timer->isActive();
        // On a repeated pause a timer counts as running if either pause saw it running, so one
        // that ran at the first pause still restarts.
        entry.wasRunning = firstPause ? running : entry.wasRunning || running;
        if (entry.timer)
            entry.timer->stop();
    }
}

void BackgroundTimers::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    for (Entry& entry : m_timers) {
        if (!entry.timer)
            continue;
        if (entry.wasRunning)
            entry.timer->start();
        else
            entry.timer->stop();
    }
}
