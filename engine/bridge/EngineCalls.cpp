/*
 * Fills the table of engine calls with devctl.h's MEC_ functions and keeps the single table the
 * program calls through. The static_asserts tie this layer's callback and sink types, and the
 * UssdReply and StkRecord layouts, to devctl.h's. A change on either side then stops the build,
 * instead of letting mismatched functions or records reach the engine.
 */
#include "engine/bridge/EngineCalls.h"

#include "devengine/devctl.h"

#include "engine/stk/StkRecord.h"
#include "engine/ussd/UssdReply.h"

#include <cstddef>
#include <type_traits>

static_assert(std::is_same_v<MeStateChangedCallback, MEC_MeStateChangedFn>);
static_assert(std::is_same_v<ZdonNotifyCallback, MEC_ZdonNotifyFn>);
static_assert(std::is_same_v<TextCallback, MEC_ZpasNotifyFn>);
static_assert(std::is_same_v<TextCallback, MEC_CallComingFn>);
static_assert(std::is_same_v<SmsArriveNewCallback, MEC_SmsArriveNewFn>);
static_assert(std::is_same_v<SmsSendReportCallback, MEC_SmsSendReportFn>);
static_assert(std::is_same_v<SmsArriveClass0Callback, MEC_SmsArriveClass0Fn>);
static_assert(std::is_same_v<EnginePostFn, MEC_PostMessageFn>);
static_assert(std::is_same_v<EngineSendFn, MEC_SendMessageFn>);
// Size and field offsets must agree so that a UssdReply and an MEC_UssdReply share one layout.
// StkRecord below is checked the same way, including its item limit.
static_assert(sizeof(UssdReply) == sizeof(MEC_UssdReply));
static_assert(offsetof(UssdReply, text) == offsetof(MEC_UssdReply, text));
static_assert(offsetof(UssdReply, dataCodingScheme) == offsetof(MEC_UssdReply, dataCodingScheme));
static_assert(sizeof(StkRecord) == sizeof(MEC_StkRecord));
static_assert(StkRecord::kMaxItems == MEC_STK_ITEMS_MAX);
static_assert(offsetof(StkRecord, itemId) == offsetof(MEC_StkRecord, itemId));
static_assert(offsetof(StkRecord, title) == offsetof(MEC_StkRecord, title));
static_assert(offsetof(StkRecord, displayText) == offsetof(MEC_StkRecord, displayText));
static_assert(offsetof(StkRecord, prompt) == offsetof(MEC_StkRecord, prompt));
static_assert(offsetof(StkRecord, inputMode) == offsetof(MEC_StkRecord, inputMode));

EngineCalls realEngineCalls()
{
    // Designated initializers must follow the member order of EngineCalls, and this list sets each
    // of its 26 entries. A member left out would be a null pointer.
    return {
        .Startup = MEC_Startup,
        .Shutdown = MEC_Shutdown,
        .RegisterAppHandle = MEC_RegisterAppHandle,
        .SetMessageSink = MEC_SetMessageSink,
        .GetFieldSizes = MEC_GetFieldSizes,
        .SetCallBackSmsArriveNew = MEC_SetCallBackSmsArriveNew,
        .SetCallBackSmsSendReportArrive = MEC_SetCallBackSmsSendReportArrive,
        .SetCallBackCallCallComing = MEC_SetCallBackCallCallComing,
        .SetCallBackZpasNotify = MEC_SetCallBackZpasNotify,
        .SetCallBackSmsArriveClass0 = MEC_SetCallBackSmsArriveClass0,
        .SendUssdRequest = MEC_SendUssdRequest,
        .SendUssdCancel = MEC_SendUssdCancel,
        .SetStkMainMenu = MEC_SetStkMainMenu,
        .SetStkMenuBack = MEC_SetStkMenuBack,
        .SelectStkMainMenu = MEC_SelectStkMainMenu,
        .SelectStkSubMenu = MEC_SelectStkSubMenu,
        .StkInputText = MEC_StkInputText,
        .StkConfirmDisplayText = MEC_StkConfirmDisplayText,
        .LoadMessages = MEC_LoadMessages,
        .GetFirstMessage = MEC_GetFirstMessage,
        .GetNextMessage = MEC_GetNextMessage,
        .GetMessage = MEC_GetMessage,
        .SaveMessage = MEC_SaveMessage,
        .SendMessage = MEC_SendMessage,
        .DeleteMessage = MEC_DeleteMessage,
        .SetMessageStatus = MEC_SetMessageStatus,
    };
}

EngineCalls& engine()
{
    // The function-local static is built once, on the first call. The returned reference lets a
    // write to an entry stay in force for every later caller.
    static EngineCalls calls = realEngineCalls();
    return calls;
}
