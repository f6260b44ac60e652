#pragma once

#include "engine/AppStates.h"
#include "ui_common/MsgId.h"

#include <optional>

// What the call screen shows in each call state, apart from the widgets: the state line, what
// stands in the number field's place, the call time, which level controls may be used, the held
// line and the function button.
namespace callscreen {

// The number field's place: the field as it is, the field with a text (empty; the incoming or
// the active call's name or number, the active one without the typing limit), or the list of the
// conference members, with or without the private-call item in its menu.
enum class Field { Keep, Empty, Incoming, Active, Members, MembersNoPrivate };
// The call time: as it is, hidden, or the time of the call the timer follows.
enum class Time { Keep, Hide, Show };
// The line under the field: nothing, "on hold:" with the held call, or with the conference.
enum class Held { None, Call, Conference };

// Whether the microphone bar, the earphone bar and the mute box may be used.
struct Controls {
    bool microphone;
    bool earphone;
    bool mute;
    bool operator==(const Controls&) const = default;
};

struct Screen {
    std::optional<MsgId> stateText;     // none: the line stays as it is
    Field field;
    Time time;
    std::optional<Controls> controls;   // none: they stay as they are
    bool clearsTail;                    // the post-dial tail line is emptied
    Held held;
    bool functionKey;
};

// emergency: the number being dialled is an emergency number. Idle shows no state text here:
// the page says the calls ended when it comes from another state.
Screen ScreenOf(CallState state, bool emergency);

} // namespace callscreen
