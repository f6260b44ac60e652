#pragma once

#include "devengine/at/CallParsers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devengine {

// Why the engine looked at the modem's calls again.
enum class CallCause {
    Poll,      // the periodic look while calls exist
    Ring,      // RING, +CRING, +CLIP or +CCWA
    Ended,     // NO CARRIER outside a command
    LineBusy,  // BUSY outside a command
    NoAnswer,  // NO ANSWER outside a command
};

// Whether the program has been told of the call that rings now.
enum class RingNotice {
    None,       // no ringing call is known, or it has not been told of
    Settling,   // a ring came and its caller's number may still follow: tell it later
    Announced,  // the incoming-call callback has run for it
};

// One thing the program is told: an engine message, or the incoming-call callback.
struct CallNotice {
    enum class Kind { Message, Incoming };
    Kind kind = Kind::Message;
    unsigned message = 0;
    uintptr_t wParam = 0;
    std::string number;  // Incoming: the caller, empty when unknown

    bool operator==(const CallNotice&) const = default;
};

// WM_ENGINE_DIAL_RESULT values.
constexpr uintptr_t kDialEndedUnconnected = 0;
constexpr uintptr_t kDialConnected = 1;
constexpr uintptr_t kDialLineBusy = 2;
constexpr uintptr_t kDialNoAnswer = 3;

bool isRingingCall(const at::CurrentCall& call);
bool isSettingUpCall(const at::CurrentCall& call);
bool isConnectedCall(const at::CurrentCall& call);

// What a change of the modem's calls from before to after means to the program, for a change
// the program did not ask for itself (its own dial, answer, hang-up and hold commands are taken
// as they are): a call being dialled that connects or ends gives the dial result (a busy line
// and no answer are failures of their own); a ringing or waiting call that connects gives
// CONNECTED, one that goes away gives MISSED (told first as an incoming call when the program
// never heard of it); a connected call that goes away gives RELEASED; a new ringing call is
// told unless its ring is still settling or was told already; the last call gone gives IDLE.
// A call is the same call when its index and its direction are.
std::vector<CallNotice> callChanges(const std::vector<at::CurrentCall>& before,
                                    const std::vector<at::CurrentCall>& after, CallCause cause,
                                    RingNotice ring, const std::string& ringNumber);

} // namespace devengine
