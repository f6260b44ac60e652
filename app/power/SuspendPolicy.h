#pragma once

// What decides whether the system may suspend now.
struct SuspendConditions {
    bool denyFlag = false;     // the main settings' deny-suspend flag is 1
    int callState = 0;         // 0: no call
    int dataState = 0;         // 0: no data connection
    bool ussdPending = false;
    bool busy = false;         // SetBusy
};

// True while suspend must be refused: the deny flag, a call, a data connection that is not
// idle, a pending USSD request or the busy flag.
bool MustRefuseSuspend(const SuspendConditions& conditions);
