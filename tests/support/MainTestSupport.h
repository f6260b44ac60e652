#pragma once

#include "EngineHarness.h"
#include "PumpUntil.h"
#include "ScriptedCardEngine.h"
#include "SettleCardCalls.h"

#include "app/state/DeviceStateHost.h"
#include "app/state/DeviceStateMachine.h"
#include "devengine/devctl.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/Bl_startup.h"
#include "platform/MessageIds.h"
#include "platform/MessagePump.h"
#include "platform/core/ManualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Runs what is queued now, several rounds, so states posted by state actions are handled and
// the card calls they ask for are answered.
inline void Drain()
{
    SettleCardCalls();
}

// Drains, round after round, until pred holds; gives up as PumpUntil does.
inline bool DrainUntil(const std::function<bool()>& pred)
{
    return PumpUntil([&] {
        Drain();
        return pred();
    });
}

class SimulatedEngine;

// Runs the main window's start-up against the simulated card until the device is ready: the
// card's clock moves on and the SIM-state poll is ticked as its timer would.
template <typename Mainform>
bool RunToReady(Mainform& mainform, SimulatedEngine& sim);

// The in-process simulated card as the engine's device, under a manual clock, with the engine's
// database in a scratch folder; with a window, also the engine started and its card-state and
// engine messages sent to that window (a main window starts the engine itself).
class SimulatedEngine {
public:
    explicit SimulatedEngine(const std::string& scenario, HWND window = nullptr)
        : m_window(window)
    {
        platform::setClock(&m_clock);
        m_engine = std::make_unique<EngineHarness>();
        m_engine->UseSimulatedCard(scenario);
        if (!window)
            return;
        BL_InstallMessageSink();
        BL_SetMainWindow(window);
        MEC_SetCallBackMeStateChanged(BL_OnMeStateChanged, 0);
        MEC_RegisterAppHandle(window, 0);
        m_startResult = MEC_Startup(0, 400, 0);
    }
    ~SimulatedEngine()
    {
        if (m_window)
            BL_SetMainWindow(nullptr);
        // The engine ends under the clock it ran with.
        m_engine.reset();
        platform::setClock(nullptr);
    }

    modemsim::SimulatedCard& Card() { return m_engine->Card(); }
    platform::ManualClock& Clock() { return m_clock; }
    int StartResult() const { return m_startResult; }

private:
    HWND m_window;
    platform::ManualClock m_clock;
    std::unique_ptr<EngineHarness> m_engine;
    int m_startResult = 0;
};

template <typename Mainform>
bool RunToReady(Mainform& mainform, SimulatedEngine& sim)
{
    return PumpUntil([&] {
        sim.Clock().advance(std::chrono::milliseconds(500));
        if (mainform.GetDeviceState() == DeviceState::SimAccepted)
            mainform.StateMachine().Timer_SimStateTimer();
        Drain();
        return mainform.GetDeviceState() == DeviceState::Ready;
    });
}
