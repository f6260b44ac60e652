#pragma once

#include "engine/AppStates.h"
#include "ui_common/MsgId.h"

class CallModel;

#include <optional>
#include <vector>

// What the Dial and hang-up buttons do in each call state, and the choices they and the function
// button offer when several calls are up: each entry's text and the call-hold command value it
// sends (or ending every call).
namespace callmenus {

// Whose list index is added to the value.
enum class Target { None, Active, Held, FirstMember, SecondMember };

struct Action {
    int value = 0;       // 0-3, or 10 / 20 to which the target's list index is added
    Target target = Target::None;
    bool endAll = false;
};

struct Entry {
    MsgId text;
    Action action;
};

// A menu of entries, or a yes/no question that sends questionValue on yes.
struct Offer {
    std::vector<Entry> entries;
    std::optional<MsgId> question;
    bool questionMark = false;
    int questionValue = 0;
};

std::vector<Entry> HangupMenu(CallState state);
Offer DialOffer(CallState state);
Offer FunctionOffer(CallState state);

// The call-hold command value of an action for the calls of model: -1 when the call it names has
// no list index.
int CommandValue(const CallModel& model, Action action);

enum class DialButton {
    Nothing,
    Dial,             // the typed number, from Idle
    AnswerWithCheck,  // answer once the earphone was checked
    Answer,
    DialAdditional,   // the typed number beside held calls
    Offer,            // the Dial button's offer
};
enum class HangupButton {
    Nothing,
    AbortDial,
    EndAll,
    AskEndHeld,  // end the held call after a yes
    Menu,        // the hang-up menu
};
DialButton DialButtonAction(CallState state);
HangupButton HangupButtonAction(CallState state);
// Pressing Dial or hang-up ends the incoming-call notice.
bool ButtonsClearIncomingNotice(CallState state);

} // namespace callmenus
