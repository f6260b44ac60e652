// The call model's rules: the release table, the bookkeeping after each call-hold command,
// ending every call, incoming notices and the list indexes; the dial rules: the post-dial split,
// the device gate, the number field's keys and the star key's clicks.
#include "voice/CallMenus.h"
#include "voice/CallModel.h"
#include "voice/DialRules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using S = CallState;
using namespace std::chrono_literals;

// Three calls: slot 0 "A" (list index 1) and slot 1 "B" (index 2), both connected, and slot 2
// "C", a call ringing or waiting. Records are written as "<type><number>", e.g. "3A".
struct Calls {
    // Every record the model writes, in the order it writes them, as the type number followed by
    // the call number.
    std::vector<std::string> records;
    // The record callback ignores the time, and the clock returns one fixed moment, so records can
    // be compared as plain strings.
    CallModel model{[this](CallEntry::List type, const QDateTime&, const std::string& number) {
                        records.push_back(std::to_string(type) + number);
                    },
                    [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); }};

    // Roles: -1 for none; members m0 and m1.
    Calls(S state, int active, int held, int incoming, int m0 = -1, int m1 = -1, bool withIncoming = true)
    {
        // Builds one slot and hands it to AddSlot. The constructor discards the returned slot
        // number and relies on the slots being added in order 0, 1, 2.
        auto add = [this](const char* number, int status, CallEntry::List type) {
            CallSlot slot;
            slot.number = number;
            slot.slotStatus = status;
            slot.recordType = type;
            return model.AddSlot(slot);
        };
        add("A", CallSlot::Connected, CallEntry::Dialled);
        add("B", CallSlot::Connected, CallEntry::Received);
        // Without C the table holds only two slots; the idle case of the notice test builds its
        // model this way.
        if (withIncoming)
            add("C", CallSlot::NotConnected, CallEntry::Missed);
        // Only A and B get list indexes. C starts without one, and the menu test gives it index 3
        // itself.
        model.Slot(0).callId = 1;
        model.Slot(1).callId = 2;
        // The roles are written straight into the model's fields, and the state is set last.
        model.activeSlot = active;
        model.heldSlot = held;
        model.incomingSlot = incoming;
        model.memberSlots = {m0, m1};
        model.SetState(state);
    }
};

// Formats the three role slots for failure messages, for example "active 0 held -1 incoming 2".
std::string Roles(const CallModel& m)
{
    return "active " + std::to_string(m.activeSlot) + " held " + std::to_string(m.heldSlot) + " incoming " +
           std::to_string(m.incomingSlot);
}

// ---- Showing a call state ---------------------------------------------------------------------

