#include "voice/CallModel.h"

#include <algorithm>

using S = CallState;

bool IsRingingState(CallState s)
{
    return s == S::Ringing || s == S::ActiveWaiting || s == S::HeldRinging || s == S::ActiveHeldWaiting ||
           s == S::ConferenceWaiting || s == S::HeldConferenceRinging;
}

bool IsTypingState(CallState s)
{
    return s == S::Idle || s == S::Held || s == S::HeldConference;
}

bool HasConference(CallState s)
{
    return StateNumber(s) >= StateNumber(S::Conference);
}

CallModel::CallModel(Recorder recorder, std::function<QDateTime()> now)
    : m_recorder(std::move(recorder))
    , m_now(std::move(now))
{
    Reset();
}

const CallSlot* CallModel::SlotOf(int index) const
{
    if (index < 0 || index >= kSlots || !m_slots[static_cast<std::size_t>(index)].Used())
        return nullptr;
    return &m_slots[static_cast<std::size_t>(index)];
}

void CallModel::Reset()
{
    m_slots.fill(CallSlot{});
    activeSlot = heldSlot = incomingSlot = -1;
    memberSlots = {-1, -1};
    m_callCount = 0;
    timerSlot = 0;
}

int CallModel::AddSlot(const CallSlot& scratch)
{
    for (int i = 0; i < kSlots; ++i) {
        CallSlot& slot = Slot(i);
        if (slot.Used() && slot.number == scratch.number)
            return i;
        if (!slot.Used()) {
            slot = scratch;
            slot.callId = -1;
            slot.number = slot.number.substr(0, kTextChars);
            slot.name = slot.name.substr(0, kTextChars);
            ++m_callCount;
            return m_callCount < 4 ? i : -1;
        }
    }
    return -1;
}

void CallModel::RecordCall(int index)
{
    if (index < 0 || index >= kSlots || !Slot(index).Used())
        return;
    CallSlot& slot = Slot(index);
    if (slot.slotStatus == CallSlot::NotConnected)
        slot.startTime = Now();
    if (markIncomingReceived) {
        slot.recordType = CallEntry::Received;
        markIncomingReceived = false;
    }
    if (m_recorder)
        m_recorder(slot.recordType, slot.startTime, slot.number);
    slot = CallSlot{};
    --m_callCount;
}

void CallModel::RecordMembers()
{
    for (int member : memberSlots) {
        if (member != -1)
            RecordCall(member);
    }
    memberSlots = {-1, -1};
}

void CallModel::RecordIncomingAsReceived()
{
    if (incomingSlot != -1 && Slot(incomingSlot).Used())
        Slot(incomingSlot).recordType = CallEntry::Received;
    RecordCall(incomingSlot);
}

void CallModel::Connect(int index)
{
    if (index < 0 || index >= kSlots || !Slot(index).Used())
        return;
    CallSlot& slot = Slot(index);
    slot.recordType = CallEntry::Received;
    slot.slotStatus = CallSlot::Connected;
    slot.startTime = Now();
}

int CallModel::SlotOfCallId(int id) const
{
    for (int i = 0; i < kSlots; ++i) {
        if (m_slots[static_cast<std::size_t>(i)].Used() && m_slots[static_cast<std::size_t>(i)].callId == id)
            return i;
    }
    return -1;
}

int CallModel::OtherMember(int index) const
{
    if (memberSlots[0] == index)
        return memberSlots[1];
    if (memberSlots[1] == index)
        return memberSlots[0];
    return -1;
}

bool CallModel::HasNumber(const std::string& number) const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [&](const CallSlot& slot) { return slot.Used() && slot.number == number; });
}

