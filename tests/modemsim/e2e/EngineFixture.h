#pragma once

#include "EngineHarness.h"

#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace modemsim {

using ::engineEvents;
using EngineEvents = ::EngineRecorder;

// The engine started against the in-process simulated card, with its database in a scratch
// folder, under a manual clock.
class EngineFixture : public testing::Test {
protected:
    ~EngineFixture() override;

    void start(const char* scenario);
    SimulatedCard& card() { return m_engine->Card(); }
    // Moves the manual time on by d, then waits until pred (checked under the events' lock)
    // holds: what the engine polls on its own falls due.
    bool advanceUntil(const std::function<bool()>& pred, std::chrono::seconds d = std::chrono::seconds(10));

    platform::ManualClock m_clock;
    std::unique_ptr<EngineHarness> m_engine;
};

} // namespace modemsim