TEST(CallModelTest, ShowingEachStateKeepsOnlyItsRolesAndSetsTheTimerAndTheToneFlag)
{
    // Every role set before the state is shown: active 0, held 1, incoming 2, members 1 and 0.
    struct Row {
        S state;
        bool active, held, incoming;  // kept
        // Every row starts with timerSlot at 2, so -9 marks rows that must leave it there; any
        // other value is the slot expected afterwards.
        int timer;                    // -9: unchanged (2 before)
        int inCall;                   // -1 unchanged (set before), 0 cleared, 1 set
        // Whether showing the state should return DropPendingWait; only ActiveWaiting,
        // ActiveHeldWaiting and ConferenceWaiting expect it.
        bool dropsWait;
    };
    const std::vector<Row> rows = {
        {S::Dialling, true, false, false, -9, 1, false},
        {S::Ringing, false, false, true, -9, -1, false},
        {S::Active, true, false, false, 0, -1, false},
        {S::ActiveWaiting, true, false, true, 0, -1, true},
        {S::Held, false, true, false, -9, -1, false},
        {S::DiallingWithHeld, true, true, false, -9, 1, false},
        {S::HeldRinging, false, true, true, -9, -1, false},
        {S::ActiveHeld, true, true, false, 0, 1, false},
        {S::ActiveHeldWaiting, true, true, true, 0, -1, true},
        {S::Conference, false, false, false, 1, -1, false},
        {S::ConferenceWaiting, false, false, true, -9, -1, true},
        {S::ActiveWithHeldConference, true, false, false, 0, 1, false},
        {S::ConferenceWithHeld, false, true, false, 1, -1, false},
        {S::HeldConference, false, false, false, -9, 0, false},
        {S::DiallingWithHeldConference, true, false, false, -9, 1, false},
        {S::HeldConferenceRinging, false, false, true, -9, -1, false},
    };
    for (const Row& row : rows) {
        Calls calls(row.state, 0, 1, 2, 1, 0);
        calls.model.timerSlot = 2;
        // inCall starts as the opposite of the expected change. Rows that expect it set start with
        // false; all other rows start with true, so that a clear (0) or an untouched flag (-1) can
        // be told apart.
        calls.model.inCall = row.inCall == 1 ? false : true;
        const PostDialEffect effect = calls.model.ApplyShowEffects(row.state);
        const int n = StateNumber(row.state);
        EXPECT_EQ(calls.model.activeSlot, row.active ? 0 : -1) << n;
        EXPECT_EQ(calls.model.heldSlot, row.held ? 1 : -1) << n;
        EXPECT_EQ(calls.model.incomingSlot, row.incoming ? 2 : -1) << n;
        // For example, the Active row expects timerSlot 0, while the Dialling row (-9) expects the
        // 2 it started with.
        EXPECT_EQ(calls.model.timerSlot, row.timer == -9 ? 2 : row.timer) << n;
        // For example, the Dialling row has inCall 1: it starts with false and must end with true.
        EXPECT_EQ(calls.model.inCall, row.inCall == -1 ? true : row.inCall == 1) << n;
        EXPECT_EQ(effect == PostDialEffect::DropPendingWait, row.dropsWait) << n;
    }
    // Idle drops every call without a record.
    Calls idle(S::ActiveHeldWaiting, 0, 1, 2);
    // All three roles and both members are set before Idle is shown, and the model built here has
    // three calls.
    idle.model.ApplyShowEffects(S::Idle);
    EXPECT_EQ(idle.model.CallCount(), 0);
    EXPECT_TRUE(idle.records.empty());
    EXPECT_EQ(idle.model.timerSlot, 0);
}

// ---- The release table ----------------------------------------------------------------------

struct ReleaseCase {
    // The ReleaseCase fields in order: the roles before the release (-1 for none), the slot that
    // ended, and the state and active and held roles expected afterwards. The incoming slot and
    // the members are not checked.
    const char* name;
    S state;
    int active, held, incoming, m0, m1;
    int released;  // the slot whose call ended
    S expected;
    int active2, held2;
};

// Lets gtest print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const ReleaseCase& c)
{
    return out << c.name;
}

class ReleaseTable : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseTable, TheOtherSideEndingOneCallLeavesTheRest)
{
    const ReleaseCase& c = GetParam();
    Calls calls(c.state, c.active, c.held, c.incoming, c.m0, c.m1);
    // The ended call is recorded first and Released then updates the state and roles; this table
    // checks only the state and the roles, not the records.
    calls.model.RecordCall(c.released);
    calls.model.Released(c.released);
    EXPECT_EQ(calls.model.State(), c.expected);
    EXPECT_EQ(calls.model.activeSlot, c.active2) << Roles(calls.model);
    EXPECT_EQ(calls.model.heldSlot, c.held2) << Roles(calls.model);
}

