#include "devengine/engine/CallMonitor.h"

#include "devengine/devctl.h"

#include "devengine/engine/Engine.h"
#include "devengine/engine/EngineHooks.h"

#include <algorithm>

namespace devengine {
namespace {

using at::CallStatus;
using at::CurrentCall;

bool anyRinging(const std::vector<CurrentCall>& calls)
{
    return std::any_of(calls.begin(), calls.end(), isRingingCall);
}

int nextIndex(const std::vector<CurrentCall>& calls)
{
    int index = 1;
    for (const CurrentCall& c : calls)
        index = std::max(index, c.index + 1);
    return index;
}

} // namespace

CallMonitor::CallMonitor(Engine& engine, std::function<void(std::function<void()>)> deliver,
                         std::function<void(bool)> polling)
    : m_engine(engine), m_deliver(std::move(deliver)), m_polling(std::move(polling))
{
}

void CallMonitor::reset()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_hasClcc.reset();
    m_ring = RingNotice::None;
    m_ringNumber.clear();
    m_endReported = -1;
    m_deferredDial.reset();
    m_dialUnlisted = false;
    updatePollingLocked();
}

int CallMonitor::readLocked(std::vector<CurrentCall>& calls)
{
    if (m_hasClcc == false)
        return MEC_ERR_MODEM_ERROR;
    Reply reply = m_engine.send("AT+CLCC", "+CLCC:");
    if (reply.status == MEC_OK) {
        m_hasClcc = true;
        calls = at::parseClccExecResponse(reply.response.lines, m_engine.charset());
    } else if (reply.status == MEC_ERR_MODEM_ERROR && !m_hasClcc) {
        m_hasClcc = false;  // a modem that cannot list its calls is followed by its reports
    }
    return reply.status;
}

std::vector<CurrentCall> CallMonitor::reportedLocked(CallCause cause) const
{
    std::vector<CurrentCall> calls = m_calls;
    switch (cause) {
    case CallCause::Ring:
        if (!anyRinging(calls)) {
            CurrentCall call;
            call.index = nextIndex(calls);
            call.incoming = true;
            call.status = int(calls.empty() ? CallStatus::Incoming : CallStatus::Waiting);
            call.number = m_ringNumber;
            calls.push_back(call);
        }
        break;
    case CallCause::Ended:
    case CallCause::LineBusy:
    case CallCause::NoAnswer:
        // The report names no call: the one being set up ends, else every call.
        if (std::any_of(calls.begin(), calls.end(), isSettingUpCall))
            std::erase_if(calls, isSettingUpCall);
        else
            calls.clear();
        break;
    case CallCause::Poll:
        // Without a list the modem's OK to the dial is all there is to go by.
        for (CurrentCall& c : calls) {
            if (isSettingUpCall(c))
                c.status = int(CallStatus::Active);
        }
        if (platform::clock().now() - m_lastRing > kRingGap)
            std::erase_if(calls, isRingingCall);
        break;
    }
    return calls;
}

void CallMonitor::refresh(CallCause cause)
{
    std::lock_guard lock(m_mutex);
    std::vector<CurrentCall> after;
    if (readLocked(after) != MEC_OK) {
        if (m_hasClcc != false) {
            updatePollingLocked();  // no list this time: the next look tries again
            return;
        }
        after = reportedLocked(cause);
    }
    applyLocked(std::move(after), cause, false);
}

void CallMonitor::applyLocked(std::vector<CurrentCall> after, CallCause cause, bool own)
{
    // The caller's number as the list gives it, for a modem that sends no +CLIP.
    std::string listed;
    for (const CurrentCall& c : after) {
        if (isRingingCall(c) && !c.number.empty())
            listed = c.number;
    }
    std::vector<CallNotice> notices;
    if (!own) {
        const auto gone = std::find_if(m_calls.begin(), m_calls.end(), [&after](const CurrentCall& c) {
            return isSettingUpCall(c) && std::none_of(after.begin(), after.end(), [&c](const CurrentCall& a) {
                       return a.index == c.index && a.incoming == c.incoming;
                   });
        });
        if (gone != m_calls.end() && cause == CallCause::Poll) {
            if (const int reported = m_endReported.load(); reported >= 0) {
                // A busy line or no answer reported before the list showed the call gone.
                cause = CallCause(reported);
            } else if (m_deferredDial != gone->index) {
                // The modem's report of why the dial ended comes after its list: the call is
                // given up at the next look or with that report.
                m_deferredDial = gone->index;
                after.push_back(*gone);
            }
        }
        notices = callChanges(m_calls, after, cause, m_ring, m_ringNumber.empty() ? listed : m_ringNumber);
        if (m_dialUnlisted)
            followUnlistedDialLocked(after, cause, notices);
        if (!std::any_of(after.begin(), after.end(), isSettingUpCall)) {
            m_endReported = -1;
            m_deferredDial.reset();
        }
    }
    for (const CallNotice& n : notices) {
        if (n.kind == CallNotice::Kind::Incoming)
            m_ring = RingNotice::Announced;
    }
    if (!anyRinging(after)) {
        // The ringing call was answered, rejected or gone (a ring that comes after that is
        // a late one and is not told).
        m_ring = RingNotice::None;
        m_ringNumber.clear();
    } else if (m_ringNumber.empty() && !listed.empty()) {
        m_ringNumber = listed;
        if (m_ring == RingNotice::Announced && std::none_of(notices.begin(), notices.end(), [](const CallNotice& n) {
                return n.kind == CallNotice::Kind::Incoming;
            }))
            notices.push_back(CallNotice{CallNotice::Kind::Incoming, 0, 0, listed});
    }
    m_calls = std::move(after);
    // A modem that could not list its calls then may have been busy: asked again next time.
    if (m_calls.empty() && m_ring == RingNotice::None && m_hasClcc == false)
        m_hasClcc.reset();
    for (CallNotice& n : notices) {
        m_deliver([n = std::move(n)] {
            if (n.kind == CallNotice::Kind::Incoming)
                EngineHooks::instance().callComing(n.number);
            else
                EngineHooks::instance().postToApp(n.message, n.wParam, 0);
        });
    }
    updatePollingLocked();
}

