/*
 * Declares the engine's callback and message-sink signatures and EngineCalls, a struct of plain
 * function pointers. Callers go through engine(), so each engine call can be redirected by
 * overwriting one entry.
 */
#pragma once

#include "engine/EngineResult.h"

#include <cstdint>

// Only pointers to these engine records appear here, so declarations suffice and devctl.h stays
// out of this header.
struct MEC_EngineFieldSizes;
struct MEC_EngineSmsRecord;
struct MEC_RegistrationNotice;

// The engine's callback signatures (the same as devctl.h's, checked in EngineCalls.cpp).
using MeStateChangedCallback = void (*)(std::uint8_t state);
using ZdonNotifyCallback = void (*)(const MEC_RegistrationNotice* notice);
using TextCallback = void (*)(const char* text);
using SmsArriveNewCallback = void (*)(std::uint8_t storage, std::uint32_t index);
using SmsSendReportCallback = void (*)(std::uint8_t status, const char* number, const char* time);
using SmsArriveClass0Callback = void (*)(const char* sender, const char* text);

using EnginePostFn = int (*)(void* window, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
using EngineSendFn = std::intptr_t (*)(void* window, unsigned msg, std::uintptr_t wParam,
                                       std::intptr_t lParam);

// The device-engine calls that the business-logic layer makes, as one table: it points at
// the engine's MEC_ functions, and tests point entries at recorders of their own.
struct EngineCalls {
    // mode, timeoutScale and reserved are handed on from BL_Startup unchanged.
    int (*Startup)(std::uint8_t mode, std::uint16_t timeoutScale, std::uint16_t reserved);
    int (*Shutdown)();
    int (*RegisterAppHandle)(void* window, int unregister);
    // Receives the post and send functions the engine uses for its own window messages;
    // BL_InstallMessageSink passes wrappers of PostMessage and SendMessage.
    int (*SetMessageSink)(EnginePostFn post, EngineSendFn send);
    int (*GetFieldSizes)(MEC_EngineFieldSizes* sizes);
    // The second argument of each callback setter is reserved; BL_Startup passes 0 to all five.
    int (*SetCallBackSmsArriveNew)(SmsArriveNewCallback fn, int reserved);
    int (*SetCallBackSmsSendReportArrive)(SmsSendReportCallback fn, int reserved);
    int (*SetCallBackCallCallComing)(TextCallback fn, int reserved);
    int (*SetCallBackZpasNotify)(TextCallback fn, int reserved);
    int (*SetCallBackSmsArriveClass0)(SmsArriveClass0Callback fn, int reserved);
    int (*SendUssdRequest)(const char* text, std::int32_t length);
    int (*SendUssdCancel)();
    int (*SetStkMainMenu)();
    int (*SetStkMenuBack)(std::int32_t how);
    int (*SelectStkMainMenu)(std::int32_t itemId);
    int (*SelectStkSubMenu)(std::int32_t itemId);
    int (*StkInputText)(std::int32_t inputMode, const char* text);
    int (*StkConfirmDisplayText)();
    int (*LoadMessages)(std::uint8_t storage);
    int (*GetFirstMessage)(std::uint8_t box, MEC_EngineSmsRecord* record);
    int (*GetNextMessage)(MEC_EngineSmsRecord* record);
    int (*GetMessage)(std::uint32_t index, MEC_EngineSmsRecord* record);
    int (*SaveMessage)(MEC_EngineSmsRecord* record);
    int (*SendMessage)(MEC_EngineSmsRecord* record);
    int (*DeleteMessage)(std::uint32_t index, std::uint8_t storage);
    int (*SetMessageStatus)(std::uint32_t index, std::uint8_t read, std::uint8_t storage);
};

// The table in use; tests replace entries and restore realEngineCalls() afterwards.
EngineCalls& engine();
// Builds a fresh table each time it is called, so assigning it to engine() puts back every real
// entry at once.
EngineCalls realEngineCalls();