// For example, ActiveHeldWaitingLosesTheActive starts with active 0, held 1 and incoming 2; when
// slot 0 ends it expects HeldRinging with active -1 and held 1. DiallingIsUnchanged releases slot
// -1, which holds no call, and expects Dialling with active 0 kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReleaseTable,
    testing::Values(
        ReleaseCase{"ActiveAlone", S::Active, 0, -1, -1, -1, -1, 0, S::Idle, -1, -1},
        ReleaseCase{"ActiveWithAWaitingCallRingsOn", S::ActiveWaiting, 0, -1, 2, -1, -1, 0, S::Ringing, -1, -1},
        ReleaseCase{"HeldAlone", S::Held, -1, 1, -1, -1, -1, 1, S::Idle, -1, -1},
        ReleaseCase{"ActiveHeldLosesTheActive", S::ActiveHeld, 0, 1, -1, -1, -1, 0, S::Held, -1, 1},
        ReleaseCase{"ActiveHeldLosesTheHeld", S::ActiveHeld, 0, 1, -1, -1, -1, 1, S::Active, 0, -1},
        ReleaseCase{"ActiveHeldWaitingLosesTheHeld", S::ActiveHeldWaiting, 0, 1, 2, -1, -1, 1, S::ActiveWaiting, 0, -1},
        ReleaseCase{"ActiveHeldWaitingLosesTheActive", S::ActiveHeldWaiting, 0, 1, 2, -1, -1, 0, S::HeldRinging, -1, 1},
        ReleaseCase{"DiallingBesideHeldLosesTheHeld", S::DiallingWithHeld, 0, 1, -1, -1, -1, 1, S::Dialling, 0, -1},
        ReleaseCase{"ConferenceLosesAParty", S::Conference, -1, -1, -1, 0, 1, 0, S::Active, 1, -1},
        ReleaseCase{"ConferenceWaitingLosesAParty", S::ConferenceWaiting, -1, -1, 2, 0, 1, 1, S::ActiveWaiting, 0, -1},
        ReleaseCase{"HeldConferenceLosesAParty", S::HeldConference, -1, -1, -1, 0, 1, 1, S::Held, -1, 0},
        ReleaseCase{"ActiveBesideHeldConferenceEnds", S::ActiveWithHeldConference, 2, -1, -1, 0, 1, 2, S::HeldConference, -1, -1},
        ReleaseCase{"HeldConferenceLosesAPartyBesideTheActive", S::ActiveWithHeldConference, 2, -1, -1, 0, 1, 0, S::ActiveHeld, 2, 1},
        ReleaseCase{"ConferenceWithHeldLosesTheHeld", S::ConferenceWithHeld, -1, 2, -1, 0, 1, 2, S::Conference, -1, -1},
        ReleaseCase{"DiallingBesideHeldConferenceLosesAParty", S::DiallingWithHeldConference, 2, -1, -1, 0, 1, 0, S::DiallingWithHeld, 2, 1},
        ReleaseCase{"RingingBesideHeldConferenceStops", S::HeldConferenceRinging, -1, -1, 2, 0, 1, 2, S::HeldConference, -1, -1},
        ReleaseCase{"HeldConferenceLosesAPartyWhileOneRings", S::HeldConferenceRinging, -1, -1, 2, 0, 1, 1, S::HeldRinging, -1, 0},
        ReleaseCase{"DiallingIsUnchanged", S::Dialling, 0, -1, -1, -1, -1, -1, S::Dialling, 0, -1}),
    [](const testing::TestParamInfo<ReleaseCase>& test) { return std::string(test.param.name); });

// ---- After a call-hold command ---------------------------------------------------------------

struct HoldCase {
    const char* name;
    S state;
    int active, held, incoming, m0, m1;
    // The call-hold value the modem accepted. As the menu test builds them, targeted values add
    // the target's list index, so 11 and 12 end the call with index 1 (A) or 2 (B), and 22 takes B
    // alone out of the conference.
    int value;
    S expected;
    // Roles and members expected afterwards; records lists the expected records in order.
    int active2, held2, incoming2, m0b, m1b;
    std::vector<std::string> records;
};

std::ostream& operator<<(std::ostream& out, const HoldCase& c)
{
    return out << c.name;
}

class HoldTable : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldTable, TheModelFollowsTheCommandTheModemTook)
{
    const HoldCase& c = GetParam();
    Calls calls(c.state, c.active, c.held, c.incoming, c.m0, c.m1);
    PostDialEffect effect = PostDialEffect::None;
    // The returned flag and the effect are not checked here; the tests after this table check
    // them.
    calls.model.UpdateAfterHold(c.value, effect);
    EXPECT_EQ(calls.model.State(), c.expected);
    EXPECT_EQ(calls.model.activeSlot, c.active2) << Roles(calls.model);
    EXPECT_EQ(calls.model.heldSlot, c.held2) << Roles(calls.model);
    EXPECT_EQ(calls.model.incomingSlot, c.incoming2) << Roles(calls.model);
    EXPECT_EQ(calls.model.memberSlots[0], c.m0b);
    EXPECT_EQ(calls.model.memberSlots[1], c.m1b);
    EXPECT_EQ(calls.records, c.records);
}

