#pragma once

#include <QPointer>
#include <QTimer>

#include <vector>

// Owns the pause of the background timers while a call is being dialled: the state machine's
// SIM-state, state-retry and card-settings timers and the load timers other windows register.
// Pause remembers which were running and stops them; Resume sets each running again exactly as
// remembered, and only after a pause.
class BackgroundTimers {
public:
    // Adds a timer (not owned); one destroyed meanwhile is skipped.
    void Add(QTimer* timer);

    void Pause();
    void Resume();
    bool IsPaused() const { return m_paused; }

private:
    struct Entry {
        QPointer<QTimer> timer;
        bool wasRunning = false;
    };

    std::vector<Entry> m_timers;
    bool m_paused = false;
};
