#pragma once

#include "engine/AppStates.h"
#include "ui_common/MsgId.h"

#include <QString>

#include <optional>

// The rules of dialling apart from the window: the post-dial split, the characters a number
// may hold, and which device states let a call be dialled.
namespace dialrules {

// A dialled text cut where the post-dial tones begin: at the first "P" or "W", whichever comes
// first. Without either the tail is empty and the whole text is dialled.
struct PostDialSplit {
    QString dialled;
    QString tail;  // starts with its P or W
    bool HasTail() const { return !tail.isEmpty(); }
};
PostDialSplit SplitPostDial(const QString& text);

// 0-9, *, #, +, P and W (upper case only).
bool IsDialCharacter(QChar c);
// At most the first 32 characters of text are dial characters.
bool IsDialText(const QString& text);

// Whether a number may be dialled in a device state, and what the user is told when not.
struct Gate {
    bool allowed;
    std::optional<MsgId> message;
};
Gate DeviceGate(DeviceState state, bool emergency);

// What the number field does with a typed character (Backspace is character 8) in a call state.
enum class KeyOutcome {
    Pass,     // the character goes into the field
    Tone,     // it goes into the field and is sent as a tone on the call
    Swallow,  // nothing happens
    Full,     // refused: the field holds 32 characters
};
KeyOutcome NumberFieldKey(CallState state, QChar c, int fieldLength, bool inCall, bool hasDtmfTail);

} // namespace dialrules

#include "platform/core/Clock.h"

// Counts clicks on the star key within the double-click time: one click gives "*", two "+",
// three "P" (each once the double-click time has passed without another click), four "W" at
// once. A click that comes the double-click time or later after the one before is ignored.
class StarKeyCounter {
public:
    enum class Timer { None, Single, Second, Third };
    struct Step {
        Timer start = Timer::None;      // the timer to start now (the others stop)
        std::optional<QChar> post;      // the character to post at once
    };

    explicit StarKeyCounter(platform::Clock::Duration doubleClick)
        : m_doubleClick(doubleClick)
    {
    }

    Step Click(platform::Clock::TimePoint now);
    // The running timer fired: the character it posts; the count starts again.
    QChar Fired(Timer timer);
    int Clicks() const { return m_clicks; }

private:
    platform::Clock::Duration m_doubleClick;
    platform::Clock::TimePoint m_last{};
    int m_clicks = 0;
};