// For example, EndConferenceAndAccept has A and B in conference with C waiting; value 1 ends both
// members, which are written as 3A and 2B by their record types, and C becomes active slot 2.
// Rejecting C writes 1C beside a held conference but 2C in the other states. NoRowChangesNothing
// sends 3 while Held and expects no change and no record.
INSTANTIATE_TEST_SUITE_P(
    Rows, HoldTable,
    testing::Values(
        HoldCase{"HoldTheActive", S::Active, 0, -1, -1, -1, -1, 2, S::Held, -1, 0, -1, -1, -1, {}},
        HoldCase{"RejectTheWaitingRecordsItReceived", S::ActiveWaiting, 0, -1, 2, -1, -1, 0, S::Active, 0, -1, -1, -1, -1, {"2C"}},
        HoldCase{"EndActiveAndAcceptWaiting", S::ActiveWaiting, 0, -1, 2, -1, -1, 1, S::Active, 2, -1, -1, -1, -1, {"3A"}},
        HoldCase{"HoldActiveAndAcceptWaiting", S::ActiveWaiting, 0, -1, 2, -1, -1, 2, S::ActiveHeld, 2, 0, -1, -1, -1, {}},
        HoldCase{"ReleaseTheActiveByIndexWhileOneWaits", S::ActiveWaiting, 0, -1, 2, -1, -1, 11, S::Ringing, 0, -1, 2, -1, -1, {"3A"}},
        HoldCase{"RetrieveTheHeld", S::Held, -1, 0, -1, -1, -1, 2, S::Active, 0, -1, -1, -1, -1, {}},
        HoldCase{"RejectBesideHeldRecordsReceived", S::HeldRinging, -1, 0, 2, -1, -1, 0, S::Held, -1, 0, -1, -1, -1, {"2C"}},
        HoldCase{"ReleaseTheHeldAndKeepRinging", S::HeldRinging, -1, 0, 2, -1, -1, 11, S::Ringing, -1, 0, 2, -1, -1, {"3A"}},
        HoldCase{"SwapActiveAndHeld", S::ActiveHeld, 0, 1, -1, -1, -1, 2, S::ActiveHeld, 1, 0, -1, -1, -1, {}},
        HoldCase{"EndTheHeld", S::ActiveHeld, 0, 1, -1, -1, -1, 0, S::Active, 0, -1, -1, -1, -1, {"2B"}},
        HoldCase{"EndActiveAndRetrieveHeld", S::ActiveHeld, 0, 1, -1, -1, -1, 1, S::Active, 1, -1, -1, -1, -1, {"3A"}},
        HoldCase{"JoinActiveFirst", S::ActiveHeld, 0, 1, -1, -1, -1, 3, S::Conference, -1, -1, -1, 0, 1, {}},
        HoldCase{"ReleaseActiveByIndex", S::ActiveHeld, 0, 1, -1, -1, -1, 11, S::Held, -1, 1, -1, -1, -1, {"3A"}},
        HoldCase{"ReleaseHeldByIndex", S::ActiveHeld, 0, 1, -1, -1, -1, 12, S::Active, 0, -1, -1, -1, -1, {"2B"}},
        HoldCase{"JoinWhileOneWaits", S::ActiveHeldWaiting, 0, 1, 2, -1, -1, 3, S::ConferenceWaiting, -1, -1, 2, 0, 1, {}},
        HoldCase{"RejectBesideActiveAndHeld", S::ActiveHeldWaiting, 0, 1, 2, -1, -1, 0, S::ActiveHeld, 0, 1, -1, -1, -1, {"2C"}},
        HoldCase{"HoldTheConference", S::Conference, -1, -1, -1, 0, 1, 2, S::HeldConference, -1, -1, -1, 0, 1, {}},
        HoldCase{"EndOneConferenceParty", S::Conference, -1, -1, -1, 0, 1, 12, S::Active, 0, -1, -1, -1, -1, {"2B"}},
        HoldCase{"PrivateCallWithTheSecondParty", S::Conference, -1, -1, -1, 0, 1, 22, S::ActiveHeld, 1, 0, -1, 0, 1, {}},
        HoldCase{"RejectBesideConferenceRecordsReceived", S::ConferenceWaiting, -1, -1, 2, 0, 1, 0, S::Conference, -1, -1, -1, 0, 1, {"2C"}},
        HoldCase{"EndConferenceAndAccept", S::ConferenceWaiting, -1, -1, 2, 0, 1, 1, S::Active, 2, -1, -1, -1, -1, {"3A", "2B"}},
        HoldCase{"HoldConferenceAndAccept", S::ConferenceWaiting, -1, -1, 2, 0, 1, 2, S::ActiveWithHeldConference, 2, -1, -1, 0, 1, {}},
        HoldCase{"EndOneHeldConferenceParty", S::HeldConference, -1, -1, -1, 0, 1, 11, S::Held, -1, 1, -1, -1, -1, {"3A"}},
        HoldCase{"RejectBesideHeldConferenceStaysMissed", S::HeldConferenceRinging, -1, -1, 2, 0, 1, 0, S::HeldConference, -1, -1, -1, 0, 1, {"1C"}},
        HoldCase{"HoldTheActiveBesideHeldConference", S::ActiveWithHeldConference, 2, -1, -1, 0, 1, 2, S::ConferenceWithHeld, -1, 2, -1, 0, 1, {}},
        HoldCase{"EndTheConferenceAndRetrieveTheHeld", S::ConferenceWithHeld, -1, 2, -1, 0, 1, 1, S::Active, 2, -1, -1, -1, -1, {"3A", "2B"}},
        HoldCase{"EndOneHeldConferencePartyWhileOneRings", S::HeldConferenceRinging, -1, -1, 2, 0, 1, 12, S::HeldRinging, -1, 0, 2, -1, -1, {"2B"}},
        HoldCase{"NoRowChangesNothing", S::Held, -1, 0, -1, -1, -1, 3, S::Held, -1, 0, -1, -1, -1, {}}),
    [](const testing::TestParamInfo<HoldCase>& test) { return std::string(test.param.name); });

