#pragma once

#include "ScratchDir.h"

#include "devengine/DeviceSelection.h"
#include "devengine/devctl.h"
#include "modemsim/transport/InProcessCard.h"
#include "platform/core/Clock.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// What the device engine handed to the program's callbacks and message sink. The engine's
// threads write; tests read under the mutex or wait for what they expect.
struct EngineRecorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> cardStates;
    std::vector<MEC_RegistrationNotice> notices;
    std::vector<std::string> systemTypes;
    std::vector<std::pair<unsigned, uintptr_t>> messages;
    std::vector<MEC_UssdReply> ussdReplies; // copies of what WM_ENGINE_USSD_DATA pointed to
    std::vector<std::pair<unsigned, MEC_StkRecord>> toolkit; // WM_ENGINE_STK_* and their records
    std::vector<std::string> callers;  // what the incoming-call callback received
    // The call events in the order they came: "COMING <number>" for the incoming-call
    // callback, "CONNECTED", "RELEASED", "IDLE", "MISSED" and "DIAL <wParam>" for the messages.
    std::vector<std::string> callLog;

    void clear();
    // Waits on platform::clock() (a manual clock in tests, so without sleeping) until pred,
    // checked under the mutex, holds.
    bool waitUntil(const std::function<bool()>& pred);
    bool waitForMessage(unsigned msg, uintptr_t wParam);
};

// The recorder the harness's callbacks write to.
EngineRecorder& engineEvents();

// Sets up the device engine for a test and takes it down again: db.dat in a scratch folder of
// its own (no test changes the working directory), the callbacks and message sink recording into
// engineEvents(), and as the device the in-process simulated card or links the test makes. A
// test that starts the engine through the program's own start-up (the main window) has that
// start-up install its callbacks over these.
class EngineHarness {
public:
    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // The simulated card in scenario is the device.
    void UseSimulatedCard(const std::string& scenario);
    // The links factory makes are the device, named "scripted".
    void UseLinks(devengine::LinkFactory factory);
    // No card at all: the engine's store alone.
    void UseNoCard();
    // MEC_Startup, then the recorder's window named to the engine.
    int Start();

    modemsim::SimulatedCard& Card() { return m_card->card(); }
    const ScratchDir& Dir() const { return m_dir; }

private:
    ScratchDir m_dir{"engine"};
    std::unique_ptr<modemsim::InProcessCard> m_card;
    bool m_links = false;
};
