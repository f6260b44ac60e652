// Start and end of the engine, the program's registrations and the device choice.
#include "devengine/api/CallGuard.h"
#include "devengine/engine/EngineHooks.h"
#include "devengine/engine/EngineSettings.h"

using devengine::EngineHooks;

extern "C" {

// Both functions are stored together and the call always succeeds.
int MEC_SetMessageSink(MEC_PostMessageFn post, MEC_SendMessageFn send)
{
    EngineHooks::instance().setMessageSink(post, send);
    return MEC_OK;
}

int MEC_SetDevice(const char* spec)
{
    // An empty spec or one longer than 4096 characters is refused, while the database path below
    // may be empty.
    if (!spec || !*spec || std::strlen(spec) > 4096)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::EngineSettings::instance().setDeviceSpec(spec);
    return MEC_OK;
}

int MEC_GetPortProblem(MEC_PortProblem* problem)
{
    if (!problem)
        return MEC_ERR_BAD_ARGUMENT;
    // Cleared before the engine is reached, so a failure leaves zeros.
    devengine::clearOut(problem);
    return devengine::withEngine([problem](devengine::Engine& e) {
        *problem = e.portProblem();
        return int(MEC_OK);
    });
}

int MEC_SetDatabasePath(const char* path)
{
    if (!path || std::strlen(path) > 4096)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::EngineSettings::instance().setDatabasePath(path);
    return MEC_OK;
}

// All three arguments are ignored; the result is whatever Engine::start returns.
int MEC_Startup(uint8_t, uint16_t, uint16_t)
{
    return devengine::Engine::start();
}

// A nonzero unregister stores null, which drops the window whatever window is passed.
int MEC_RegisterAppHandle(void* window, int unregister)
{
    EngineHooks::instance().setAppWindow(unregister ? nullptr : window);
    return MEC_OK;
}

int MEC_Shutdown(void)
{
    return devengine::Engine::shutdown();
}

// The second argument is ignored here and by each setter below; a new function replaces the
// earlier one.
int MEC_SetCallBackMeStateChanged(MEC_MeStateChangedFn fn, int)
{
    EngineHooks::instance().setMeStateChanged(fn);
    return MEC_OK;
}

int MEC_SetCallBackZdonNotify(MEC_ZdonNotifyFn fn, int)
{
    EngineHooks::instance().setZdonNotify(fn);
    return MEC_OK;
}

int MEC_SetCallBackZpasNotify(MEC_ZpasNotifyFn fn, int)
{
    EngineHooks::instance().setZpasNotify(fn);
    return MEC_OK;
}

int MEC_SetCallBackCallCallComing(MEC_CallComingFn fn, int)
{
    EngineHooks::instance().setCallComing(fn);
    return MEC_OK;
}

int MEC_SetCallBackSmsArriveNew(MEC_SmsArriveNewFn fn, int)
{
    EngineHooks::instance().setSmsArriveNew(fn);
    return MEC_OK;
}

int MEC_SetCallBackSmsSendReportArrive(MEC_SmsSendReportFn fn, int)
{
    EngineHooks::instance().setSmsSendReport(fn);
    return MEC_OK;
}

int MEC_SetCallBackSmsArriveClass0(MEC_SmsArriveClass0Fn fn, int)
{
    EngineHooks::instance().setSmsArriveClass0(fn);
    return MEC_OK;
}

} // extern "C"