TEST(CallModelTest, ReleasingTheActiveCallByIndexStopsThePostDialTones)
{
    // Value 11 ends list index 1, which is A, the active call.
    Calls calls(S::ActiveHeld, 0, 1, -1);
    PostDialEffect effect = PostDialEffect::None;
    calls.model.UpdateAfterHold(11, effect);
    EXPECT_EQ(effect, PostDialEffect::Stop);
    Calls other(S::ActiveHeld, 0, 1, -1);
    // effect still holds Stop from the first model, so the None expected here shows that
    // UpdateAfterHold overwrites it when the held call B (index 2) is ended.
    other.model.UpdateAfterHold(12, effect);
    EXPECT_EQ(effect, PostDialEffect::None);
}

// ---- Ending every call -----------------------------------------------------------------------

TEST(CallModelTest, EndingAllCallsRecordsEachOnceInTheOrderOfItsState)
{
    struct Row {
        S state;
        int active, held, incoming, m0, m1;
        std::vector<std::string> records;
    };
    // The conference members A and B come before C. When C is the active or held call it keeps the
    // Missed type (1) the fixture gave it, but a ringing or waiting C is written as received (2).
    const std::vector<Row> rows = {
        {S::Ringing, -1, -1, 2, -1, -1, {"2C"}},  // rejected by the user: received
        {S::ActiveWaiting, 0, -1, 2, -1, -1, {"3A", "2C"}},
        {S::ActiveHeldWaiting, 0, 1, 2, -1, -1, {"3A", "2B", "2C"}},
        {S::ConferenceWaiting, -1, -1, 2, 0, 1, {"3A", "2B", "2C"}},
        {S::ActiveWithHeldConference, 2, -1, -1, 0, 1, {"3A", "2B", "1C"}},
        {S::ConferenceWithHeld, -1, 2, -1, 0, 1, {"3A", "2B", "1C"}},
    };
    for (const Row& row : rows) {
        Calls calls(row.state, row.active, row.held, row.incoming, row.m0, row.m1);
        calls.model.RecordAllCalls();
        EXPECT_EQ(calls.records, row.records) << StateNumber(row.state);
    }
}

// ---- Incoming notices and the call list ---------------------------------------------------------

