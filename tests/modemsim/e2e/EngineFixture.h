#pragma once

#include "modemsim/transport/InProcessCard.h"

#include "devengine/devctl.h"
#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace modemsim {

// What the engine reported through its callbacks and posted messages.
struct EngineEvents {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> cardStates;
    std::vector<MEC_RegistrationNotice> notices;
    std::vector<std::string> systemTypes;
    std::vector<std::pair<unsigned, uintptr_t>> messages;
    std::vector<MEC_UssdReply> ussdReplies;  // copies of what WM_ENGINE_USSD_DATA pointed to

    void clear()
    {
        std::lock_guard lock(mutex);
        cardStates.clear();
        notices.clear();
        systemTypes.clear();
        messages.clear();
        ussdReplies.clear();
    }

    // Waits (on the manual clock, so without sleeping) until pred holds.
    bool waitUntil(const std::function<bool()>& pred)
    {
        std::unique_lock lock(mutex);
        return platform::clock().waitFor(changed, lock, std::chrono::hours(1), pred);
    }

    bool waitForMessage(unsigned msg, uintptr_t wParam)
    {
        return waitUntil([&] {
            for (const auto& [m, w] : messages) {
                if (m == msg && w == wParam)
                    return true;
            }
            return false;
        });
    }
};

EngineEvents& engineEvents();

// The engine started against the in-process simulated card, in a scratch working directory
// (the engine keeps db.dat there), under a manual clock.
class EngineFixture : public testing::Test {
protected:
    ~EngineFixture() override;

    void start(const char* scenario);
    SimulatedCard& card() { return m_sim->card(); }
    // Moves the manual time on by d, then waits until pred (checked under the events' lock)
    // holds: what the engine polls on its own falls due.
    bool advanceUntil(const std::function<bool()>& pred, std::chrono::seconds d = std::chrono::seconds(10));

    platform::ManualClock m_clock;
    std::unique_ptr<InProcessCard> m_sim;
    std::filesystem::path m_previousDir;
    std::filesystem::path m_dir;
    bool m_started = false;
};

} // namespace modemsim
