/*
 * Starts and stops the device engine together with the TBL_base root held in g_blBase. BL_Startup
 * creates the root and registers the engine callbacks, and BL_RegisterAppHandle names the event
 * window. BL_Shutdown frees the root only once the engine has stopped and the card worker has gone
 * idle.
 */
#include "engine/bridge/Bl_startup.h"

#include "engine/TBL_base.h"
#include "engine/bridge/Bl_callbacks.h"
#include "engine/bridge/EngineCalls.h"
#include "engine/card/CardWorker.h"
#include "engine/sms/TBL_sms.h"

#include <chrono>
#include <new>

namespace {

constexpr std::uint8_t PcStorage = 2;
constexpr std::chrono::milliseconds kCardCallsEnd{300};

int postForEngine(void* window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Converts the platform's PostMessage success into the 1 or 0 that the engine's post signature
    // expects.
    return PostMessage(static_cast<HWND>(window), msg, wParam, lParam) ? 1 : 0;
}

std::intptr_t sendForEngine(void* window, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam)
{
    return SendMessage(static_cast<HWND>(window), msg, wParam, lParam);
}

} // namespace

int BL_InstallMessageSink()
{
    return engine().SetMessageSink(postForEngine, sendForEngine);
}

int BL_Startup(std::uint8_t mode, std::uint16_t timeoutScale, std::uint16_t reserved)
{
    const int started = engine().Startup(mode, timeoutScale, reserved);
    if (g_blBase)
        return BL_ERR_ALREADY_STARTED;

    TBL_base* base = nullptr;
    try {
        base = new TBL_base;
    } catch (const std::bad_alloc&) {
        return BL_ERR_NO_BASE;
    }
    // The root is published before the SMS store loads and before any callback is registered.
    // LoadStorage's status is not checked, so the result returned is only the engine's.
    g_blBase = base;

    base->m_sms->LoadStorage(PcStorage);

    EngineCalls& calls = engine();
    calls.SetCallBackSmsArriveNew(BL_OnSmsArriveNew, 0);
    calls.SetCallBackSmsSendReportArrive(HandleSendReport, 0);
    calls.SetCallBackCallCallComing(BL_OnCallComing, 0);
    calls.SetCallBackZpasNotify(BL_OnZpasNotify, 0);
    calls.SetCallBackSmsArriveClass0(HandleFlashSms, 0);
    return started;
}

int BL_RegisterAppHandle(HWND window, int unregister)
{
    if (TBL_base* base = g_blBase)
        base->m_appWindow = unregister ? nullptr : window;
    return engine().RegisterAppHandle(window, unregister);
}

int BL_Shutdown()
{
    const int result = engine().Shutdown();
    if (EngineFailed(result))
        return result;
    // A card call may still hold the root; cut off from the modem it ends at once. Should it not,
    // the root is left to the process's end rather than freed under it.
    if (!CardWorker::Instance().WaitIdle(kCardCallsEnd))
        return result;
    // exchange leaves g_blBase null while handing back the old root; deleting null does nothing
    // when no root was ever created.
    delete g_blBase.exchange(nullptr);
    return result;
}
