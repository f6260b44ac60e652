/*
 * Maps each CallState to what the Dial, hang-up and function buttons do, and to the option lists
 * or yes/no questions they offer. Each entry pairs a message id with an Action. The action is
 * either a fixed call-hold value, a base of 10 (Release) or 20 (Private) to which CommandValue
 * adds a call's callId, or the endAll flag, which ends every call instead of sending. A state
 * without a case gets an empty list, an empty offer or Nothing.
 */
#include "voice/CallMenus.h"

#include "voice/CallModel.h"

namespace callmenus {

namespace {

using S = CallState;

// With Target::None, CommandValue returns the value unchanged.
constexpr Action Send(int value)
{
    return {value, Target::None, false};
}
// Release has base 10: for a target call with callId 2, CommandValue gives 12.
constexpr Action Release(Target target)
{
    return {10, target, false};
}
// Private has base 20: for a target call with callId 1, CommandValue gives 21.
constexpr Action Private(Target target)
{
    return {20, target, false};
}
// EndAll's value is never sent, because CallChoices calls the endAll hook for it.
constexpr Action EndAll{0, Target::None, true};

} // namespace

std::vector<Entry> HangupMenu(CallState state)
{
    // In every hang-up menu the EndAll entry comes last.
    switch (state) {
    case S::ActiveWaiting: return {{5031_msg, Send(0)}, {5032_msg, Release(Target::Active)}, {5030_msg, EndAll}};
    case S::HeldRinging: return {{5031_msg, Send(0)}, {5034_msg, Release(Target::Held)}, {5030_msg, EndAll}};
    case S::ActiveHeld:
        return {{5034_msg, Release(Target::Held)}, {5032_msg, Release(Target::Active)}, {5030_msg, EndAll}};
    case S::ActiveHeldWaiting:
        return {{5031_msg, Send(0)},
                {5032_msg, Release(Target::Active)},
                {5034_msg, Release(Target::Held)},
                {5030_msg, EndAll}};
    case S::Conference:
        return {{5035_msg, Release(Target::FirstMember)}, {5036_msg, Release(Target::SecondMember)}, {5030_msg, EndAll}};
    case S::ConferenceWaiting:
        return {{5031_msg, Send(0)},
                {5035_msg, Release(Target::FirstMember)},
                {5036_msg, Release(Target::SecondMember)},
                {5030_msg, EndAll}};
    case S::ActiveWithHeldConference:
        return {{5032_msg, Send(1)},
                {5037_msg, Release(Target::FirstMember)},
                {5038_msg, Release(Target::SecondMember)},
                {5030_msg, EndAll}};
    case S::ConferenceWithHeld:
        return {{5035_msg, Release(Target::FirstMember)},
                {5036_msg, Release(Target::SecondMember)},
                {5032_msg, Send(1)},
                {5030_msg, EndAll}};
    case S::HeldConference:
        return {{5037_msg, Release(Target::FirstMember)}, {5038_msg, Release(Target::SecondMember)}, {5030_msg, EndAll}};
    case S::HeldConferenceRinging:
        return {{5031_msg, Send(0)},
                {5037_msg, Release(Target::FirstMember)},
                {5038_msg, Release(Target::SecondMember)},
                {5030_msg, EndAll}};
    // Any state without a case gets an empty list.
    default: return {};
    }
}

Offer DialOffer(CallState state)
{
    switch (state) {
    case S::ActiveWaiting:
    // Both waiting states offer the same two entries, sending 2 or 1.
    case S::ConferenceWaiting: return {{{5024_msg, Send(2)}, {5040_msg, Send(1)}}, std::nullopt, false, 0};
    // These are question-only offers: no entries, the id asked without a question mark, and the
    // value sent on yes, which is 3 here and 1 for ActiveHeldWaiting.
    case S::ActiveHeld: return {{}, 5025_msg, false, 3};
    case S::ActiveHeldWaiting: return {{}, 5040_msg, false, 1};
    default: return {};
    }
}

Offer FunctionOffer(CallState state)
{
    switch (state) {
    case S::Active: return {{{5039_msg, Send(2)}}, std::nullopt, false, 0};
    case S::ActiveWaiting: return {{{5024_msg, Send(2)}, {5040_msg, Send(1)}}, std::nullopt, false, 0};
    case S::Held:
    // Held and HeldConference ask the same question with a question mark appended, and send 2 on
    // yes.
    case S::HeldConference: return {{}, 5029_msg, true, 2};
    case S::ActiveHeld:
        return {{{5029_msg, Send(2)}, {5041_msg, Send(0)}, {5042_msg, Send(1)}, {5023_msg, Send(3)}}, std::nullopt, false, 0};
    case S::ActiveHeldWaiting: return {{{5040_msg, Send(1)}, {5023_msg, Send(3)}}, std::nullopt, false, 0};
    case S::Conference:
        return {{{5043_msg, Private(Target::FirstMember)}, {5044_msg, Private(Target::SecondMember)}, {5045_msg, Send(2)}},
                std::nullopt,
                false,
                0};
    case S::ConferenceWaiting:
        return {{{5040_msg, Send(1)},
                 {5046_msg, Send(2)},
                 {5043_msg, Private(Target::FirstMember)},
                 {5044_msg, Private(Target::SecondMember)}},
                std::nullopt,
                false,
                0};
    case S::ActiveWithHeldConference:
    case S::ConferenceWithHeld: return {{{5029_msg, Send(2)}, {5042_msg, Send(1)}}, std::nullopt, false, 0};
    default: return {};
    }
}

int CommandValue(const CallModel& model, Action action)
{
    auto withId = [&](int slot) {
        const CallSlot* call = model.SlotOf(slot);
        // A missing slot or a negative callId gives -1 rather than the bare base. With base 10 and
        // callId 0 the result is 10.
        return call && call->callId >= 0 ? action.value + call->callId : -1;
    };
    switch (action.target) {
    case Target::None: return action.value;
    case Target::Active: return withId(model.activeSlot);
    case Target::Held: return withId(model.heldSlot);
    case Target::FirstMember: return withId(model.memberSlots[0]);
    case Target::SecondMember: return withId(model.memberSlots[1]);
    }
    // Reached only for a target value outside the enumerators, since each enumerator returns
    // inside the switch.
    return -1;
}

DialButton DialButtonAction(CallState state)
{
    switch (state) {
    case S::Idle: return DialButton::Dial;
    case S::Ringing: return DialButton::AnswerWithCheck;
    case S::HeldRinging:
    case S::HeldConferenceRinging: return DialButton::Answer;
    case S::Held:
    case S::HeldConference: return DialButton::DialAdditional;
    case S::ActiveWaiting:
    case S::ConferenceWaiting:
    case S::ActiveHeld:
    // These four states are exactly the ones for which DialOffer has an offer.
    case S::ActiveHeldWaiting: return DialButton::Offer;
    default: return DialButton::Nothing;
    }
}

HangupButton HangupButtonAction(CallState state)
{
    switch (state) {
    case S::Idle: return HangupButton::Nothing;
    case S::Dialling:
    case S::DiallingWithHeld:
    case S::DiallingWithHeldConference: return HangupButton::AbortDial;
    case S::Ringing:
    case S::Active: return HangupButton::EndAll;
    case S::Held: return HangupButton::AskEndHeld;
    // Every state not listed opens the menu, including any for which HangupMenu has no case and so
    // returns an empty list.
    default: return HangupButton::Menu;
    }
}

bool ButtonsClearIncomingNotice(CallState state)
{
    // Only these five states return true. HeldConferenceRinging is not among them.
    return state == S::Ringing || state == S::ActiveWaiting || state == S::HeldRinging ||
           state == S::ActiveHeldWaiting || state == S::ConferenceWaiting;
}

} // namespace callmenus
