#pragma once

#include "platform/WindowMessages.h"

#include <cstdint>
#include <string>

struct MEC_RegistrationNotice;

// The engine-event bridge: each engine callback copies what it received to the heap and
// posts one message (the receiver frees the copy). The SMS, system-type and incoming-call
// messages go to the application window of TBL_base; the card-state and registration
// messages go to the main window, which registers those two callbacks itself.

// The main window, target of the card-state and registration messages.
void BL_SetMainWindow(HWND mainWindow);
// Stops the main window's state-retry poll when the card is removed. It is called on an
// engine thread, so it must only queue the stop to the UI thread.
void BL_SetStateRetryStop(void (*stop)());
// The app.ini that records a card removal; "app.ini" in the working directory by default.
void BL_SetAppIniPath(const std::string& path);

// Card state s: 1 present posts WM_DEVICE_STATE CardFound; 2 gone stops the state-retry poll,
// posts WM_DEVICE_STATE NoCard and re-arms the first automatic connection in app.ini; other values
// do nothing.
void BL_OnMeStateChanged(std::uint8_t state);
// Posts WM_ZDON_NOTIFY with the notice as a RegistrationNotice on the heap in lParam.
void BL_OnZdonNotify(const MEC_RegistrationNotice* notice);
// Posts WM_ZPAS_NOTIFY with a heap std::string in lParam.
void BL_OnZpasNotify(const char* systemType);
// Posts WM_CALL_COMING with a heap std::string in lParam.
void BL_OnCallComing(const char* number);
// Lets the SMS store file the new message; the store posts WM_SMS_ARRIVE_NEW.
void BL_OnSmsArriveNew(std::uint8_t storage, std::uint32_t index);

// Post WM_SMS_SEND_REPORT with a heap SmsReportRecord and WM_SMS_ARRIVE_CLASS0 with a heap
// FlashSmsRecord in wParam; texts are cut to their field limits, never inside a character.
void HandleSendReport(std::uint8_t status, const char* number, const char* time);
void HandleFlashSms(const char* number, const char* text);
