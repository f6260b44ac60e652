// The Calls page's rules apart from its widgets: what the screen shows in a call state, what the
// Dial and hang-up buttons do, and the call-hold value a menu entry sends.
#include "voice/CallMenus.h"
#include "voice/CallModel.h"
#include "voice/CallScreenRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using S = CallState;
using callscreen::Controls;
using callscreen::Field;
using callscreen::Held;
using callscreen::Time;

// Feeds each row's state and emergency flag to ScreenOf and checks every part of the returned
// Screen against the row, naming the row on failure.
TEST(CallScreenRulesTest, EachStateShowsItsCallsAndTheControlsThatMayBeUsed)
{
    // One expectation per row; `text` is the number of the screen's state text and `controls` is
    // the expected Controls, each std::nullopt where the Screen must carry no value.
    struct Row {
        const char* name;
        S state;
        bool emergency;
        std::optional<int> text;
        Field field;
        Time time;
        std::optional<Controls> controls;
        Held held;
    };
    // Ten states are covered here, and only the DiallingWithHeld row sets the emergency flag, so
    // it is the one case whose expected text differs because of that flag.
    const std::vector<Row> rows = {
        {"idle leaves the state line to the page", S::Idle, false, std::nullopt, Field::Empty, Time::Keep, std::nullopt,
         Held::None},
        {"dialling locks the levels", S::Dialling, false, 5004, Field::Keep, Time::Keep, Controls{false, false, false},
         Held::None},
        {"an emergency number says so beside a held call", S::DiallingWithHeld, true, 5005, Field::Keep, Time::Keep,
         Controls{false, false, false}, Held::Call},
        {"a ringing call shows its caller, only the earphone may be set", S::Ringing, false, 5007, Field::Incoming,
         Time::Keep, Controls{false, true, false}, Held::None},
        {"a connected call shows its time and every control", S::Active, false, 5006, Field::Active, Time::Show,
         Controls{true, true, true}, Held::None},
        {"a waiting call hides the time", S::ActiveWaiting, false, 5021, Field::Incoming, Time::Hide, std::nullopt,
         Held::None},
        {"the conference lists its members", S::Conference, false, 5023, Field::Members, Time::Show, std::nullopt,
         Held::None},
        {"beside a held call the members have no private call", S::ConferenceWithHeld, false, 5023,
         Field::MembersNoPrivate, Time::Show, std::nullopt, Held::Call},
        {"a held conference says so", S::HeldConference, false, 5022, Field::Empty, Time::Hide,
         Controls{false, true, false}, Held::Conference},
        {"ringing beside a held conference", S::HeldConferenceRinging, false, 5021, Field::Keep, Time::Hide,
         std::nullopt, Held::Conference},
    };
    for (const Row& row : rows) {
        const callscreen::Screen screen = callscreen::ScreenOf(row.state, row.emergency);
        // Reduces the optional state text to its numeric value, so a missing text and a wrong
        // number both fail the same comparison.
        EXPECT_EQ(screen.stateText ? std::optional<int>(screen.stateText->value) : std::nullopt, row.text) << row.name;
        EXPECT_EQ(screen.field, row.field) << row.name;
        EXPECT_EQ(screen.time, row.time) << row.name;
        // Compares whole optionals, so a Screen that carries controls where the row expects none
        // fails, and so does one with any of the three flags wrong.
        EXPECT_EQ(screen.controls, row.controls) << row.name;
        EXPECT_EQ(screen.held, row.held) << row.name;
    }
}

// Checks two flags over every state rather than a table: the tail is cleared in exactly three
// states, and the function key is off in exactly three others.
TEST(CallScreenRulesTest, OnlyAHeldCallLeavesThePostDialTailAndTheFunctionKeyNeedsACallUp)
{
    // Casts every integer from 0 to 16 to a CallState and uses the integer as the failure label,
    // so the states at those values are all covered, including ones absent from the tables.
    for (int n = 0; n <= 16; ++n) {
        const auto state = static_cast<S>(n);
        const callscreen::Screen screen = callscreen::ScreenOf(state, false);
        EXPECT_EQ(screen.clearsTail, state == S::Idle || state == S::Held || state == S::HeldConference) << n;
        EXPECT_EQ(screen.functionKey, state != S::Idle && state != S::Dialling && state != S::Ringing) << n;
    }
}

