#pragma once

#include "engine/AppStates.h"

// What decides whether the system may suspend now.
struct SuspendConditions {
    bool denyFlag = false;     // the main settings' deny-suspend flag is 1
    CallState callState = CallState::Idle;
    ConnectionState connectionState = ConnectionState::Idle;
    bool ussdPending = false;
    bool busy = false;         // SetBusy
};

// True while suspend must be refused: the deny flag, a call, a data connection that is not
// idle, a pending USSD request or the busy flag.
bool MustRefuseSuspend(const SuspendConditions& conditions);