TEST(CallModelTest, AnIncomingNoticeRingsANewCallRefreshesARingingOneAndIsIgnoredWhileDialling)
{
    // Built without C, so the idle model has a free slot for the new call.
    Calls idle(S::Idle, -1, -1, -1, -1, -1, false);
    ASSERT_TRUE(idle.model.IncomingNotice());
    EXPECT_EQ(idle.model.IncomingNotice()->state, S::Ringing);
    EXPECT_FALSE(idle.model.IncomingNotice()->repeated);

    Calls active(S::Active, 0, -1, -1);
    // A notice beside an active call gives the waiting state, not Ringing.
    EXPECT_EQ(active.model.IncomingNotice()->state, S::ActiveWaiting);

    Calls ringing(S::HeldRinging, -1, 0, 2);
    // C is already the incoming slot, so the notice only marks a repeat.
    EXPECT_TRUE(ringing.model.IncomingNotice()->repeated);

    Calls dialling(S::Dialling, 0, -1, -1);
    // No notice is returned while dialling.
    EXPECT_FALSE(dialling.model.IncomingNotice());
    // A call already in the table is not rung again.
    EXPECT_TRUE(active.model.HasNumber("B"));
    // "B2" begins with B but is not found, so the number must match in full.
    EXPECT_FALSE(active.model.HasNumber("B2"));
}

TEST(CallModelTest, AMissedCallIsRecordedMissedAndTheCallsBeforeItGoOn)
{
    Calls calls(S::ActiveWaiting, 0, -1, 2);
    // C is written with its Missed type (1), and the remaining active call keeps the model in
    // Active.
    calls.model.Missed();
    EXPECT_EQ(calls.model.State(), S::Active);
    EXPECT_EQ(calls.records, std::vector<std::string>{"1C"});
}

TEST(CallModelTest, TheTableTakesThreeCalls)
{
    Calls calls(S::ActiveHeldWaiting, 0, 1, 2);
    CallSlot fourth;
    fourth.number = "D";
    fourth.slotStatus = CallSlot::NotConnected;
    // All three slots are taken, so the fourth number is refused with -1.
    EXPECT_EQ(calls.model.AddSlot(fourth), -1);
    CallSlot again;
    again.number = "B";
    // A number already in the table returns its slot, 1, instead of taking a new one, even though
    // this slot's status is left at its default.
    EXPECT_EQ(calls.model.AddSlot(again), 1);
}

TEST(CallModelTest, OnlyAConnectedCallTheTableLacksGivesItsListIndex)
{
    Calls calls(S::ActiveWaiting, 0, -1, 2);
    // Clears B's index so that two slots, B and C, lack one.
    calls.model.Slot(1).callId = -1;
    // The waiting call (index 3) must never become the held call's index.
    calls.model.AssignCallIds({{1, CallListEntry::Active, false, false, "A"}, {3, CallListEntry::Waiting, true, false, "C"}});
    // B gets no index because index 3 belongs to a waiting entry; C gets none either.
    EXPECT_EQ(calls.model.Slot(1).callId, -1);
    EXPECT_EQ(calls.model.Slot(2).callId, -1);
    // Index 2 is new to the table and held, not waiting, so it is given out.
    calls.model.AssignCallIds({{1, CallListEntry::Active, false, false, "A"}, {2, CallListEntry::Held, false, false, "B"}});
    EXPECT_EQ(calls.model.Slot(2).callId, 2);  // the last slot without an index
    // The call gone from the list is the one that ended; the active one first.
    EXPECT_EQ(calls.model.GoneSlot({{2, CallListEntry::Held, false, false, "B"}}), 0);
    // With A still listed, the gone call is the slot holding index 2, which is C in slot 2, not B.
    EXPECT_EQ(calls.model.GoneSlot({{1, CallListEntry::Active, false, false, "A"}}), 2);
}

// ---- Dial rules --------------------------------------------------------------------------------

TEST(DialRulesTest, ThePostDialTailStartsAtTheFirstPauseOrWait)
{
    struct Row {
        const char* text;
        const char* dialled;
        const char* tail;
    };
    // The split happens only at an upper-case P or W. "P1" leaves nothing to dial, and "12p3" is
    // not split at all; the IsDialText checks below reject lower case.
    for (const Row& row : {Row{"12345P678W9", "12345", "P678W9"}, Row{"12W3P4", "12", "W3P4"}, Row{"+4930123", "+4930123", ""},
                           Row{"P1", "", "P1"}, Row{"12p3", "12p3", ""}}) {
        const auto split = dialrules::SplitPostDial(QString::fromLatin1(row.text));
        EXPECT_EQ(split.dialled, QString::fromLatin1(row.dialled)) << row.text;
        EXPECT_EQ(split.tail, QString::fromLatin1(row.tail)) << row.text;
    }
    EXPECT_FALSE(dialrules::IsDialText(QStringLiteral("12p3")));
    EXPECT_FALSE(dialrules::IsDialText(QStringLiteral("12w3")));
    EXPECT_TRUE(dialrules::IsDialText(QStringLiteral("*#+0123456789PW")));
}

