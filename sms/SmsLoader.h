#pragma once

#include "engine/AppStates.h"
#include "ui_common/EngineTask.h"

#include <QObject>
#include <QTimer>

#include <functional>

class SmsStoreAccess;

// Owns the reading of the card's messages as the device comes up: in device state 11 the
// message service is set up and then the modem memory (with the PC store) read, in state 12
// the SIM; each step retries at its timer's next tick until it succeeds. Leaving those states
// forgets what was read, also what a step still running then brings. The store is called off
// the UI thread.
class SmsLoader : public QObject {
    Q_OBJECT

public:
    static constexpr int kInitInterval = 1000;
    static constexpr int kLoadInterval = 2000;

    explicit SmsLoader(SmsStoreAccess& store, QObject* parent = nullptr);

    void DeviceStateChanged(DeviceState state);

    bool Initialised() const { return m_initialised; }
    bool SimLoaded() const { return m_simLoaded; }
    bool ModemLoaded() const { return m_modemLoaded; }
    // Runs after each storage that was read.
    void OnLoaded(std::function<void()> loaded) { m_loaded = std::move(loaded); }

    // The timers, for the pause while a call is dialled; their ticks, called by tests directly.
    QTimer& InitTimer() { return Timer_Init; }
    QTimer& ModemTimer() { return Timer_Me; }
    QTimer& SimTimer() { return Timer_Sim; }
    void Timer_InitTimer();
    void Timer_MeTimer();
    void Timer_SimTimer();
    bool Busy() const { return m_running; }

private:
    void ApplyStateRule();
    // Runs work off the UI thread unless a step runs already; succeeded runs when work gave 0
    // and the card is still the same.
    void RunStep(std::function<int()> work, std::function<void()> succeeded);

    SmsStoreAccess& m_store;
    DeviceState m_state = DeviceState::NoCard;
    bool m_initialised = false;
    bool m_simLoaded = false;
    bool m_modemLoaded = false;
    bool m_running = false;
    unsigned m_generation = 0;
    std::function<void()> m_loaded;
    QTimer Timer_Init;
    QTimer Timer_Me;
    QTimer Timer_Sim;
    EngineTasks m_tasks;
};
