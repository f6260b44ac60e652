/*
 * Rules of dialling with no widgets involved. SplitPostDial cuts a number at its first P or W, and
 * two checks test single characters and whole texts. DeviceGate decides from the device state
 * whether a call may be dialled. NumberFieldKey decides whether a typed key enters the field, is
 * sent as a tone, or is dropped. StarKeyCounter turns clicks on the star key into *, +, P or W;
 * the caller runs the timer it names and reports when that timer fires.
 */
#include "voice/DialRules.h"

#include "voice/CallModel.h"

#include <algorithm>

namespace dialrules {

PostDialSplit SplitPostDial(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('P'));
    const qsizetype w = text.indexOf(QLatin1Char('W'));
    // Example: "123W45P6" has W at 3 and P at 6, so the cut is 3: "123" is dialled and the tail is
    // "W45P6".
    qsizetype cut = -1;
    if (p >= 0 && w >= 0)
        cut = std::min(p, w);
    else
        cut = p >= 0 ? p : w;
    if (cut < 0)
        return {text, QString()};
    return {text.left(cut), text.mid(cut)};
}

bool IsDialCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('*') || c == QLatin1Char('#') ||
           c == QLatin1Char('+') || c == QLatin1Char('P') || c == QLatin1Char('W');
}

bool IsDialText(const QString& text)
{
    // Only the first 32 characters are checked, and an empty text passes.
    const QString checked = text.left(32);
    return std::all_of(checked.begin(), checked.end(), IsDialCharacter);
}

Gate DeviceGate(DeviceState state, bool emergency)
{
    // With no card even an emergency call is refused, with message 11.
    if (state == DeviceState::NoCard)
        return {false, 11_msg};
    if (emergency) {
        switch (state) {
        case DeviceState::NoSim:
        case DeviceState::Online:
        case DeviceState::PinRequired:
        case DeviceState::PukRequired:
        case DeviceState::SimBlocked:
        case DeviceState::SimAccepted:
        case DeviceState::Ready: return {true, std::nullopt};
        default:
            // Device state 5 is not used by this program; the rest cannot call at all.
            return {StateNumber(state) == 5, std::nullopt};
        }
    }
    // For other calls, no SIM gives message 12. Otherwise only SimAccepted and Ready allow
    // dialling, with no message.
    if (state == DeviceState::NoSim)
        return {false, 12_msg};
    return {state == DeviceState::SimAccepted || state == DeviceState::Ready, std::nullopt};
}

KeyOutcome NumberFieldKey(CallState state, QChar c, int fieldLength, bool inCall, bool hasDtmfTail)
{
    const bool backspace = c == QChar(8);
    // Backspace is checked before the length, so it passes even when the field is full. A 33rd
    // character gives Full.
    if (IsTypingState(state)) {
        if (backspace)
            return KeyOutcome::Pass;
        if (fieldLength >= 32)
            return KeyOutcome::Full;
        return IsDialCharacter(c) ? KeyOutcome::Pass : KeyOutcome::Swallow;
    }
    if (IsDialling(state))
        return KeyOutcome::Swallow;
    // In a call, keys are dropped while a post-dial tail is pending, and Backspace is always
    // dropped.
    if (!inCall || hasDtmfTail || backspace)
        return KeyOutcome::Swallow;
    // A '+' enters the field without a tone.
    if (c == QLatin1Char('+'))
        return KeyOutcome::Pass;
    return IsDialCharacter(c) ? KeyOutcome::Tone : KeyOutcome::Swallow;
}

} // namespace dialrules

StarKeyCounter::Step StarKeyCounter::Click(platform::Clock::TimePoint now)
{
    // A click that comes too late is neither counted nor timed, and the Step it returns starts no
    // timer.
    if (m_clicks > 0 && now - m_last >= m_doubleClick)
        return {};
    m_last = now;
    ++m_clicks;
    switch (m_clicks) {
    case 1: return {Timer::Single, std::nullopt};
    case 2: return {Timer::Second, std::nullopt};
    case 3: return {Timer::Third, std::nullopt};
    // A fourth click posts W at once and resets the count without starting a timer.
    default:
        m_clicks = 0;
        return {Timer::None, QLatin1Char('W')};
    }
}

QChar StarKeyCounter::Fired(Timer timer)
{
    // The count resets whichever timer fired. Timer::None gives a null QChar.
    m_clicks = 0;
    switch (timer) {
    case Timer::Single: return QLatin1Char('*');
    case Timer::Second: return QLatin1Char('+');
    case Timer::Third: return QLatin1Char('P');
    case Timer::None: break;
    }
    return QChar();
}