PostDialEffect CallModel::ApplyShowEffects(CallState s)
{
    enum Role { A = 1, H = 2, I = 4 };
    struct Row {
        int cleared;
        enum { Keep, Active, FirstMember } timer;
        enum { Same, Set, Clear } inCall;
        bool dropWait;
    };
    auto row = [](CallState state) -> Row {
        switch (state) {
        case S::Idle: return {A | H | I, Row::Keep, Row::Clear, false};
        case S::Dialling: return {H | I, Row::Keep, Row::Set, false};
        case S::Ringing: return {H | A, Row::Keep, Row::Same, false};
        case S::Active: return {H | I, Row::Active, Row::Same, false};
        case S::ActiveWaiting: return {H, Row::Active, Row::Same, true};
        case S::Held: return {A | I, Row::Keep, Row::Same, false};
        case S::DiallingWithHeld: return {I, Row::Keep, Row::Set, false};
        case S::HeldRinging: return {A, Row::Keep, Row::Same, false};
        case S::ActiveHeld: return {I, Row::Active, Row::Set, false};
        case S::ActiveHeldWaiting: return {0, Row::Active, Row::Same, true};
        case S::Conference: return {H | A | I, Row::FirstMember, Row::Same, false};
        case S::ConferenceWaiting: return {H | A, Row::Keep, Row::Same, true};
        case S::ActiveWithHeldConference: return {H | I, Row::Active, Row::Set, false};
        case S::ConferenceWithHeld: return {A | I, Row::FirstMember, Row::Same, false};
        case S::HeldConference: return {A | I | H, Row::Keep, Row::Clear, false};
        case S::DiallingWithHeldConference: return {H | I, Row::Keep, Row::Set, false};
        case S::HeldConferenceRinging: return {H | A, Row::Keep, Row::Same, false};
        }
        return {0, Row::Keep, Row::Same, false};
    }(s);
    if (s == S::Idle) {
        Reset();
    } else {
        if (row.cleared & A)
            activeSlot = -1;
        if (row.cleared & H)
            heldSlot = -1;
        if (row.cleared & I)
            incomingSlot = -1;
        if (row.timer == Row::Active)
            timerSlot = activeSlot;
        else if (row.timer == Row::FirstMember)
            timerSlot = memberSlots[0];
    }
    if (row.inCall == Row::Set)
        inCall = true;
    else if (row.inCall == Row::Clear)
        inCall = false;
    return row.dropWait ? PostDialEffect::DropPendingWait : PostDialEffect::None;
}

std::optional<CallModel::IncomingStep> CallModel::IncomingNotice() const
{
    switch (m_state) {
    case S::Idle: return IncomingStep{S::Ringing, false};
    case S::Active: return IncomingStep{S::ActiveWaiting, false};
    case S::Held: return IncomingStep{S::HeldRinging, false};
    case S::ActiveHeld: return IncomingStep{S::ActiveHeldWaiting, false};
    case S::Conference: return IncomingStep{S::ConferenceWaiting, false};
    case S::HeldConference: return IncomingStep{S::HeldConferenceRinging, false};
    default:
        if (IsRingingState(m_state))
            return IncomingStep{m_state, true};
        return std::nullopt;
    }
}

CallState CallModel::AfterDialEnded(CallState s)
{
    switch (s) {
    case S::Dialling: return S::Idle;
    case S::DiallingWithHeld: return S::Held;
    case S::DiallingWithHeldConference: return S::HeldConference;
    default: return s;
    }
}

CallState CallModel::AfterDialConnected(CallState s)
{
    switch (s) {
    case S::Dialling: return S::Active;
    case S::DiallingWithHeld: return S::ActiveHeld;
    case S::DiallingWithHeldConference: return S::ActiveWithHeldConference;
    default: return s;
    }
}

std::optional<CallState> CallModel::AfterAnswered(CallState s)
{
    switch (s) {
    case S::Ringing: return S::Active;
    case S::HeldRinging: return S::ActiveHeld;
    case S::HeldConferenceRinging: return S::ActiveWithHeldConference;
    default: return std::nullopt;
    }
}

std::optional<CallState> CallModel::AfterAnswerFailed(CallState s)
{
    switch (s) {
    case S::Ringing: return S::Idle;
    case S::HeldRinging: return S::Held;
    case S::HeldConferenceRinging: return S::HeldConference;
    default: return std::nullopt;
    }
}

CallState CallModel::AfterMissed(CallState s)
{
    switch (s) {
    case S::Ringing: return S::Idle;
    case S::ActiveWaiting: return S::Active;
    case S::HeldRinging: return S::Held;
    case S::ActiveHeldWaiting: return S::ActiveHeld;
    case S::ConferenceWaiting: return S::Conference;
    case S::HeldConferenceRinging: return S::HeldConference;
    default: return s;
    }
}

void CallModel::Missed()
{
    RecordCall(incomingSlot);
    incomingSlot = -1;
    m_state = AfterMissed(m_state);
}

