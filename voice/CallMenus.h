#pragma once

#include "engine/AppStates.h"
#include "ui_common/MsgId.h"

#include <optional>
#include <vector>

// The choices the hang-up, Dial and function buttons offer when several calls are up: each
// entry's text and the call-hold command value it sends (or ending every call).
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

} // namespace callmenus
