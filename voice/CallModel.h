#pragma once

#include "engine/AppStates.h"
#include "engine/callrecords/CallEntry.h"
#include "engine/card/CardRecords.h"

#include <QDateTime>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One call of the call manager's table.
struct CallSlot {
    enum Status : int { Free = -1, NotConnected = 0, Connected = 1 };

    int callId = -1;           // index in the modem's call list; -1 until the list gave one
    std::string number;        // at most 32 characters
    std::string name;          // the contact's name, empty when none
    int connectedSeconds = 0;
    int slotStatus = Free;
    QDateTime startTime;       // connection time; a call never connected: when it was recorded
    CallEntry::List recordType = CallEntry::Missed;

    bool Used() const { return slotStatus != Free; }
};

// What a change of the calls asks of the post-dial tones.
enum class PostDialEffect { None, DropPendingWait, Stop };

// Owns the call manager's model: up to three calls in slots, their roles (active, held,
// incoming, the two conference members), the call state naming the combination, and the rules
// that move them: incoming notices, answers, dial outcomes, the release table, ending all calls
// and the bookkeeping after each call-hold command. Every finished call goes to the recorder.
class CallModel {
public:
    static constexpr int kSlots = 3;
    static constexpr std::size_t kTextChars = 32;
    using Recorder = std::function<void(CallEntry::List type, const QDateTime& start, const std::string& number)>;

    explicit CallModel(Recorder recorder = {}, std::function<QDateTime()> now = {});

    CallState State() const { return m_state; }
    void SetState(CallState state) { m_state = state; }

    const CallSlot& Slot(int index) const { return m_slots[static_cast<std::size_t>(index)]; }
    CallSlot& Slot(int index) { return m_slots[static_cast<std::size_t>(index)]; }
    // The slot of a role, or nullptr.
    const CallSlot* SlotOf(int index) const;
    int CallCount() const { return m_callCount; }

    int activeSlot = -1;
    int heldSlot = -1;
    int incomingSlot = -1;
    std::array<int, 2> memberSlots{-1, -1};
    int timerSlot = 0;
    // The next record of the incoming call is written as received.
    bool markIncomingReceived = false;
    // A call is up that went through dialling: keypad keys become tones.
    bool inCall = false;

    // Every slot free, every role -1, the timer on slot 0; no records written.
    void Reset();
    // Puts a new call into the first free slot: its index, or -1 when the table is full. A call
    // whose number is in the table already is not added again: that slot's index.
    int AddSlot(const CallSlot& scratch);
    // Writes the call of slot index to the records and frees the slot (-1 and free slots: nothing).
    void RecordCall(int index);
    void RecordMembers();
    // The incoming call recorded as received.
    void RecordIncomingAsReceived();
    // The call of slot index becomes connected now, recorded in the list as (a received call
    // unless told otherwise).
    void Connect(int index, CallEntry::List as = CallEntry::Received);
    // The incoming call is answered: it becomes the active call, connected now.
    void AcceptIncoming();
    // The first used slot whose call has the list index id, or -1.
    int SlotOfCallId(int id) const;
    // The member that is not index, or -1.
    int OtherMember(int index) const;
    bool IsMember(int index) const { return index != -1 && (memberSlots[0] == index || memberSlots[1] == index); }
    // A used slot holds exactly this number.
    bool HasNumber(const std::string& number) const;

    // The roles and flags that showing state s sets (before its screen is drawn).
    PostDialEffect ApplyShowEffects(CallState s);

    // An incoming-call notice in the current state: the state it moves to, or nothing when the
    // notice is ignored. repeated: the call is ringing already.
    struct IncomingStep {
        CallState state;
        bool repeated;
    };
    std::optional<IncomingStep> IncomingNotice() const;

    // The state while a call is dialled beside the calls of s (from Idle, Held and HeldConference).
    static std::optional<CallState> AfterDialStarted(CallState s);
    // The dial outcomes and the answer's: the state after each.
    static CallState AfterDialEnded(CallState s);
    static CallState AfterDialConnected(CallState s);
    static std::optional<CallState> AfterAnswered(CallState s);
    static std::optional<CallState> AfterAnswerFailed(CallState s);
    static CallState AfterMissed(CallState s);

    // The incoming call stopped ringing: recorded (missed unless marked), roles and state moved.
    void Missed();
    // The call of slot r ended from the other side (recorded already): roles and state moved.
    void Released(int r);
    // Every call recorded in the order for the state, before the calls all end.
    void RecordAllCalls();
    // The model after a call-hold command v the engine accepted; false when the state has no
    // row for v (nothing changed).
    bool UpdateAfterHold(int v, PostDialEffect& effect);
    // Gives one slot without a list index the index of a connected call the list names and no
    // slot holds.
    void AssignCallIds(const std::vector<CallListEntry>& list);
    // The slot whose call is gone from the list, preferring the active call; -1 when the list
    // does not tell.
    int GoneSlot(const std::vector<CallListEntry>& list) const;
    // The call timer: s seconds more for every connected call that is up.
    void AddConnectedSeconds(int s);

private:
    QDateTime Now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }

    Recorder m_recorder;
    std::function<QDateTime()> m_now;
    CallState m_state = CallState::Idle;
    std::array<CallSlot, kSlots> m_slots{};
    int m_callCount = 0;
};

// Ringing, waiting and the states with a call ringing beside held calls.
bool IsRingingState(CallState s);
// States in which a number is being typed (Idle, Held, HeldConference).
bool IsTypingState(CallState s);
// A conference is up or held (states 10 to 16).
bool HasConference(CallState s);
