#include "voice/CallModel.h"

#include <algorithm>
#include <iterator>

using S = CallState;

namespace {

// The roles of the calls: the active call, the held call, the incoming (ringing or waiting) call
// and the two members of a conference.
enum Role : int { Any = 0, A = 1, H = 2, I = 4, M = 8 };

// The calls each state holds, and what showing it does beyond dropping the roles it lacks.
struct StateRow {
    S state;
    int roles;
    enum { Keep, Active, FirstMember } timer; // the call the timer follows
    enum { Same, Set, Clear } inCall;         // keypad keys become tones
    bool dropsWait;                           // a waiting call ends the post-dial wait at a W
};

constexpr StateRow kStates[] = {
    {S::Idle, 0, StateRow::Keep, StateRow::Clear, false},
    {S::Dialling, A, StateRow::Keep, StateRow::Set, false},
    {S::Ringing, I, StateRow::Keep, StateRow::Same, false},
    {S::Active, A, StateRow::Active, StateRow::Same, false},
    {S::ActiveWaiting, A | I, StateRow::Active, StateRow::Same, true},
    {S::Held, H, StateRow::Keep, StateRow::Same, false},
    {S::DiallingWithHeld, A | H, StateRow::Keep, StateRow::Set, false},
    {S::HeldRinging, H | I, StateRow::Keep, StateRow::Same, false},
    {S::ActiveHeld, A | H, StateRow::Active, StateRow::Set, false},
    {S::ActiveHeldWaiting, A | H | I, StateRow::Active, StateRow::Same, true},
    {S::Conference, M, StateRow::FirstMember, StateRow::Same, false},
    {S::ConferenceWaiting, M | I, StateRow::Keep, StateRow::Same, true},
    {S::ActiveWithHeldConference, M | A, StateRow::Active, StateRow::Set, false},
    {S::ConferenceWithHeld, M | H, StateRow::FirstMember, StateRow::Same, false},
    {S::HeldConference, M, StateRow::Keep, StateRow::Clear, false},
    {S::DiallingWithHeldConference, M | A, StateRow::Keep, StateRow::Set, false},
    {S::HeldConferenceRinging, M | I, StateRow::Keep, StateRow::Same, false},
};

constexpr bool InStateOrder()
{
    for (std::size_t i = 0; i < std::size(kStates); ++i) {
        if (StateNumber(kStates[i].state) != static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(InStateOrder(), "kStates is indexed by the state's number");

const StateRow& RowOf(S s)
{
    static constexpr StateRow kNone{S::Idle, 0, StateRow::Keep, StateRow::Same, false};
    const auto n = static_cast<std::size_t>(StateNumber(s));
    return n < std::size(kStates) ? kStates[n] : kNone;
}

// The calls that stay while another one is dialled or rings: the state without it, while it is
// dialled, while it rings, and once it is connected (none where it cannot be dialled or answered).
struct Beside {
    S quiet;
    std::optional<S> dialling;
    S ringing;
    std::optional<S> connected;
};

constexpr Beside kBeside[] = {
    {S::Idle, S::Dialling, S::Ringing, S::Active},
    {S::Held, S::DiallingWithHeld, S::HeldRinging, S::ActiveHeld},
    {S::HeldConference, S::DiallingWithHeldConference, S::HeldConferenceRinging, S::ActiveWithHeldConference},
    {S::Active, std::nullopt, S::ActiveWaiting, std::nullopt},
    {S::ActiveHeld, std::nullopt, S::ActiveHeldWaiting, std::nullopt},
    {S::Conference, std::nullopt, S::ConferenceWaiting, std::nullopt},
};

template <typename Pred>
const Beside* FindBeside(Pred pred)
{
    const auto it = std::find_if(std::begin(kBeside), std::end(kBeside), pred);
    return it == std::end(kBeside) ? nullptr : &*it;
}

const Beside* RingingIn(S s)
{
    return FindBeside([s](const Beside& b) { return b.ringing == s; });
}

const Beside* DiallingIn(S s)
{
    return FindBeside([s](const Beside& b) { return b.dialling == s; });
}

// What moves the calls: the other side ended a call, or the engine took a call-hold command
// (+CHLD 0 to 3, 1x ending call x, 2x a private call with x).
enum class On { Gone, Chld0, Chld1, Chld2, Chld3, Chld1x, Chld2x };

// The calls a move records before the roles move: none, the active, the held call, the incoming
// call as received (the user rejected it) or as missed, the conference members, the named call.
enum class Ends { Nothing, Active, Held, Received, Missed, Members, Named };

// Where a role's call comes from after the move: the same call, none, the call that had a role
// before, the named call, the conference member that is not the named one.
enum class From { Same, None, Active, Held, Incoming, Named, Other };

// One move of the calls: in state from, on an event naming a call that plays role named (Any:
// whichever call), the state becomes next.
struct Move {
    S from;
    On on;
    Role named;
    S next;
    Ends ends;
    From active;
    From held;
    From incoming;
};

constexpr On Gone = On::Gone, Chld0 = On::Chld0, Chld1 = On::Chld1, Chld2 = On::Chld2, Chld3 = On::Chld3,
             Chld1x = On::Chld1x, Chld2x = On::Chld2x;
constexpr From Same = From::Same, None = From::None, Active = From::Active, Held = From::Held,
               Incoming = From::Incoming, Named = From::Named, Other = From::Other;

// The first row of the state whose event and call fit is taken. Beyond the table, +CHLD=3 joins
// the active and the held call into a conference, and a conference that loses a party is a
// single call again.
// clang-format off
constexpr Move kMoves[] = {
    // state                        event   call next                         records         active    held    incoming
    // The other side ended the named call (recorded already).
    {S::Ringing,                    Gone,   Any, S::Idle,                     Ends::Nothing,  None,     Same,   Same},
    {S::Active,                     Gone,   Any, S::Idle,                     Ends::Nothing,  None,     Same,   Same},
    {S::ActiveWaiting,              Gone,   Any, S::Ringing,                  Ends::Nothing,  None,     Same,   Same},
    {S::Held,                       Gone,   Any, S::Idle,                     Ends::Nothing,  Same,     None,   Same},
    {S::DiallingWithHeld,           Gone,   H,   S::Dialling,                 Ends::Nothing,  Same,     None,   Same},
    {S::DiallingWithHeld,           Gone,   A,   S::Held,                     Ends::Nothing,  None,     Same,   Same},
    {S::HeldRinging,                Gone,   Any, S::Ringing,                  Ends::Nothing,  Same,     None,   Same},
    {S::ActiveHeld,                 Gone,   H,   S::Active,                   Ends::Nothing,  Same,     None,   Same},
    {S::ActiveHeld,                 Gone,   A,   S::Held,                     Ends::Nothing,  None,     Same,   Same},
    {S::ActiveHeldWaiting,          Gone,   H,   S::ActiveWaiting,            Ends::Nothing,  Same,     None,   Same},
    {S::ActiveHeldWaiting,          Gone,   A,   S::HeldRinging,              Ends::Nothing,  None,     Same,   Same},
    {S::Conference,                 Gone,   M,   S::Active,                   Ends::Nothing,  Other,    None,   Same},
    {S::ConferenceWaiting,          Gone,   M,   S::ActiveWaiting,            Ends::Nothing,  Other,    None,   Same},
    {S::ActiveWithHeldConference,   Gone,   A,   S::HeldConference,           Ends::Nothing,  None,     None,   Same},
    {S::ActiveWithHeldConference,   Gone,   M,   S::ActiveHeld,               Ends::Nothing,  Same,     Other,  Same},
    {S::ConferenceWithHeld,         Gone,   H,   S::Conference,               Ends::Nothing,  None,     None,   Same},
    {S::ConferenceWithHeld,         Gone,   M,   S::ActiveHeld,               Ends::Nothing,  Other,    Same,   Same},
    {S::HeldConference,             Gone,   M,   S::Held,                     Ends::Nothing,  None,     Other,  Same},
    {S::DiallingWithHeldConference, Gone,   A,   S::HeldConference,           Ends::Nothing,  None,     None,   Same},
    {S::DiallingWithHeldConference, Gone,   M,   S::DiallingWithHeld,         Ends::Nothing,  Same,     Other,  Same},
    {S::HeldConferenceRinging,      Gone,   I,   S::HeldConference,           Ends::Nothing,  None,     None,   None},
    {S::HeldConferenceRinging,      Gone,   M,   S::HeldRinging,              Ends::Nothing,  Same,     Other,  Same},

    // The engine took a call-hold command.
    {S::Active,                     Chld2,  Any, S::Held,                     Ends::Nothing,  None,     Active, None},

    {S::ActiveWaiting,              Chld0,  Any, S::Active,                   Ends::Received, Same,     Same,   None},
    {S::ActiveWaiting,              Chld1,  Any, S::Active,                   Ends::Active,   Incoming, Same,   None},
    {S::ActiveWaiting,              Chld2,  Any, S::ActiveHeld,               Ends::Nothing,  Incoming, Active, None},
    {S::ActiveWaiting,              Chld1x, A,   S::Ringing,                  Ends::Named,    Same,     Same,   Same},
    {S::ActiveWaiting,              Chld1x, Any, S::Ringing,                  Ends::Named,    Same,     Same,   Same},

    {S::Held,                       Chld2,  Any, S::Active,                   Ends::Nothing,  Held,     None,   Same},

    {S::HeldRinging,                Chld0,  Any, S::Held,                     Ends::Received, Same,     Same,   None},
    {S::HeldRinging,                Chld1x, Any, S::Ringing,                  Ends::Named,    Same,     Same,   Same},

    {S::ActiveHeld,                 Chld0,  Any, S::Active,                   Ends::Held,     Same,     None,   Same},
    {S::ActiveHeld,                 Chld1,  Any, S::Active,                   Ends::Active,   Held,     None,   Same},
    {S::ActiveHeld,                 Chld2,  Any, S::ActiveHeld,               Ends::Nothing,  Held,     Active, Same},
    {S::ActiveHeld,                 Chld3,  Any, S::Conference,               Ends::Nothing,  None,     None,   Same},
    {S::ActiveHeld,                 Chld1x, A,   S::Held,                     Ends::Named,    None,     Same,   Same},
    {S::ActiveHeld,                 Chld1x, H,   S::Active,                   Ends::Named,    Same,     None,   Same},

    {S::ActiveHeldWaiting,          Chld0,  Any, S::ActiveHeld,               Ends::Received, Same,     Same,   None},
    {S::ActiveHeldWaiting,          Chld1,  Any, S::ActiveHeld,               Ends::Active,   Incoming, Same,   None},
    {S::ActiveHeldWaiting,          Chld3,  Any, S::ConferenceWaiting,        Ends::Nothing,  None,     None,   Same},
    {S::ActiveHeldWaiting,          Chld1x, A,   S::HeldRinging,              Ends::Named,    None,     Same,   Same},
    {S::ActiveHeldWaiting,          Chld1x, H,   S::ActiveWaiting,            Ends::Named,    Same,     None,   Same},

    {S::Conference,                 Chld2,  Any, S::HeldConference,           Ends::Nothing,  Same,     Same,   Same},
    {S::Conference,                 Chld1x, M,   S::Active,                   Ends::Named,    Other,    None,   Same},
    {S::Conference,                 Chld2x, M,   S::ActiveHeld,               Ends::Nothing,  Named,    Other,  Same},

    {S::ConferenceWaiting,          Chld0,  Any, S::Conference,               Ends::Received, None,     None,   None},
    {S::ConferenceWaiting,          Chld1,  Any, S::Active,                   Ends::Members,  Incoming, None,   None},
    {S::ConferenceWaiting,          Chld2,  Any, S::ActiveWithHeldConference, Ends::Nothing,  Incoming, None,   None},
    {S::ConferenceWaiting,          Chld1x, M,   S::ActiveWaiting,            Ends::Named,    Other,    None,   Same},
    {S::ConferenceWaiting,          Chld2x, M,   S::ActiveHeldWaiting,        Ends::Nothing,  Named,    Other,  Same},

    {S::ActiveWithHeldConference,   Chld1,  Any, S::Conference,               Ends::Active,   None,     None,   None},
    {S::ActiveWithHeldConference,   Chld2,  Any, S::ConferenceWithHeld,       Ends::Nothing,  None,     Active, None},
    {S::ActiveWithHeldConference,   Chld1x, A,   S::HeldConference,           Ends::Named,    None,     None,   None},
    {S::ActiveWithHeldConference,   Chld1x, M,   S::ActiveHeld,               Ends::Named,    Same,     Other,  None},

    {S::ConferenceWithHeld,         Chld1,  Any, S::Active,                   Ends::Members,  Held,     None,   None},
    {S::ConferenceWithHeld,         Chld2,  Any, S::ActiveWithHeldConference, Ends::Nothing,  Held,     None,   None},
    {S::ConferenceWithHeld,         Chld1x, H,   S::Conference,               Ends::Named,    None,     None,   None},
    {S::ConferenceWithHeld,         Chld1x, M,   S::ActiveHeld,               Ends::Named,    Other,    Same,   None},

    {S::HeldConference,             Chld2,  Any, S::Conference,               Ends::Nothing,  Same,     Same,   Same},
    {S::HeldConference,             Chld1x, M,   S::Held,                     Ends::Named,    None,     Other,  None},

    {S::HeldConferenceRinging,      Chld0,  Any, S::HeldConference,           Ends::Missed,   None,     None,   None},
    {S::HeldConferenceRinging,      Chld1x, M,   S::HeldRinging,              Ends::Named,    None,     Other,  Same},
};
// clang-format on

On CommandOf(int v)
{
    switch (v) {
    case 0: return Chld0;
    case 1: return Chld1;
    case 2: return Chld2;
    case 3: return Chld3;
    default: break;
    }
    if (v >= 11 && v <= 19)
        return Chld1x;
    if (v >= 21 && v <= 29)
        return Chld2x;
    return Gone; // no command
}

// Takes the first row of the model's state that fits the event and the named call's role:
// records the calls it ends, moves the roles, connects a call that was incoming and is now
// active. nullptr when no row fits (nothing changed). noCall: only rows for any call fit.
const Move* MoveCalls(CallModel& model, On on, int named, bool noCall = false)
{
    auto plays = [&](Role role) {
        switch (role) {
        case Any: return true;
        case A: return !noCall && named == model.activeSlot;
        case H: return !noCall && named == model.heldSlot;
        case I: return !noCall && named == model.incomingSlot;
        case M: return !noCall && model.IsMember(named);
        }
        return false;
    };
    const S state = model.State();
    const auto it = std::find_if(std::begin(kMoves), std::end(kMoves), [&](const Move& move) {
        return move.from == state && move.on == on && plays(move.named);
    });
    if (it == std::end(kMoves))
        return nullptr;
    const int active = model.activeSlot;
    const int held = model.heldSlot;
    const int incoming = model.incomingSlot;
    const int other = model.OtherMember(named);
    switch (it->ends) {
    case Ends::Nothing: break;
    case Ends::Active: model.RecordCall(active); break;
    case Ends::Held: model.RecordCall(held); break;
    case Ends::Received: model.RecordIncomingAsReceived(); break;
    case Ends::Missed: model.RecordCall(incoming); break;
    case Ends::Members: model.RecordMembers(); break;
    case Ends::Named: model.RecordCall(named); break;
    }
    auto from = [&](From source, int same) {
        switch (source) {
        case From::Same: return same;
        case From::None: return -1;
        case From::Active: return active;
        case From::Held: return held;
        case From::Incoming: return incoming;
        case From::Named: return named;
        case From::Other: return other;
        }
        return same;
    };
    model.activeSlot = from(it->active, model.activeSlot);
    model.heldSlot = from(it->held, model.heldSlot);
    model.incomingSlot = from(it->incoming, model.incomingSlot);
    if (on == Chld3)
        model.memberSlots = {active, held};
    else if (it->named == M && on != Chld2x)
        model.memberSlots = {-1, -1};
    if (it->active == From::Incoming)
        model.Connect(model.activeSlot);
    model.SetState(it->next);
    return &*it;
}

} // namespace

bool IsRingingState(CallState s)
{
    return (RowOf(s).roles & I) != 0;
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

void CallModel::Connect(int index, CallEntry::List as)
{
    if (index < 0 || index >= kSlots || !Slot(index).Used())
        return;
    CallSlot& slot = Slot(index);
    slot.recordType = as;
    slot.slotStatus = CallSlot::Connected;
    slot.startTime = Now();
}

void CallModel::AcceptIncoming()
{
    activeSlot = incomingSlot;
    incomingSlot = -1;
    Connect(activeSlot);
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
    const StateRow& row = RowOf(s);
    if (s == S::Idle) {
        Reset();
    } else {
        if (!(row.roles & A))
            activeSlot = -1;
        if (!(row.roles & H))
            heldSlot = -1;
        if (!(row.roles & I))
            incomingSlot = -1;
        if (row.timer == StateRow::Active)
            timerSlot = activeSlot;
        else if (row.timer == StateRow::FirstMember)
            timerSlot = memberSlots[0];
    }
    if (row.inCall == StateRow::Set)
        inCall = true;
    else if (row.inCall == StateRow::Clear)
        inCall = false;
    return row.dropsWait ? PostDialEffect::DropPendingWait : PostDialEffect::None;
}

std::optional<CallModel::IncomingStep> CallModel::IncomingNotice() const
{
    if (const Beside* b = FindBeside([this](const Beside& row) { return row.quiet == m_state; }))
        return IncomingStep{b->ringing, false};
    if (IsRingingState(m_state))
        return IncomingStep{m_state, true};
    return std::nullopt;
}

std::optional<CallState> CallModel::AfterDialStarted(CallState s)
{
    const Beside* b = FindBeside([s](const Beside& row) { return row.quiet == s; });
    return b ? b->dialling : std::nullopt;
}

CallState CallModel::AfterDialEnded(CallState s)
{
    const Beside* b = DiallingIn(s);
    return b ? b->quiet : s;
}

CallState CallModel::AfterDialConnected(CallState s)
{
    const Beside* b = DiallingIn(s);
    return b ? *b->connected : s;
}

std::optional<CallState> CallModel::AfterAnswered(CallState s)
{
    const Beside* b = RingingIn(s);
    return b ? b->connected : std::nullopt;
}

std::optional<CallState> CallModel::AfterAnswerFailed(CallState s)
{
    const Beside* b = RingingIn(s);
    return b && b->connected ? std::optional<CallState>(b->quiet) : std::nullopt;
}

CallState CallModel::AfterMissed(CallState s)
{
    const Beside* b = RingingIn(s);
    return b ? b->quiet : s;
}

void CallModel::Missed()
{
    RecordCall(incomingSlot);
    incomingSlot = -1;
    m_state = AfterMissed(m_state);
}

void CallModel::Released(int r)
{
    MoveCalls(*this, Gone, r);
}

void CallModel::RecordAllCalls()
{
    // The conference first, then the active, the held and the incoming call; a call still
    // ringing is rejected by the user and recorded as received.
    const int roles = RowOf(m_state).roles;
    if (roles & M)
        RecordMembers();
    if (roles & A)
        RecordCall(activeSlot);
    if (roles & H)
        RecordCall(heldSlot);
    if (roles & I) {
        markIncomingReceived = true;
        RecordCall(incomingSlot);
        markIncomingReceived = false;
    }
}

bool CallModel::UpdateAfterHold(int v, PostDialEffect& effect)
{
    effect = PostDialEffect::None;
    const On on = CommandOf(v);
    if (on == Gone)
        return false;
    const int s = (on == Chld1x || on == Chld2x) ? SlotOfCallId(v % 10) : -1;
    // An index no call holds names no call.
    const Move* move = MoveCalls(*this, on, s, s == -1);
    if (!move) {
        // With an active and a held call, an index that names neither still ends its call.
        if (on == Chld1x && (m_state == S::ActiveHeld || m_state == S::ActiveHeldWaiting))
            RecordCall(s);
        return false;
    }
    // Ending the active call by its index stops its post-dial tones.
    if (move->on == Chld1x && move->named == A)
        effect = PostDialEffect::Stop;
    return true;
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
