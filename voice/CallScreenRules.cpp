/*
 * Maps each of the 17 call states to what the call screen shows, through one constexpr table
 * indexed by the state's number. ScreenOf copies the state's row into a Screen and adds whether
 * the function key applies. It also swaps the dialling text for the emergency text when the number
 * is an emergency number. The static_assert holds the table to the enum's order, so a row out of
 * place fails to compile instead of serving another state.
 */
#include "voice/CallScreenRules.h"

#include <iterator>

namespace callscreen {

namespace {

using S = CallState;

constexpr Controls kOff{false, false, false};
constexpr Controls kEarOnly{false, true, false};
constexpr Controls kAll{true, true, true};
// kSame in the text or controls column means the screen leaves that line or those controls as they
// are.
constexpr std::nullopt_t kSame = std::nullopt;

// One row per state, with the columns of Screen except functionKey, which ScreenOf works out
// itself.
struct Row {
    S state;
    std::optional<MsgId> stateText; // 5004 while dialling: 5005 for an emergency number
    Field field;
    Time time;
    std::optional<Controls> controls;
    bool clearsTail;
    Held held;
};

// clang-format off
constexpr Row kRows[] = {
    // state                        text      field                     time        controls  tail   held
    {S::Idle,                       kSame,    Field::Empty,             Time::Keep, kSame,    true,  Held::None},
    {S::Dialling,                   5004_msg, Field::Keep,              Time::Keep, kOff,     false, Held::None},
    {S::Ringing,                    5007_msg, Field::Incoming,          Time::Keep, kEarOnly, false, Held::None},
    {S::Active,                     5006_msg, Field::Active,            Time::Show, kAll,     false, Held::None},
    {S::ActiveWaiting,              5021_msg, Field::Incoming,          Time::Hide, kSame,    false, Held::None},
    {S::Held,                       5022_msg, Field::Empty,             Time::Hide, kEarOnly, true,  Held::Call},
    {S::DiallingWithHeld,           5004_msg, Field::Keep,              Time::Keep, kOff,     false, Held::Call},
    {S::HeldRinging,                5007_msg, Field::Incoming,          Time::Hide, kSame,    false, Held::Call},
    {S::ActiveHeld,                 5006_msg, Field::Active,            Time::Show, kAll,     false, Held::Call},
    {S::ActiveHeldWaiting,          5021_msg, Field::Keep,              Time::Hide, kSame,    false, Held::Call},
    {S::Conference,                 5023_msg, Field::Members,           Time::Show, kSame,    false, Held::None},
    {S::ConferenceWaiting,          5021_msg, Field::Keep,              Time::Hide, kSame,    false, Held::None},
    {S::ActiveWithHeldConference,   5006_msg, Field::Active,            Time::Show, kAll,     false, Held::Conference},
    {S::ConferenceWithHeld,         5023_msg, Field::MembersNoPrivate,  Time::Show, kSame,    false, Held::Call},
    {S::HeldConference,             5022_msg, Field::Empty,             Time::Hide, kEarOnly, true,  Held::Conference},
    {S::DiallingWithHeldConference, 5004_msg, Field::Keep,              Time::Keep, kOff,     false, Held::Conference},
    {S::HeldConferenceRinging,      5021_msg, Field::Keep,              Time::Hide, kSame,    false, Held::Conference},
};
// clang-format on

constexpr bool InStateOrder()
{
    // Checked at compile time: row i must hold the state whose number is i.
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        if (StateNumber(kRows[i].state) != static_cast<int>(i))
            return false;
    }
    return true;
}
static_assert(std::size(kRows) == 17 && InStateOrder(), "kRows is indexed by the state's number");

} // namespace

Screen ScreenOf(CallState state, bool emergency)
{
    // The static_assert ties each index to its state, so StateNumber picks that state's own row.
    const Row& row = kRows[static_cast<std::size_t>(StateNumber(state))];
    Screen screen{row.stateText, row.field, row.time, row.controls, row.clearsTail, row.held,
                  state != S::Idle && state != S::Dialling && state != S::Ringing};
    // In a dialling state with an emergency number, the 5004 text becomes 5005.
    if (IsDialling(state) && emergency)
        screen.stateText = 5005_msg;
    return screen;
}

} // namespace callscreen
