/*
 * Installs the manual clock, builds and starts the engine harness on a scenario, and tears it down
 * before the clock is removed.
 */
#include "EngineFixture.h"

namespace modemsim {

void EngineFixture::start(const char* scenario)
{
    // The clock is set before the engine is built so its timing runs on manual time.
    platform::setClock(&m_clock);
    m_engine = std::make_unique<EngineHarness>();
    m_engine->UseSimulatedCard(scenario);
    // ASSERT_* in a void function returns only from start(), so the calling test goes on after a
    // failed start.
    ASSERT_EQ(m_engine->Start(), 0);
    ASSERT_EQ(MEC_Echo(), 0);
    ASSERT_EQ(MEC_ClearEcho(), 0);
}

bool EngineFixture::advanceUntil(const std::function<bool()>& pred, std::chrono::seconds d)
{
    m_clock.advance(d);
    return engineEvents().waitUntil(pred);
}

EngineFixture::~EngineFixture()
{
    // The engine ends under the clock it ran with.
    m_engine.reset();
    // The clock is cleared only after reset() has ended the engine.
    platform::setClock(nullptr);
}

} // namespace modemsim
