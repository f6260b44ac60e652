/*
 * Turns two snapshots of the modem's call list into the notices the program should get. Each
 * earlier call is matched to the later list by index and direction, and its status change picks a
 * dial result, CONNECTED, MISSED or RELEASED. Newly ringing calls in the later list are then told,
 * and IDLE comes last when the list has just emptied. The three status helpers sort each call into
 * ringing, setting up or connected.
 */
#include "devengine/engine/CallChanges.h"

#include "devengine/devctl.h"

#include <algorithm>

namespace devengine {
namespace {

using at::CallStatus;
using at::CurrentCall;

bool sameCall(const CurrentCall& a, const CurrentCall& b)
{
    return a.index == b.index && a.incoming == b.incoming;
}

const CurrentCall* findCall(const std::vector<CurrentCall>& calls, const CurrentCall& call)
{
    const auto it = std::find_if(calls.begin(), calls.end(), [&call](const CurrentCall& c) { return sameCall(c, call); });
    // The pointer points into calls and is valid only while that vector is unchanged.
    return it == calls.end() ? nullptr : &*it;
}

CallNotice message(unsigned msg, uintptr_t wParam = 0)
{
    return CallNotice{CallNotice::Kind::Message, msg, wParam, {}};
}

CallNotice incoming(const CurrentCall& call, const std::string& ringNumber)
{
    // The list's own number wins over the separately reported one; an empty result means the
    // caller is unknown.
    return CallNotice{CallNotice::Kind::Incoming, 0, 0, call.number.empty() ? ringNumber : call.number};
}

uintptr_t dialEnd(CallCause cause)
{
    switch (cause) {
    case CallCause::LineBusy: return kDialLineBusy;
    case CallCause::NoAnswer: return kDialNoAnswer;
    // Poll, Ring and Ended all give kDialEndedUnconnected (0).
    default: return kDialEndedUnconnected;
    }
}

} // namespace

bool isRingingCall(const CurrentCall& call)
{
    return call.status == int(CallStatus::Incoming) || call.status == int(CallStatus::Waiting);
}

bool isSettingUpCall(const CurrentCall& call)
{
    return call.status == int(CallStatus::Dialling) || call.status == int(CallStatus::Alerting);
}

bool isConnectedCall(const CurrentCall& call)
{
    return call.status == int(CallStatus::Active) || call.status == int(CallStatus::Held);
}

std::vector<CallNotice> callChanges(const std::vector<CurrentCall>& before, const std::vector<CurrentCall>& after,
                                    CallCause cause, RingNotice ring, const std::string& ringNumber)
{
    std::vector<CallNotice> notices;
    for (const CurrentCall& old : before) {
        const CurrentCall* now = findCall(after, old);
        if (isSettingUpCall(old)) {
            if (!now)
                notices.push_back(message(WM_ENGINE_DIAL_RESULT, dialEnd(cause)));
            else if (isConnectedCall(*now))
                notices.push_back(message(WM_ENGINE_DIAL_RESULT, kDialConnected));
        } else if (isRingingCall(old)) {
            if (!now) {
                // With None or Settling the program never got the incoming callback, so the call
                // is told as incoming before it is told as missed.
                if (ring != RingNotice::Announced)
                    notices.push_back(incoming(old, ringNumber));
                notices.push_back(message(WM_ENGINE_CALL_MISSED));
            } else if (isConnectedCall(*now)) {
                notices.push_back(message(WM_ENGINE_CALL_CONNECTED));
            }
        } else if (isConnectedCall(old) && !now) {
            notices.push_back(message(WM_ENGINE_CALL_RELEASED));
        }
    }
    for (const CurrentCall& call : after) {
        // A settling ring is announced later, and an announced one was told already.
        if (isRingingCall(call) && ring == RingNotice::None) {
            const CurrentCall* then = findCall(before, call);
            // A call that rang before and still rings is not told again.
            if (!then || !isRingingCall(*then))
                notices.push_back(incoming(call, ringNumber));
        }
    }
    // An empty before gives no IDLE, even when after is empty.
    if (!before.empty() && after.empty())
        notices.push_back(message(WM_ENGINE_CALL_IDLE));
    return notices;
}

} // namespace devengine