void CallModel::Released(int r)
{
    // A conference that loses a party is a single call again.
    auto dissolve = [this] { memberSlots = {-1, -1}; };
    const bool member = IsMember(r);
    const int other = OtherMember(r);
    switch (m_state) {
    case S::Ringing:
    case S::Active:
        m_state = S::Idle;
        activeSlot = -1;
        break;
    case S::ActiveWaiting:
        m_state = S::Ringing;
        activeSlot = -1;
        break;
    case S::Held:
        m_state = S::Idle;
        heldSlot = -1;
        break;
    case S::DiallingWithHeld:
        if (r == heldSlot) {
            m_state = S::Dialling;
            heldSlot = -1;
        } else if (r == activeSlot) {
            m_state = S::Held;
            activeSlot = -1;
        }
        break;
    case S::HeldRinging:
        m_state = S::Ringing;
        heldSlot = -1;
        break;
    case S::ActiveHeld:
        if (r == heldSlot) {
            m_state = S::Active;
            heldSlot = -1;
        } else if (r == activeSlot) {
            m_state = S::Held;
            activeSlot = -1;
        }
        break;
    case S::ActiveHeldWaiting:
        if (r == heldSlot) {
            m_state = S::ActiveWaiting;
            heldSlot = -1;
        } else if (r == activeSlot) {
            m_state = S::HeldRinging;
            activeSlot = -1;
        }
        break;
    case S::Conference:
    case S::ConferenceWaiting:
        if (member) {
            activeSlot = other;
            heldSlot = -1;
            m_state = m_state == S::Conference ? S::Active : S::ActiveWaiting;
            dissolve();
        }
        break;
    case S::ActiveWithHeldConference:
        if (r == activeSlot) {
            m_state = S::HeldConference;
            activeSlot = heldSlot = -1;
        } else if (member) {
            heldSlot = other;
            m_state = S::ActiveHeld;
            dissolve();
        }
        break;
    case S::ConferenceWithHeld:
        if (r == heldSlot) {
            m_state = S::Conference;
            activeSlot = heldSlot = -1;
        } else if (member) {
            activeSlot = other;
            m_state = S::ActiveHeld;
            dissolve();
        }
        break;
    case S::HeldConference:
        if (member) {
            heldSlot = other;
            activeSlot = -1;
            m_state = S::Held;
            dissolve();
        }
        break;
    case S::DiallingWithHeldConference:
        if (r == activeSlot) {
            m_state = S::HeldConference;
            activeSlot = heldSlot = -1;
        } else if (member) {
            heldSlot = other;
            m_state = S::DiallingWithHeld;
            dissolve();
        }
        break;
    case S::HeldConferenceRinging:
        if (r == incomingSlot) {
            m_state = S::HeldConference;
            activeSlot = heldSlot = incomingSlot = -1;
        } else if (member) {
            heldSlot = other;
            m_state = S::HeldRinging;
            dissolve();
        }
        break;
    case S::Idle:
    case S::Dialling:
        break;
    }
}

void CallModel::RecordAllCalls()
{
    auto incoming = [this] {
        markIncomingReceived = true;
        RecordCall(incomingSlot);
        markIncomingReceived = false;
    };
    switch (m_state) {
    case S::Dialling:
    case S::Active: RecordCall(activeSlot); break;
    case S::Ringing: incoming(); break;
    case S::ActiveWaiting:
        RecordCall(activeSlot);
        incoming();
        break;
    case S::Held: RecordCall(heldSlot); break;
    case S::DiallingWithHeld:
    case S::ActiveHeld:
        RecordCall(activeSlot);
        RecordCall(heldSlot);
        break;
    case S::HeldRinging:
        RecordCall(heldSlot);
        incoming();
        break;
    case S::ActiveHeldWaiting:
        RecordCall(activeSlot);
        RecordCall(heldSlot);
        incoming();
        break;
    case S::Conference:
    case S::HeldConference: RecordMembers(); break;
    case S::ConferenceWaiting:
    case S::HeldConferenceRinging:
        RecordMembers();
        incoming();
        break;
    case S::ActiveWithHeldConference:
    case S::DiallingWithHeldConference:
        RecordMembers();
        RecordCall(activeSlot);
        break;
    case S::ConferenceWithHeld:
        RecordMembers();
        RecordCall(heldSlot);
        break;
    case S::Idle: break;
    }
}