TEST(DialRulesTest, AnEmergencyNumberGoesThroughWhereAnOrdinaryOneIsRefused)
{
    struct Row {
        DeviceState state;
        bool ordinary;
        // The message number expected when an ordinary call is refused, if any.
        std::optional<int> message;
        bool emergency;
    };
    // For example, NoCard refuses both kinds of call with message 11; NoSim refuses only the
    // ordinary call, with 12; Offline refuses both without a message.
    const std::vector<Row> rows = {
        {DeviceState::NoCard, false, 11, false},
        {DeviceState::NoSim, false, 12, true},
        {DeviceState::Online, false, std::nullopt, true},
        {DeviceState::PinRequired, false, std::nullopt, true},
        {DeviceState::PukRequired, false, std::nullopt, true},
        {DeviceState::SimBlocked, false, std::nullopt, true},
        {DeviceState::Offline, false, std::nullopt, false},
        {DeviceState::SimAccepted, true, std::nullopt, true},
        {DeviceState::Ready, true, std::nullopt, true},
    };
    for (const Row& row : rows) {
        const auto ordinary = dialrules::DeviceGate(row.state, false);
        EXPECT_EQ(ordinary.allowed, row.ordinary) << StateNumber(row.state);
        // Both sides are compared as optional message numbers, so a missing message must match
        // nullopt.
        EXPECT_EQ(ordinary.message ? std::optional<int>(ordinary.message->value) : std::nullopt, row.message)
            << StateNumber(row.state);
        EXPECT_EQ(dialrules::DeviceGate(row.state, true).allowed, row.emergency) << StateNumber(row.state);
    }
}

TEST(DialRulesTest, TheNumberFieldTakesDialCharactersWhileTypingAndTonesOnlyInADialledCall)
{
    using K = dialrules::KeyOutcome;
    // Character 8 is backspace.
    const QChar bs(8);
    struct Row {
        const char* name;
        S state;
        QChar c;
        // The number of characters already in the field; at 32 a further character is Full, but a
        // backspace still passes.
        int length;
        // True for a call dialled from here, as the row names use it; answered calls give false.
        bool inCall;
        // Whether a post-dial tail is still being sent.
        bool tail;
        K outcome;
    };
    const std::vector<Row> rows = {
        {"digit while idle", S::Idle, QLatin1Char('5'), 3, false, false, K::Pass},
        {"letter while idle", S::Idle, QLatin1Char('a'), 3, false, false, K::Swallow},
        {"33rd character", S::Idle, QLatin1Char('5'), 32, false, false, K::Full},
        {"backspace on a full field", S::Idle, bs, 32, false, false, K::Pass},
        {"anything while dialling", S::Dialling, QLatin1Char('5'), 3, true, false, K::Swallow},
        {"tone in a dialled call", S::Active, QLatin1Char('5'), 3, true, false, K::Tone},
        {"plus in a dialled call has no tone", S::Active, QLatin1Char('+'), 3, true, false, K::Pass},
        {"answered call sends no tone", S::Active, QLatin1Char('5'), 3, false, false, K::Swallow},
        {"tail still being sent", S::Active, QLatin1Char('5'), 3, true, true, K::Swallow},
        {"backspace in a call", S::Active, bs, 3, true, false, K::Swallow},
    };
    for (const Row& row : rows)
        EXPECT_EQ(dialrules::NumberFieldKey(row.state, row.c, row.length, row.inCall, row.tail), row.outcome) << row.name;
}

