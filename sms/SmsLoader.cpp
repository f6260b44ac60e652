/*
 * Drives the loading of the card's messages with three repeating timers. Each tick tries one store
 * step off the UI thread through EngineTasks, and only one step runs at a time. ApplyStateRule
 * starts the timers the current device state needs, and in any other state stops them and resets
 * every flag. A successful step sets its flag, stops its own timer and applies the rule again,
 * which restarts nothing already done. The generation counter ties a result to the card present
 * when its step began, so a result that arrives after a reset is dropped.
 */
#include "sms/SmsLoader.h"

#include "engine/sms/TBL_sms.h"
#include "sms/SmsStoreAccess.h"

SmsLoader::SmsLoader(SmsStoreAccess& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    Timer_Init.setInterval(kInitInterval);
    Timer_Me.setInterval(kLoadInterval);
    Timer_Sim.setInterval(kLoadInterval);
    connect(&Timer_Init, &QTimer::timeout, this, &SmsLoader::Timer_InitTimer);
    connect(&Timer_Me, &QTimer::timeout, this, &SmsLoader::Timer_MeTimer);
    connect(&Timer_Sim, &QTimer::timeout, this, &SmsLoader::Timer_SimTimer);
}

void SmsLoader::DeviceStateChanged(DeviceState state)
{
    // Each state report applies the rule again, so coming back to a state restarts only the steps
    // not yet done.
    m_state = state;
    ApplyStateRule();
}

void SmsLoader::ApplyStateRule()
{
    switch (m_state) {
    case DeviceState::SimAccepted:
        // The isActive checks keep a repeated state report from restarting a running timer, which
        // would push its next tick back by a full interval.
        if (!m_initialised && !Timer_Init.isActive())
            Timer_Init.start();
        if (!m_modemLoaded && !Timer_Me.isActive())
            Timer_Me.start();
        break;
    case DeviceState::Ready:
        if (!m_simLoaded && !Timer_Sim.isActive())
            Timer_Sim.start();
        break;
    default:
        // A step still running belongs to the card that went.
        ++m_generation;
        // With the flags cleared, the next SimAccepted starts again from setting up the message
        // service.
        m_initialised = m_simLoaded = m_modemLoaded = false;
        Timer_Init.stop();
        Timer_Me.stop();
        Timer_Sim.stop();
        break;
    }
}

void SmsLoader::RunStep(std::function<int()> work, std::function<void()> succeeded)
{
    // m_running is shared by all three timers: a tick that comes while any step runs does nothing,
    // and its timer tries again at the next tick.
    if (m_running)
        return;
    m_running = true;
    const unsigned generation = m_generation;
    // The callback always clears m_running, also for a failed or stale result, so the next tick
    // can start a step. succeeded runs only on 0 from the same generation: a step begun at
    // generation 3 whose card went (now 4) changes nothing.
    m_tasks.Run<int>(std::move(work), [this, generation, succeeded = std::move(succeeded)](int result) {
        m_running = false;
        if (result == 0 && generation == m_generation)
            succeeded();
    });
}

void SmsLoader::Timer_InitTimer()
{
    if (m_initialised)
        return;
    // The work captures only the store pointer, not this, so the part that runs off the UI thread
    // uses none of the loader's members.
    SmsStoreAccess* store = &m_store;
    RunStep([store] { return store->InitSmsSet(); }, [this] {
        m_initialised = true;
        Timer_Init.stop();
        ApplyStateRule();
    });
}

void SmsLoader::Timer_MeTimer()
{
    // The modem memory is read only after the service was set up; until then each tick returns at
    // once while the timer keeps running.
    if (!m_initialised || m_modemLoaded)
        return;
    SmsStoreAccess* store = &m_store;
    RunStep([store] { return store->LoadStorage(TBL_sms::ModemStorage); }, [this] {
        m_modemLoaded = true;
        Timer_Me.stop();
        ApplyStateRule();
        // m_loaded runs after the rule was applied again, so it sees the flags and timers already
        // updated.
        if (m_loaded)
            m_loaded();
    });
}

void SmsLoader::Timer_SimTimer()
{
    // Reading the SIM needs the message service set up, which state 11 does first.
    if (!m_initialised || m_simLoaded)
        return;
    SmsStoreAccess* store = &m_store;
    RunStep([store] { return store->LoadStorage(TBL_sms::SimStorage); }, [this] {
        m_simLoaded = true;
        Timer_Sim.stop();
        ApplyStateRule();
        if (m_loaded)
            m_loaded();
    });
}