bool CallModel::UpdateAfterHold(int v, PostDialEffect& effect)
{
    effect = PostDialEffect::None;
    const bool releaseOne = v >= 11 && v <= 19;
    const bool privateCall = v >= 21 && v <= 29;
    const int s = (releaseOne || privateCall) ? SlotOfCallId(v % 10) : -1;
    auto go = [this](CallState next) {
        m_state = next;
        return true;
    };
    switch (m_state) {
    case S::Active:
        if (v == 2) {
            heldSlot = activeSlot;
            activeSlot = incomingSlot = -1;
            return go(S::Held);
        }
        break;
    case S::ActiveWaiting:
        if (v == 0) {
            RecordIncomingAsReceived();
            incomingSlot = -1;
            return go(S::Active);
        }
        if (v == 1) {
            RecordCall(activeSlot);
            activeSlot = incomingSlot;
            incomingSlot = -1;
            Connect(activeSlot);
            return go(S::Active);
        }
        if (v == 2) {
            heldSlot = activeSlot;
            activeSlot = incomingSlot;
            incomingSlot = -1;
            Connect(activeSlot);
            return go(S::ActiveHeld);
        }
        if (releaseOne) {
            if (s != -1 && s == activeSlot)
                effect = PostDialEffect::Stop;
            RecordCall(s);
            return go(S::Ringing);
        }
        break;
    case S::Held:
        if (v == 2) {
            activeSlot = heldSlot;
            heldSlot = -1;
            return go(S::Active);
        }
        break;
    case S::HeldRinging:
        if (v == 0) {
            RecordIncomingAsReceived();
            incomingSlot = -1;
            return go(S::Held);
        }
        if (releaseOne) {
            RecordCall(s);
            return go(S::Ringing);
        }
        break;
    case S::ActiveHeld:
        if (v == 0) {
            RecordCall(heldSlot);
            heldSlot = -1;
            return go(S::Active);
        }
        if (v == 1) {
            RecordCall(activeSlot);
            activeSlot = heldSlot;
            heldSlot = -1;
            return go(S::Active);
        }
        if (v == 2) {
            std::swap(activeSlot, heldSlot);
            return go(S::ActiveHeld);
        }
        if (v == 3) {
            memberSlots = {activeSlot, heldSlot};
            activeSlot = heldSlot = -1;
            return go(S::Conference);
        }
        if (releaseOne) {
            const bool wasActive = s != -1 && s == activeSlot;
            const bool wasHeld = s != -1 && s == heldSlot;
            RecordCall(s);
            if (wasActive) {
                effect = PostDialEffect::Stop;
                activeSlot = -1;
                return go(S::Held);
            }
            if (wasHeld) {
                heldSlot = -1;
                return go(S::Active);
            }
            return false;
        }
        break;
    case S::ActiveHeldWaiting:
        if (v == 0) {
            RecordIncomingAsReceived();
            incomingSlot = -1;
            return go(S::ActiveHeld);
        }
        if (v == 1) {
            RecordCall(activeSlot);
            activeSlot = incomingSlot;
            incomingSlot = -1;
            Connect(activeSlot);
            return go(S::ActiveHeld);
        }
        if (v == 3) {
            memberSlots = {activeSlot, heldSlot};
            activeSlot = heldSlot = -1;
            return go(S::ConferenceWaiting);
        }
        if (releaseOne) {
            const bool wasActive = s != -1 && s == activeSlot;
            const bool wasHeld = s != -1 && s == heldSlot;
            RecordCall(s);
            if (wasActive) {
                effect = PostDialEffect::Stop;
                activeSlot = -1;
                return go(S::HeldRinging);
            }
            if (wasHeld) {
                heldSlot = -1;
                return go(S::ActiveWaiting);
            }
            return false;
        }
        break;
    case S::Conference:
        if (v == 2)
            return go(S::HeldConference);
        if (releaseOne && IsMember(s)) {
            const int other = OtherMember(s);
            RecordCall(s);
            activeSlot = other;
            heldSlot = -1;
            memberSlots = {-1, -1};
            return go(S::Active);
        }
        if (privateCall && IsMember(s)) {
            activeSlot = s;
            heldSlot = OtherMember(s);
            return go(S::ActiveHeld);
        }
        break;
    case S::ConferenceWaiting:
        if (v == 0) {
            RecordIncomingAsReceived();
            incomingSlot = activeSlot = heldSlot = -1;
            return go(S::Conference);
        }
        if (v == 1) {
            activeSlot = incomingSlot;
            incomingSlot = heldSlot = -1;
            RecordMembers();
            Connect(activeSlot);
            return go(S::Active);
        }
        if (v == 2) {
            activeSlot = incomingSlot;
            incomingSlot = heldSlot = -1;
            Connect(activeSlot);
            return go(S::ActiveWithHeldConference);
        }
        if (releaseOne && IsMember(s)) {
            const int other = OtherMember(s);
            RecordCall(s);
            activeSlot = other;
            heldSlot = -1;
            memberSlots = {-1, -1};
            return go(S::ActiveWaiting);
        }
        if (privateCall && IsMember(s)) {
            activeSlot = s;
            heldSlot = OtherMember(s);
            return go(S::ActiveHeldWaiting);
        }
        break;
    case S::ActiveWithHeldConference:
        if (v == 1) {
            RecordCall(activeSlot);
            activeSlot = heldSlot = incomingSlot = -1;
            return go(S::Conference);
        }
        if (v == 2) {
            heldSlot = activeSlot;
            activeSlot = incomingSlot = -1;
            return go(S::ConferenceWithHeld);
        }
        if (releaseOne) {
            if (s != -1 && s == activeSlot) {
                effect = PostDialEffect::Stop;
                RecordCall(s);
                activeSlot = heldSlot = incomingSlot = -1;
                return go(S::HeldConference);
            }
            if (IsMember(s)) {
                const int other = OtherMember(s);
                RecordCall(s);
                heldSlot = other;
                incomingSlot = -1;
                memberSlots = {-1, -1};
                return go(S::ActiveHeld);
            }
        }
        break;
    case S::ConferenceWithHeld:
        if (v == 1) {
            RecordMembers();
            activeSlot = heldSlot;
            heldSlot = incomingSlot = -1;
            return go(S::Active);
        }
        if (v == 2) {
            activeSlot = heldSlot;
            heldSlot = incomingSlot = -1;
            return go(S::ActiveWithHeldConference);
        }
        if (releaseOne) {
            if (s != -1 && s == heldSlot) {
                RecordCall(s);
                activeSlot = heldSlot = incomingSlot = -1;
                return go(S::Conference);
            }
            if (IsMember(s)) {
                const int other = OtherMember(s);
                RecordCall(s);
                activeSlot = other;
                incomingSlot = -1;
                memberSlots = {-1, -1};
                return go(S::ActiveHeld);
            }
        }
        break;
    case S::HeldConference:
        if (v == 2)
            return go(S::Conference);
        if (releaseOne && IsMember(s)) {
            const int other = OtherMember(s);
            RecordCall(s);
            heldSlot = other;
            activeSlot = incomingSlot = -1;
            memberSlots = {-1, -1};
            return go(S::Held);
        }
        break;
    case S::HeldConferenceRinging:
        if (v == 0) {
            RecordCall(incomingSlot);  // it stays a missed call
            incomingSlot = -1;
            heldSlot = activeSlot = -1;
            return go(S::HeldConference);
        }
        if (releaseOne && IsMember(s)) {
            const int other = OtherMember(s);
            RecordCall(s);
            heldSlot = other;
            activeSlot = -1;
            memberSlots = {-1, -1};
            return go(S::HeldRinging);
        }
        break;
    default:
        break;
    }
    return false;
}

