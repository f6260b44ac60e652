/*
 * Enforces the call rules on a vector of at most kMaxCalls calls: each host or far-end step checks
 * the current states, then rewrites states in place or erases released calls, and returns false
 * before changing anything when the step is not allowed. Far-end events the host cannot see in a
 * command's answer append a CallReport, and takeReports() hands them over. Ids come from freeId(),
 * the lowest number from 1 not in use, so a released id is reused. After steps that can shrink a
 * conference, settleMultiparty() clears the flag of a call left without a partner.
 */
#include "modemsim/model/CallTable.h"

#include <algorithm>
#include <utility>

namespace modemsim {

namespace {

bool isRinging(const Call& c)
{
    return c.state == CallState::Incoming || c.state == CallState::Waiting;
}

bool isSettingUp(const Call& c)
{
    return c.state == CallState::Dialling || c.state == CallState::Alerting;
}

} // namespace

std::vector<CallReport> CallTable::takeReports()
{
    // Returns the collected reports and leaves the list empty, so each report is handed over once.
    return std::exchange(m_reports, {});
}

Call* CallTable::find(CallState state)
{
    // The first call in table order with that state; the pointer is valid only until the vector
    // changes.
    const auto it = std::find_if(m_calls.begin(), m_calls.end(), [state](const Call& c) { return c.state == state; });
    return it == m_calls.end() ? nullptr : &*it;
}

bool CallTable::any(CallState state) const
{
    return std::any_of(m_calls.begin(), m_calls.end(), [state](const Call& c) { return c.state == state; });
}

int CallTable::freeId() const
{
    // The loop always ends because the table holds at most kMaxCalls calls. Example: ids {1, 3} in
    // use gives 2.
    for (int id = 1;; ++id) {
        if (std::none_of(m_calls.begin(), m_calls.end(), [id](const Call& c) { return c.id == id; }))
            return id;
    }
}

void CallTable::release(int id)
{
    std::erase_if(m_calls, [id](const Call& c) { return c.id == id; });
}

void CallTable::setState(CallState from, CallState to)
{
    // Every call in the from state moves, so a whole conference changes together.
    for (Call& c : m_calls) {
        if (c.state == from)
            c.state = to;
    }
}

// A conference of one is a single call again.
void CallTable::settleMultiparty()
{
    for (Call& c : m_calls) {
        // Counts multiparty calls in this call's state, itself included. Example: conference of
        // calls 1 and 2, call 2 released: call 1 has one peer and loses its flag.
        const auto peers = std::count_if(m_calls.begin(), m_calls.end(),
                                         [&c](const Call& o) { return o.multiparty && o.state == c.state; });
        if (c.multiparty && peers < 2)
            c.multiparty = false;
    }
}

// A new call needs a free line: nothing being set up or ringing, and no active call beside a
// held one. An active call is put on hold first.
bool CallTable::dial(std::string_view number)
{
    // Refused for an empty number, a full table, any call ringing or being set up, or an active
    // call beside a held one.
    if (number.empty() || m_calls.size() >= kMaxCalls
        || std::any_of(m_calls.begin(), m_calls.end(), [](const Call& c) { return isRinging(c) || isSettingUp(c); })
        || (any(CallState::Active) && any(CallState::Held)))
        return false;
    // The active calls go on hold first; the new outgoing call starts directly as Alerting.
    setState(CallState::Active, CallState::Held);
    m_calls.push_back({freeId(), true, CallState::Alerting, std::string(number), false});
    return true;
}

// Answers the ringing call, or a waiting one when no call is active.
bool CallTable::answer()
{
    Call* call = find(CallState::Incoming);
    if (!call && !any(CallState::Active))
        call = find(CallState::Waiting);
    if (!call)
        return false;
    call->state = CallState::Active;
    return true;
}

bool CallTable::hangUpAll()
{
    // True only when there was at least one call to end.
    const bool had = !m_calls.empty();
    m_calls.clear();
    return had;
}

bool CallTable::hold(std::string_view code)
{
    // One or two characters, the first being 0 to 4.
    if (code.empty() || code.size() > 2 || code[0] < '0' || code[0] > '4')
        return false;
    Call* ringing = find(CallState::Waiting);
    // A waiting call is preferred over an incoming one as the call the code acts on.
    if (!ringing)
        ringing = find(CallState::Incoming);
    const bool settingUp = std::any_of(m_calls.begin(), m_calls.end(), isSettingUp);
    if (code.size() == 2) {
        // The second character is taken as a call id; an id not in the table refuses the step.
        // Example: "12" releases call 2, "22" splits call 2 from the conference.
        const int id = code[1] - '0';
        const auto it = std::find_if(m_calls.begin(), m_calls.end(), [id](const Call& c) { return c.id == id; });
        if (it == m_calls.end())
            return false;
        if (code[0] == '1') {
            // Releases that call whatever its state.
            release(id);
        } else if (code[0] == '2') {
            // Private talk with one party of the active conference; the others wait on hold.
            if (it->state != CallState::Active || !it->multiparty || any(CallState::Held) || ringing || settingUp)
                return false;
            for (Call& c : m_calls) {
                if (c.state == CallState::Active && c.id != id)
                    c.state = CallState::Held;
            }
            // Example: conference of 1 and 2, "22": call 2 stays active alone, call 1 goes on hold
            // still flagged, and settleMultiparty() then clears its flag.
            it->multiparty = false;
        } else {
            return false;
        }
        settleMultiparty();
        return true;
    }
    switch (code[0]) {
    case '0':
        // Rejects the waiting call (user busy), otherwise releases the held calls.
        if (ringing) {
            release(ringing->id);
        } else if (any(CallState::Held)) {
            std::erase_if(m_calls, [](const Call& c) { return c.state == CallState::Held; });
        } else {
            return false;
        }
        break;
    case '1': {
        // Ends the active calls and takes the waiting call, or else the held ones.
        const bool hadActive = any(CallState::Active);
        // Calls being set up are ended together with the active ones.
        std::erase_if(m_calls, [](const Call& c) { return c.state == CallState::Active || isSettingUp(c); });
        // Looked up again because erase_if may have moved elements, leaving the earlier pointer
        // invalid.
        if (ringing = find(CallState::Waiting); !ringing)
            ringing = find(CallState::Incoming);
        if (ringing)
            ringing->state = CallState::Active;
        else if (any(CallState::Held))
            setState(CallState::Held, CallState::Active);
        else if (!hadActive && !settingUp)
            return false;
        break;
    }
    case '2':
        // Holds the active calls and takes the waiting call, or else swaps active and held.
        if (settingUp)
            return false;
        if (ringing) {
            // Holding the active calls would put them beside calls already on hold.
            if (any(CallState::Active) && any(CallState::Held))
                return false;
            setState(CallState::Active, CallState::Held);
            ringing->state = CallState::Active;
        } else if (any(CallState::Active) || any(CallState::Held)) {
            for (Call& c : m_calls)
                c.state = c.state == CallState::Active ? CallState::Held : CallState::Active;
        } else {
            return false;
        }
        break;
    case '3':
        // Joins the held calls to the active ones in one conference.
        if (!any(CallState::Active) || !any(CallState::Held))
            return false;
        for (Call& c : m_calls) {
            // Every active and held call becomes one active conference.
            if (c.state == CallState::Active || c.state == CallState::Held) {
                c.state = CallState::Active;
                c.multiparty = true;
            }
        }
        break;
    default: return false;
    }
    settleMultiparty();
    return true;
}

bool CallTable::ring(std::string_view number)
{
    // Refused when the table is full or a call is already ringing or being set up.
    if (m_calls.size() >= kMaxCalls
        || std::any_of(m_calls.begin(), m_calls.end(), [](const Call& c) { return isRinging(c) || isSettingUp(c); }))
        return false;
    // With call waiting off, a new call meets a busy line and is refused.
    if (!m_calls.empty() && !m_waitingEnabled)
        return false;
    // A first call rings (Ring report); beside other calls it waits (Waiting report).
    const bool waiting = !m_calls.empty();
    m_calls.push_back({freeId(), false, waiting ? CallState::Waiting : CallState::Incoming, std::string(number), false});
    m_reports.push_back({waiting ? CallReport::Kind::Waiting : CallReport::Kind::Ring, std::string(number)});
    return true;
}

bool CallTable::ringAgain()
{
    // Only an incoming call rings again, never a waiting one.
    const Call* call = find(CallState::Incoming);
    if (!call)
        return false;
    m_reports.push_back({CallReport::Kind::Ring, call->number});
    return true;
}

bool CallTable::farAnswer()
{
    // An alerting call is preferred over a dialling one.
    Call* call = find(CallState::Alerting);
    if (!call)
        call = find(CallState::Dialling);
    if (!call)
        return false;
    call->state = CallState::Active;
    return true;
}

bool CallTable::farBusy()
{
    Call* call = find(CallState::Alerting);
    // Only an alerting call can meet a busy party; the report carries no number.
    if (!call)
        return false;
    release(call->id);
    m_reports.push_back({CallReport::Kind::Busy, {}});
    return true;
}

bool CallTable::farRelease(int id)
{
    const auto it = std::find_if(m_calls.begin(), m_calls.end(), [id](const Call& c) {
        // Id 0 picks the first call that is not ringing.
        return id != 0 ? c.id == id : !isRinging(c);
    });
    if (it == m_calls.end())
        return false;
    release(it->id);
    // Releasing one call may leave a single conference member.
    settleMultiparty();
    m_reports.push_back({CallReport::Kind::Ended, {}});
    return true;
}

bool CallTable::ringOut()
{
    // The first incoming or waiting call.
    const auto it = std::find_if(m_calls.begin(), m_calls.end(), isRinging);
    if (it == m_calls.end())
        return false;
    release(it->id);
    m_reports.push_back({CallReport::Kind::Ended, {}});
    return true;
}

void CallTable::setLevelRange(int min, int max)
{
    m_levelMin = min;
    m_levelMax = max;
    // The current level is pulled into the new range. Example: level 3, range 0..2 gives 2.
    m_level = std::clamp(m_level, min, max);
}

bool CallTable::setLevel(int level)
{
    // A level outside the range is refused and the level stays as it was.
    if (level < m_levelMin || level > m_levelMax)
        return false;
    m_level = level;
    return true;
}

bool CallTable::isTone(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

// A tone goes out only on a connected call.
bool CallTable::sendTone(char tone)
{
    if (!isTone(tone) || !any(CallState::Active))
        return false;
    // Tones accumulate and are never cleared in this class.
    m_tones.push_back(tone);
    return true;
}

} // namespace modemsim
