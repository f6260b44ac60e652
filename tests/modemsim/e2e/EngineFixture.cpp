#include "EngineFixture.h"

#include <cstdlib>
#include <cstring>

namespace modemsim {

namespace {

void onCardState(uint8_t state)
{
    EngineEvents& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.cardStates.push_back(state);
    e.changed.notify_all();
}

void onRegistration(const MEC_RegistrationNotice* notice)
{
    EngineEvents& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.notices.push_back(*notice);
    e.changed.notify_all();
}

void onSystemType(const char* type)
{
    EngineEvents& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.systemTypes.emplace_back(type);
    e.changed.notify_all();
}

int onPost(void*, unsigned msg, uintptr_t wParam, intptr_t)
{
    EngineEvents& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.messages.emplace_back(msg, wParam);
    e.changed.notify_all();
    return 1;
}

intptr_t onSend(void* window, unsigned msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg == WM_ENGINE_USSD_DATA && lParam) {
        EngineEvents& e = engineEvents();
        std::lock_guard lock(e.mutex);
        e.ussdReplies.push_back(*reinterpret_cast<const MEC_UssdReply*>(lParam));
    }
    return onPost(window, msg, wParam, lParam);
}

int g_window;

} // namespace

EngineEvents& engineEvents()
{
    static EngineEvents events;
    return events;
}

void EngineFixture::start(const char* scenario)
{
    platform::setClock(&m_clock);
    m_previousDir = std::filesystem::current_path();
    char pattern[] = "/tmp/modemsim-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    std::filesystem::current_path(m_dir);

    engineEvents().clear();
    m_sim = installInProcessCard(scenario);
    MEC_SetCallBackMeStateChanged(&onCardState, 0);
    MEC_SetCallBackZdonNotify(&onRegistration, 0);
    MEC_SetCallBackZpasNotify(&onSystemType, 0);
    MEC_SetMessageSink(&onPost, &onSend);
    ASSERT_EQ(MEC_SetDevice("sim"), 0);
    ASSERT_EQ(MEC_Startup(0, 400, 0), 0);
    m_started = true;
    MEC_RegisterAppHandle(&g_window, 0);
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
    if (m_started)
        MEC_Shutdown();
    m_sim.reset();
    platform::setClock(nullptr);
    if (!m_dir.empty()) {
        std::filesystem::current_path(m_previousDir);
        std::filesystem::remove_all(m_dir);
    }
}

} // namespace modemsim
