#pragma once

#include "app/state/CardEngineCalls.h"
#include "app/state/DeviceStateHost.h"
#include "app/state/DeviceStateMachine.h"
#include "devengine/devctl.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/Bl_startup.h"
#include "modemsim/transport/InProcessCard.h"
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

// The real card calls with results a test overrides: each entry holds the results to give, one
// per call, before the real call takes over again.
class ScriptedCardCalls final : public CardEngineCalls {
public:
    std::map<std::string, std::deque<int>> failures;
    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> pins;

    int Echo() override { return Run("Echo", [] { return RealCardEngineCalls().Echo(); }); }
    int ClearEcho() override { return RealCardEngineCalls().ClearEcho(); }
    int GetOperationMode(OperationMode& m) override
    {
        return Run("GetOperationMode", [&] { return RealCardEngineCalls().GetOperationMode(m); });
    }
    int SetOperationMode(OperationMode m) override
    {
        return Run("SetOperationMode", [&] { return RealCardEngineCalls().SetOperationMode(m); });
    }
    int GetPinState(std::uint8_t& s) override
    {
        return Run("GetPinState", [&] { return RealCardEngineCalls().GetPinState(s); });
    }
    int SetPin(const char* code, const char* newPin) override
    {
        pins.emplace_back(code, newPin ? newPin : "");
        return RealCardEngineCalls().SetPin(code, newPin);
    }
    int IfPinEnable(std::uint8_t& e) override { return RealCardEngineCalls().IfPinEnable(e); }
    int TestSimState(std::uint8_t& r) override
    {
        return Run("TestSimState", [&] { return RealCardEngineCalls().TestSimState(r); });
    }
    int NetcardStart() override { return Run("NetcardStart", [] { return RealCardEngineCalls().NetcardStart(); }); }
    int NetcardStop() override { return Run("NetcardStop", [] { return RealCardEngineCalls().NetcardStop(); }); }
    int SetModemPara(const std::string& a, const std::string& b, const std::string& c) override
    {
        return RealCardEngineCalls().SetModemPara(a, b, c);
    }
    int SetIsDialing(std::uint8_t d) override { return RealCardEngineCalls().SetIsDialing(d); }
    int Poweroff() override { return Run("Poweroff", [] { return RealCardEngineCalls().Poweroff(); }); }
    int EnableCheckCard() override { return Run("EnableCheckCard", [] { return RealCardEngineCalls().EnableCheckCard(); }); }
    int DisableCheckCard() override { return Run("DisableCheckCard", [] { return RealCardEngineCalls().DisableCheckCard(); }); }
    int GetEmergencyCall(std::vector<std::string>& numbers) override
    {
        return RealCardEngineCalls().GetEmergencyCall(numbers);
    }
    int RefreshFieldSizes() override { return Run("RefreshFieldSizes", [] { return 0; }); }
    int ReadDefaultModemParams(std::string& a, std::string& b, std::string& c) override
    {
        return Run("ReadDefaultModemParams", [&] { return RealCardEngineCalls().ReadDefaultModemParams(a, b, c); });
    }

    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call == name;
        return n;
    }

private:
    int Run(const std::string& name, const std::function<int()>& real)
    {
        calls.push_back(name);
        auto it = failures.find(name);
        if (it != failures.end() && !it->second.empty()) {
            const int result = it->second.front();
            it->second.pop_front();
            return result;
        }
        return real();
    }
};

// Lets queued messages run until pred holds; engine threads post from their own time, so this
// waits for events (never sleeps) and gives up after a few seconds of real time.
inline bool PumpUntil(const std::function<bool()>& pred)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        platform::ProcessPendingMessages();
    }
    return true;
}

// Runs what is queued now, several rounds, so states posted by state actions are handled.
inline void Drain()
{
    for (int round = 0; round < 20; ++round)
        platform::ProcessPendingMessages();
}

// The in-process simulated card as the engine's device, under a manual clock; with a window,
// also the engine started and its card-state and engine messages sent to that window (a main
// window starts the engine itself).
class SimulatedEngine {
public:
    explicit SimulatedEngine(const std::string& scenario, HWND window = nullptr)
        : m_window(window)
    {
        platform::setClock(&m_clock);
        m_card = modemsim::installInProcessCard(scenario);
        MEC_SetDevice("sim");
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
        if (m_window) {
            MEC_Shutdown();
            MEC_RegisterAppHandle(nullptr, 1);
            MEC_SetCallBackMeStateChanged(nullptr, 0);
            BL_SetMainWindow(nullptr);
        }
        m_card.reset();
        platform::setClock(nullptr);
    }

    modemsim::SimulatedCard& Card() { return m_card->card(); }
    platform::ManualClock& Clock() { return m_clock; }
    int StartResult() const { return m_startResult; }

private:
    HWND m_window;
    platform::ManualClock m_clock;
    std::unique_ptr<modemsim::InProcessCard> m_card;
    int m_startResult = 0;
};
