#pragma once

#include "platform/WindowMessages.h"

// Every window message the program's windows exchange.

// Application state, sent between windows.
constexpr UINT WM_DEVICE_STATE = WM_USER + 101;
constexpr UINT WM_CALL_STATE = WM_USER + 102;
constexpr UINT WM_DATA_STATE = WM_USER + 103;
constexpr UINT WM_NET_SEARCH_PROGRESS = WM_USER + 105;
constexpr UINT WM_CONTACTS_REFRESH = WM_USER + 200;

// Engine callbacks turned into messages for the main window.
constexpr UINT WM_SMS_ARRIVE_NEW = WM_USER + 501;
constexpr UINT WM_SMS_SEND_REPORT = WM_USER + 502;
constexpr UINT WM_CALL_COMING = WM_USER + 503;
constexpr UINT WM_ZPAS_NOTIFY = WM_USER + 504;
constexpr UINT WM_ZDON_NOTIFY = WM_USER + 505;
constexpr UINT WM_SMS_COUNT_CHANGED = WM_USER + 506;
constexpr UINT WM_SMS_ARRIVE_CLASS0 = WM_USER + 509;

// USSD notices.
constexpr UINT WM_USSD_STATE = WM_USER + 601;
constexpr UINT WM_USSD_FINISHED = WM_USER + 602;

// Messages the device engine posts (or sends) to the registered window itself. The engine's C
// header defines the same numbers as macros; whichever of the two headers comes first, each name
// is declared once.
#ifndef WM_ENGINE_SIM_STATUS
constexpr UINT WM_ENGINE_SIM_STATUS = WM_USER + 2002;
constexpr UINT WM_ENGINE_CALL_RELEASED = WM_USER + 2004;
constexpr UINT WM_ENGINE_CALL_CONNECTED = WM_USER + 2005;
constexpr UINT WM_ENGINE_CALL_IDLE = WM_USER + 2006;
constexpr UINT WM_ENGINE_CALL_MISSED = WM_USER + 2007;
constexpr UINT WM_ENGINE_DIAL_RESULT = WM_USER + 2008;
constexpr UINT WM_ENGINE_OFFLINE = WM_USER + 2010;
constexpr UINT WM_ENGINE_USSD_DATA = WM_USER + 2101;
constexpr UINT WM_ENGINE_STK_MAIN_MENU = WM_USER + 2201;
constexpr UINT WM_ENGINE_STK_SUB_MENU = WM_USER + 2202;
constexpr UINT WM_ENGINE_STK_DISPLAY_TEXT = WM_USER + 2203;
constexpr UINT WM_ENGINE_STK_MAIN_MENU2 = WM_USER + 2204;
constexpr UINT WM_ENGINE_STK_SMS_STATE = WM_USER + 2205;
constexpr UINT WM_ENGINE_STK_INPUT_TEXT = WM_USER + 2206;
constexpr UINT WM_ENGINE_STK_OTHER = WM_USER + 2207;
#endif

// The main window's own notice from the card-removal callback: stop the state-retry poll (the
// callback runs on an engine thread, so the stop is queued to the UI thread).
constexpr UINT WM_STOP_STATE_RETRY = WM_USER + 10300;

// Answers of the PIN dialog.
constexpr UINT WM_PIN_RESULT = WM_USER + 10200;
constexpr UINT WM_PUK_RESULT = WM_USER + 10201;

// The data connection window's own notices from its hang-up and disconnect watcher threads.
constexpr UINT WM_HANGUP_DONE = WM_USER + 10001;
constexpr UINT WM_RAS_DISCONNECTED = WM_USER + 10002;