void CallModel::AssignCallIds(const std::vector<CallListEntry>& list)
{
    // Only connected calls (active or held) are matched; a ringing or waiting call is never
    // given to a slot here, so a release by index always names the call the user chose.
    int unmatched = -1;
    for (const CallListEntry& entry : list) {
        if (entry.status != CallListEntry::Active && entry.status != CallListEntry::Held)
            continue;
        if (SlotOfCallId(entry.callIndex) == -1)
            unmatched = entry.callIndex;
    }
    int slotWithoutId = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (Slot(i).Used() && Slot(i).callId == -1)
            slotWithoutId = i;
    }
    if (slotWithoutId != -1 && unmatched != -1)
        Slot(slotWithoutId).callId = unmatched;
}

int CallModel::GoneSlot(const std::vector<CallListEntry>& list) const
{
    auto gone = [&](int index) {
        const CallSlot* slot = SlotOf(index);
        if (!slot || slot->callId == -1)
            return false;
        return std::none_of(list.begin(), list.end(),
                            [&](const CallListEntry& e) { return e.callIndex == slot->callId; });
    };
    if (gone(activeSlot))
        return activeSlot;
    for (int i = 0; i < kSlots; ++i) {
        if (gone(i))
            return i;
    }
    return -1;
}

void CallModel::AddConnectedSeconds(int s)
{
    auto add = [&](int index) {
        if (index >= 0 && index < kSlots && Slot(index).slotStatus == CallSlot::Connected)
            Slot(index).connectedSeconds += s;
    };
    add(activeSlot);
    add(heldSlot);
    if (HasConference(m_state)) {
        add(memberSlots[0]);
        add(memberSlots[1]);
    }
}