TEST(StarKeyCounterTest, ClicksWithinTheDoubleClickTimeChooseTheCharacter)
{
    const auto t = 500ms;
    // Only offsets from start are passed, so its absolute value does not matter.
    const platform::Clock::TimePoint start{};
    using T = StarKeyCounter::Timer;

    StarKeyCounter once(t);
    EXPECT_EQ(once.Click(start).start, T::Single);
    // A single click starts only the Single timer, and that timer firing gives '*'.
    EXPECT_EQ(once.Fired(T::Single), QLatin1Char('*'));

    StarKeyCounter four(t);
    four.Click(start);
    EXPECT_EQ(four.Click(start + 100ms).start, T::Second);
    EXPECT_EQ(four.Click(start + 200ms).start, T::Third);
    // Clicks at 100 ms and 200 ms start the Second and Third timers. The fourth, at 300 ms, starts
    // no timer, posts 'W' at once and resets the count to 0, so one to four clicks give *, +, P
    // and W.
    const auto last = four.Click(start + 300ms);
    EXPECT_EQ(last.start, T::None);
    EXPECT_EQ(last.post, QLatin1Char('W'));
    EXPECT_EQ(four.Clicks(), 0);

    StarKeyCounter late(t);
    late.Click(start);
    // A click the double-click time after the one before is ignored.
    const auto ignored = late.Click(start + t);
    EXPECT_EQ(ignored.start, T::None);
    EXPECT_FALSE(ignored.post);
    // A click exactly t after the one before is ignored and leaves the count at 1, so a click must
    // come strictly sooner than t to count.
    EXPECT_EQ(late.Clicks(), 1);
}

TEST(CallMenusTest, EveryMenuEndsWithEndAllOrSendsAValueTheStateHasARowFor)
{
    // Each entry a state's menus offer changes the model when the modem takes it (given list
    // indexes for every call): no entry is a dead end.
    for (int n = 0; n <= 16; ++n) {
        const auto state = static_cast<S>(n);
        std::vector<callmenus::Entry> entries = callmenus::HangupMenu(state);
        // Gathers every entry the hangup menu, the dial offer and the function offer give. A
        // question offer adds one more entry with its question value and no target.
        for (const auto& offer : {callmenus::DialOffer(state), callmenus::FunctionOffer(state)}) {
            entries.insert(entries.end(), offer.entries.begin(), offer.entries.end());
            if (offer.question)
                entries.push_back({*offer.question, {offer.questionValue, callmenus::Target::None, false}});
        }
        for (const callmenus::Entry& entry : entries) {
            // End-all entries do not go through UpdateAfterHold, so they are skipped.
            if (entry.action.endAll)
                continue;
            // All roles start at -1 and are set from the state below.
            Calls calls(state, -1, -1, -1);
            // Roles as the state has them.
            const bool conf = HasConference(state);
            // Conference states have A and B as members. ActiveWithHeldConference makes C active,
            // ConferenceWithHeld makes C held, other states use active 0 and held 1, and ringing
            // states make C incoming.
            calls.model.memberSlots = conf ? std::array<int, 2>{0, 1} : std::array<int, 2>{-1, -1};
            calls.model.activeSlot = state == S::ActiveWithHeldConference ? 2 : (conf ? -1 : 0);
            calls.model.heldSlot = state == S::ConferenceWithHeld ? 2 : (conf ? -1 : 1);
            calls.model.incomingSlot = IsRingingState(state) ? 2 : -1;
            // Gives C index 3 so that entries aimed at it add a real list index.
            calls.model.Slot(2).callId = 3;
            int value = entry.action.value;
            // -2 marks an entry with no target, which is sent with its value unchanged.
            const int slot = entry.action.target == callmenus::Target::Active       ? calls.model.activeSlot
                             : entry.action.target == callmenus::Target::Held       ? calls.model.heldSlot
                             : entry.action.target == callmenus::Target::FirstMember ? calls.model.memberSlots[0]
                             : entry.action.target == callmenus::Target::SecondMember ? calls.model.memberSlots[1]
                                                                                      : -2;
            // For example, a value v aimed at the active slot 0, whose index is 1, is sent as v +
            // 1.
            if (slot != -2)
                value += calls.model.Slot(slot).callId;
            PostDialEffect effect;
            // A true result means the model found a rule for the value in this state, so the entry
            // is not a dead end.
            EXPECT_TRUE(calls.model.UpdateAfterHold(value, effect)) << "state " << n << " value " << value;
        }
    }
}

} // namespace
