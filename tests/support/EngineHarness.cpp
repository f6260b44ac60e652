/*
 * Implements the recorder and the harness. Each engine callback and the message sink append to the
 * single engineEvents() recorder under its mutex and notify changed, so waitUntil wakes on every
 * event. The constructor clears the recorder, puts db.dat in the scratch folder and installs the
 * callbacks. A test then picks a device with one of the Use methods and calls Start. The
 * destructor shuts the engine down and removes everything it installed.
 */
#include "EngineHarness.h"

#include <chrono>

namespace {

// Each callback locks, appends and notifies, so a waiter re-checks its predicate after every
// event.
void onCardState(uint8_t state)
{
    EngineRecorder& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.cardStates.push_back(state);
    e.changed.notify_all();
}

void onRegistration(const MEC_RegistrationNotice* notice)
{
    EngineRecorder& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.notices.push_back(*notice);
    e.changed.notify_all();
}

void onSystemType(const char* type)
{
    EngineRecorder& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.systemTypes.emplace_back(type);
    e.changed.notify_all();
}

void onCallComing(const char* number)
{
    EngineRecorder& e = engineEvents();
    std::lock_guard lock(e.mutex);
    // A null number is recorded as an empty string, so the log line then reads "COMING ".
    e.callers.emplace_back(number ? number : "");
    e.callLog.push_back("COMING " + e.callers.back());
    e.changed.notify_all();
}

// Records every posted message as (msg, wParam) and adds the call messages to callLog; for
// example, WM_ENGINE_DIAL_RESULT with wParam 3 logs "DIAL 3". Always returns 1.
int onPost(void*, unsigned msg, uintptr_t wParam, intptr_t)
{
    EngineRecorder& e = engineEvents();
    std::lock_guard lock(e.mutex);
    e.messages.emplace_back(msg, wParam);
    switch (msg) {
    case WM_ENGINE_CALL_CONNECTED: e.callLog.emplace_back("CONNECTED"); break;
    case WM_ENGINE_CALL_RELEASED: e.callLog.emplace_back("RELEASED"); break;
    case WM_ENGINE_CALL_IDLE: e.callLog.emplace_back("IDLE"); break;
    case WM_ENGINE_CALL_MISSED: e.callLog.emplace_back("MISSED"); break;
    case WM_ENGINE_DIAL_RESULT: e.callLog.push_back("DIAL " + std::to_string(wParam)); break;
    default: break;
    }
    e.changed.notify_all();
    return 1;
}

// For USSD data and the toolkit message range, copies the record lParam points to, so the recorder
// keeps values rather than pointers; then records the message as a post would.
intptr_t onSend(void* window, unsigned msg, uintptr_t wParam, intptr_t lParam)
{
    if (msg == WM_ENGINE_USSD_DATA && lParam) {
        EngineRecorder& e = engineEvents();
        std::lock_guard lock(e.mutex);
        e.ussdReplies.push_back(*reinterpret_cast<const MEC_UssdReply*>(lParam));
    }
    if (msg >= WM_ENGINE_STK_MAIN_MENU && msg <= WM_ENGINE_STK_INPUT_TEXT && lParam) {
        EngineRecorder& e = engineEvents();
        std::lock_guard lock(e.mutex);
        e.toolkit.emplace_back(msg, *reinterpret_cast<const MEC_StkRecord*>(lParam));
    }
    // Each lock above ends with its if block, so onPost can take the same non-recursive mutex
    // again.
    return onPost(window, msg, wParam, lParam);
}

// Only its address is used, as a non-null handle for MEC_RegisterAppHandle.
int g_window;

} // namespace

void EngineRecorder::clear()
{
    std::lock_guard lock(mutex);
    cardStates.clear();
    notices.clear();
    systemTypes.clear();
    messages.clear();
    ussdReplies.clear();
    toolkit.clear();
    callers.clear();
    callLog.clear();
}

bool EngineRecorder::waitUntil(const std::function<bool()>& pred)
{
    std::unique_lock lock(mutex);
    // Waits on platform::clock() for up to an hour of that clock's time and returns whether pred
    // held.
    return platform::clock().waitFor(changed, lock, std::chrono::hours(1), pred);
}

bool EngineRecorder::waitForMessage(unsigned msg, uintptr_t wParam)
{
    return waitUntil([&] {
        // Looks for the exact (msg, wParam) pair among every message recorded so far.
        for (const auto& [m, w] : messages) {
            if (m == msg && w == wParam)
                return true;
        }
        return false;
    });
}

EngineRecorder& engineEvents()
{
    // A function-local static, made on first use and shared by every harness in the process.
    static EngineRecorder events;
    return events;
}

EngineHarness::EngineHarness()
{
    // Cleared first, so a test sees only the events of this harness.
    engineEvents().clear();
    MEC_SetDatabasePath(m_dir.file("db.dat").c_str());
    MEC_SetCallBackMeStateChanged(&onCardState, 0);
    MEC_SetCallBackZdonNotify(&onRegistration, 0);
    MEC_SetCallBackZpasNotify(&onSystemType, 0);
    MEC_SetCallBackCallCallComing(&onCallComing, 0);
    MEC_SetMessageSink(&onPost, &onSend);
}

EngineHarness::~EngineHarness()
{
    // The engine shuts down while the callbacks, links and card are still in place; only
    // afterwards are they removed.
    MEC_Shutdown();
    MEC_RegisterAppHandle(nullptr, 1);
    MEC_SetCallBackMeStateChanged(nullptr, 0);
    MEC_SetCallBackZdonNotify(nullptr, 0);
    MEC_SetCallBackZpasNotify(nullptr, 0);
    MEC_SetCallBackCallCallComing(nullptr, 0);
    MEC_SetMessageSink(nullptr, nullptr);
    // The link factory is cleared only when this harness set one through UseLinks.
    if (m_links)
        devengine::setLinkFactory({});
    // The simulated card goes only after the engine has shut down.
    m_card.reset();
    MEC_SetDatabasePath("");
}

void EngineHarness::UseSimulatedCard(const std::string& scenario)
{
    m_card = modemsim::installInProcessCard(scenario);
    // The device is named "sim", and the in-process card is kept alive in m_card.
    MEC_SetDevice("sim");
}

void EngineHarness::UseLinks(devengine::LinkFactory factory)
{
    devengine::setLinkFactory(std::move(factory));
    m_links = true;
    MEC_SetDevice("scripted");
}

void EngineHarness::UseNoCard()
{
    // A path that does not exist, so no card is found.
    MEC_SetDevice("/nonexistent/modem");
}

int EngineHarness::Start()
{
    // The app handle is registered only after start-up; the result of MEC_Startup is returned
    // unchanged.
    const int result = MEC_Startup(0, 400, 0);
    MEC_RegisterAppHandle(&g_window, 0);
    return result;
}