void CallMonitor::updatePollingLocked()
{
    const bool want = !m_calls.empty() || m_ring != RingNotice::None || m_dialUnlisted;
    if (want != m_pollingOn) {
        m_pollingOn = want;
        m_polling(want);
    }
}

void CallMonitor::ringReported()
{
    bool look = true;
    {
        std::lock_guard lock(m_mutex);
        const auto now = platform::clock().now();
        // A ring of a call known to ring repeats what the list said: a modem that floods
        // rings costs one list read a second, not one a ring.
        look = m_ring == RingNotice::None || now - m_lastRing >= kRingLookGap;
        m_lastRing = now;
        if (m_ring == RingNotice::None)
            m_ring = RingNotice::Settling;
    }
    if (look)
        refresh(CallCause::Ring);
    // The caller's number usually follows the ring at once (+CLIP): it is told with the ring
    // once the reports that came meanwhile have been handled.
    m_deliver([this] { announceRing(); });
}

void CallMonitor::callerReported(const std::string& number)
{
    bool newRing = false;
    {
        std::lock_guard lock(m_mutex);
        m_lastRing = platform::clock().now();
        if (m_ring == RingNotice::None) {
            m_ring = RingNotice::Settling;
            newRing = true;
        }
        if (!number.empty() && number != m_ringNumber) {
            m_ringNumber = number;
            // Told already without it: told again, now with the number.
            if (m_ring == RingNotice::Announced)
                m_deliver([number] { EngineHooks::instance().callComing(number); });
        }
    }
    if (newRing) {
        refresh(CallCause::Ring);
        m_deliver([this] { announceRing(); });
    }
}

void CallMonitor::waitingReported(const std::string& number)
{
    callerReported(number);
}

void CallMonitor::announceRing()
{
    std::string number;
    {
        std::lock_guard lock(m_mutex);
        if (m_ring != RingNotice::Settling)
            return;
        m_ring = RingNotice::Announced;
        number = m_ringNumber;
    }
    EngineHooks::instance().callComing(number);
}

void CallMonitor::endArrived(CallCause cause)
{
    if (cause == CallCause::LineBusy || cause == CallCause::NoAnswer)
        m_endReported = int(cause);
}

void CallMonitor::endReported(CallCause cause)
{
    refresh(cause);
}

void CallMonitor::poll()
{
    refresh(CallCause::Poll);
}

int CallMonitor::runOwn(const std::function<int(Own&)>& command, const Adjust& adjust)
{
    std::lock_guard lock(m_mutex);
    Own own{[this]() -> std::optional<std::vector<CurrentCall>> {
                std::vector<CurrentCall> calls;
                if (readLocked(calls) != MEC_OK)
                    return std::nullopt;
                return calls;
            },
            m_calls};
    const int status = command(own);
    std::vector<CurrentCall> after;
    const bool listed = readLocked(after) == MEC_OK;
    if (!listed) {
        if (m_hasClcc != false) {
            updatePollingLocked();
            return status;
        }
        after = m_calls;
    }
    if (adjust)
        adjust(m_calls, after, listed, status);
    if (own.dialled) {
        m_dialUnlisted = std::none_of(after.begin(), after.end(), [this](const CurrentCall& c) {
            return !c.incoming && !knownLocked(c);
        });
        m_dialListedBy = platform::clock().now() + kDialListWait;
    }
    applyLocked(std::move(after), CallCause::Poll, true);
    return status;
}

bool CallMonitor::knownLocked(const CurrentCall& call) const
{
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&call](const CurrentCall& c) { return c.index == call.index && c.incoming == call.incoming; });
}

// The call of a dial the modem took shows in the list later, or never: it is followed once it
// shows (told connected at once when it shows connected); a call report or the end of the wait
// ends the dial.
void CallMonitor::followUnlistedDialLocked(const std::vector<CurrentCall>& after, CallCause cause,
                                           std::vector<CallNotice>& notices)
{
    const auto fresh = std::find_if(after.begin(), after.end(),
                                    [this](const CurrentCall& c) { return !c.incoming && !knownLocked(c); });
    if (fresh != after.end()) {
        m_dialUnlisted = false;
        if (isConnectedCall(*fresh))
            notices.push_back(CallNotice{CallNotice::Kind::Message, WM_ENGINE_DIAL_RESULT, kDialConnected, {}});
        return;
    }
    const int reported = m_endReported.exchange(-1);
    if (cause == CallCause::Poll && reported >= 0)
        cause = CallCause(reported);
    if (cause == CallCause::Poll && platform::clock().now() < m_dialListedBy)
        return;
    m_dialUnlisted = false;
    const uintptr_t result = cause == CallCause::LineBusy ? kDialLineBusy
                             : cause == CallCause::NoAnswer ? kDialNoAnswer
                                                            : kDialEndedUnconnected;
    notices.push_back(CallNotice{CallNotice::Kind::Message, WM_ENGINE_DIAL_RESULT, result, {}});
}

int CallMonitor::readCalls(std::vector<CurrentCall>& calls)
{
    std::lock_guard lock(m_mutex);
    const int status = readLocked(calls);
    if (status == MEC_OK)
        applyLocked(calls, CallCause::Poll, false);
    return status;
}

std::vector<CurrentCall> CallMonitor::calls()
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

} // namespace devengine
