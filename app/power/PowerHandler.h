#pragma once

#include "app/power/SuspendPolicy.h"
#include "engine/card/CardWorker.h"
#include "platform/WindowMessages.h"

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>

#include <functional>

class CardEngine;

// Owns the program's part in system suspend, through systemd-logind on the system bus: a
// blocking sleep inhibitor while suspend must be refused, a delay inhibitor otherwise so the
// card can be switched off first, and the answer to PrepareForSleep (suspend: card off and
// device state 1; resume: watch for the card again). Without a system bus nothing happens.
class PowerHandler : public QObject {
    Q_OBJECT

public:
    using ConditionsSource = std::function<SuspendConditions()>;

    // mainWindow receives WM_DEVICE_STATE NoCard (sent, so it is handled before the system sleeps).
    PowerHandler(CardEngine& engine, ConditionsSource conditions, HWND mainWindow,
                 QObject* parent = nullptr);
    ~PowerHandler() override;

    // Connects to logind; false (and nothing more happens) when there is no system bus or no logind.
    bool Connect();
    bool IsConnected() const { return m_connected; }

    // Takes or drops the blocking inhibitor to match the conditions now. Also run whenever the
    // UI thread has handled its events and is about to wait, so any change of the conditions is
    // followed at once without a timer.
    void UpdateInhibitor();
    bool WantsToRefuse() const;
    bool HoldsBlockInhibitor() const { return m_block.isValid(); }

    // The PrepareForSleep signal: true before the system sleeps, false after it woke up.
    void OnPrepareForSleep(bool start);

    // The Timer_Inhibit tick, called by the timer and directly by tests. A refused inhibitor is
    // asked for again only here, not on every message: the timer runs only after a refusal.
    void Timer_InhibitTimer()
    {
        m_inhibitRefused = false;
        UpdateInhibitor();
    }

    static constexpr int kInhibitCheckInterval = 1000;

private slots:
    void PrepareForSleep(bool start) { OnPrepareForSleep(start); }

private:
    QDBusUnixFileDescriptor Inhibit(const char* mode);

    CardEngine& m_engine;
    ConditionsSource m_conditions;
    HWND m_mainWindow;
    bool m_connected = false;
    bool m_sleeping = false;
    bool m_inhibitRefused = false;
    QDBusUnixFileDescriptor m_block;
    QDBusUnixFileDescriptor m_delay;
    QTimer Timer_Inhibit;
    CardCalls m_sleepCalls;
};
