#pragma once

#include "devengine/devctl.h"
#include "modemsim/transport/InProcessCard.h"
#include "platform/MessagePump.h"
#include "platform/core/AppDirectory.h"
#include "platform/core/ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

// The device engine started against the in-process simulated card of a scenario, under a
// manual clock, in a scratch working directory (the engine keeps db.dat there).
class SimCardEngine {
public:
    explicit SimCardEngine(const std::string& scenario)
        : m_previousDir(QDir::currentPath())
        , m_previousAppDir(platform::appDir())
    {
        platform::setClock(&m_clock);
        QDir::setCurrent(m_dir.path());
        m_card = modemsim::installInProcessCard(scenario);
        MEC_SetMessageSink([](void*, unsigned, std::uintptr_t, std::intptr_t) { return 1; },
                           [](void*, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
        MEC_SetDevice("sim");
        // The engine keeps db.dat in the application directory.
        platform::setAppDir(m_dir.path().toStdString());
        m_startResult = MEC_Startup(0, 400, 0);
        MEC_Echo();
        MEC_ClearEcho();
    }
    ~SimCardEngine()
    {
        MEC_Shutdown();
        platform::setAppDir(m_previousAppDir);
        m_card.reset();
        platform::setClock(nullptr);
        QDir::setCurrent(m_previousDir);
    }

    modemsim::SimulatedCard& Card() { return m_card->card(); }
    platform::ManualClock& Clock() { return m_clock; }
    int StartResult() const { return m_startResult; }
    QString Directory() const { return m_dir.path(); }

private:
    QString m_previousDir;
    std::filesystem::path m_previousAppDir;
    QTemporaryDir m_dir;
    platform::ManualClock m_clock;
    std::unique_ptr<modemsim::InProcessCard> m_card;
    int m_startResult = 0;
};

// Lets events run until pred holds, advancing the manual clock by step each round (engine
// threads answer in their own time, so this waits for events and never sleeps); gives up after
// limitMs of real time.
inline bool RunUntil(const std::function<bool()>& pred, platform::ManualClock* clock = nullptr,
                     std::chrono::milliseconds step = std::chrono::milliseconds(500), int limitMs = 10000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        if (clock)
            clock->advance(step);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        platform::ProcessPendingMessages();
    }
    return true;
}