// Table of what each state's Dial and hang-up buttons do and whether pressing them clears the
// incoming-call notice.
TEST(CallButtonsTest, DialAndHangUpDoWhatTheStateAllows)
{
    using D = callmenus::DialButton;
    using H = callmenus::HangupButton;
    struct Row {
        S state;
        D dial;
        H hangup;
        bool clearsNotice;
    };
    // Only Ringing, ActiveWaiting, HeldRinging and ConferenceWaiting clear the notice;
    // HeldConferenceRinging rings too but expects false.
    const std::vector<Row> rows = {
        {S::Idle, D::Dial, H::Nothing, false},
        {S::Dialling, D::Nothing, H::AbortDial, false},
        {S::Ringing, D::AnswerWithCheck, H::EndAll, true},
        {S::Active, D::Nothing, H::EndAll, false},
        {S::ActiveWaiting, D::Offer, H::Menu, true},
        {S::Held, D::DialAdditional, H::AskEndHeld, false},
        {S::DiallingWithHeldConference, D::Nothing, H::AbortDial, false},
        {S::HeldRinging, D::Answer, H::Menu, true},
        {S::ActiveHeld, D::Offer, H::Menu, false},
        {S::ConferenceWaiting, D::Offer, H::Menu, true},
        {S::HeldConference, D::DialAdditional, H::Menu, false},
        {S::HeldConferenceRinging, D::Answer, H::Menu, false},
    };
    for (const Row& row : rows) {
        // StateNumber labels a failing row by the state's number, since the row has no name.
        EXPECT_EQ(callmenus::DialButtonAction(row.state), row.dial) << StateNumber(row.state);
        EXPECT_EQ(callmenus::HangupButtonAction(row.state), row.hangup) << StateNumber(row.state);
        EXPECT_EQ(callmenus::ButtonsClearIncomingNotice(row.state), row.clearsNotice) << StateNumber(row.state);
    }
}

// Cross-checks the button actions against the menu builders: a state whose Dial button offers must
// yield an Offer with a question or at least one entry, and a hang-up Menu state must yield a
// non-empty menu.
TEST(CallButtonsTest, AButtonThatOffersAMenuHasOneInThatState)
{
    for (int n = 0; n <= 16; ++n) {
        const auto state = static_cast<S>(n);
        if (callmenus::DialButtonAction(state) == callmenus::DialButton::Offer) {
            const callmenus::Offer offer = callmenus::DialOffer(state);
            EXPECT_TRUE(offer.question || !offer.entries.empty()) << n;
        }
        if (callmenus::HangupButtonAction(state) == callmenus::HangupButton::Menu) {
            EXPECT_FALSE(callmenus::HangupMenu(state).empty()) << n;
        }
    }
}

// Builds two connected slots, A at 0 and B at 1, with both as conference members, slot 0 active
// and slot 1 held; only slot 0 gets a callId.
TEST(CallMenusTest, AnEntryAddsTheListIndexOfTheCallItNamesOrSendsNothingWithoutOne)
{
    CallModel model;
    for (const char* number : {"A", "B"}) {
        CallSlot slot;
        slot.number = number;
        slot.slotStatus = CallSlot::Connected;
        model.AddSlot(slot);
    }
    model.Slot(0).callId = 1;  // slot 1 has no list index yet
    model.memberSlots = {0, 1};
    model.activeSlot = 0;
    model.heldSlot = 1;
    using callmenus::Target;
    // With no target the command's value is sent unchanged: 2 stays 2.
    EXPECT_EQ(callmenus::CommandValue(model, {2, Target::None, false}), 2);
    // The active slot is 0 with callId 1, so 10 becomes 10 + 1 = 11.
    EXPECT_EQ(callmenus::CommandValue(model, {10, Target::Active, false}), 11);
    // The first member is memberSlots[0], slot 0, so 20 + 1 = 21.
    EXPECT_EQ(callmenus::CommandValue(model, {20, Target::FirstMember, false}), 21);
    // The held slot is 1, whose callId was never set, so the entry yields -1 instead of a value.
    EXPECT_EQ(callmenus::CommandValue(model, {10, Target::Held, false}), -1);
    // The second member is also slot 1, so it too yields -1.
    EXPECT_EQ(callmenus::CommandValue(model, {20, Target::SecondMember, false}), -1);
    model.heldSlot = 2;  // a free slot
    // Slot 2 was never added, so naming it as held yields -1 as well.
    EXPECT_EQ(callmenus::CommandValue(model, {10, Target::Held, false}), -1);
}

} // namespace
