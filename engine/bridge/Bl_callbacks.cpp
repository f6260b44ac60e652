/*
 * Forwards engine callbacks to windows and the SMS store. Card-state and registration events post
 * to the main window set by BL_SetMainWindow. System-type and incoming-call events post to
 * TBL_base's application window. SMS events go to TBL_base's SMS store. Callbacks run on engine
 * threads, so shared state is atomic or mutex-guarded. While g_blBase is null, SMS events are
 * dropped and appWindow() gives a null target.
 */
#include "engine/bridge/Bl_callbacks.h"

// devctl.h names the engine's own message numbers as macros, so it comes after MessageIds.h.
#include "platform/MessageIds.h"
#include "devengine/devctl.h"

#include "engine/AppStates.h"
#include "engine/TBL_base.h"
#include "engine/bridge/Payload.h"
#include "engine/card/CardRecords.h"
#include "engine/sms/TBL_sms.h"
#include "platform/core/ProfileIni.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// This is null until BL_SetMainWindow runs; it is atomic because engine threads read it.
std::atomic<HWND> g_mainWindow = nullptr;
std::atomic<void (*)()> g_stopStateRetry = nullptr;

std::mutex g_appIniMutex;
std::string g_appIniPath = "app.ini";

// These are the only card-state values BL_OnMeStateChanged acts on; any other value is ignored.
constexpr std::uint8_t CardPresent = 1;
constexpr std::uint8_t CardGone = 2;

// Loads g_blBase once, so the null check and the use see the same pointer.
HWND appWindow()
{
    TBL_base* base = g_blBase;
    return base ? base->m_appWindow.load() : nullptr;
}

// Posts a heap copy in lParam; a copy that is never delivered is freed.
template <typename T>
void postInLParam(HWND target, UINT msg, std::unique_ptr<T> copy)
{
    PostPayloadInLParam(target, msg, std::move(copy));
}

// Null text becomes an empty string, so the receiver always gets a string.
std::unique_ptr<std::string> textCopy(const char* text)
{
    return std::make_unique<std::string>(text ? text : "");
}

// Returns a copy taken under the lock, so a concurrent BL_SetAppIniPath cannot change it mid-read.
std::string appIniPath()
{
    std::lock_guard lock(g_appIniMutex);
    return g_appIniPath;
}

} // namespace

void BL_SetMainWindow(HWND mainWindow)
{
    g_mainWindow = mainWindow;
}

void BL_SetStateRetryStop(void (*stop)())
{
    g_stopStateRetry = stop;
}

void BL_SetAppIniPath(const std::string& path)
{
    std::lock_guard lock(g_appIniMutex);
    g_appIniPath = path;
}

void BL_OnMeStateChanged(std::uint8_t state)
{
    if (state == CardPresent) {
        PostMessage(g_mainWindow, WM_DEVICE_STATE, MessageValue(DeviceState::CardFound), 0);
    } else if (state == CardGone) {
        // The stop function is loaded once; null means no retry poll has been registered.
        if (auto stop = g_stopStateRetry.load())
            stop();
        PostMessage(g_mainWindow, WM_DEVICE_STATE, MessageValue(DeviceState::NoCard), 0);
        // The next card may connect automatically again.
        platform::WritePrivateProfileString("first connect to the internet", "yes", "1",
                                            appIniPath());
    }
}

void BL_OnZdonNotify(const MEC_RegistrationNotice* notice)
{
    // A null notice posts nothing.
    if (notice)
        postInLParam(g_mainWindow, WM_ZDON_NOTIFY, std::make_unique<RegistrationNotice>(RegistrationNoticeOf(*notice)));
}

void BL_OnZpasNotify(const char* systemType)
{
    postInLParam(appWindow(), WM_ZPAS_NOTIFY, textCopy(systemType));
}

void BL_OnCallComing(const char* number)
{
    postInLParam(appWindow(), WM_CALL_COMING, textCopy(number));
}

void BL_OnSmsArriveNew(std::uint8_t storage, std::uint32_t index)
{
    // With no TBL_base, the new message is not filed.
    if (TBL_base* base = g_blBase)
        base->m_sms->HandleNewSms(storage, index);
}

void HandleSendReport(std::uint8_t status, const char* number, const char* time)
{
    if (TBL_base* base = g_blBase)
        base->m_sms->HandleSendReport(status, number, time);
}

void HandleFlashSms(const char* number, const char* text)
{
    if (TBL_base* base = g_blBase)
        base->m_sms->HandleFlashSms(number, text);
}
