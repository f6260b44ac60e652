/*
 * Checks devengine::callChanges, which compares the call list read before an event with the list
 * read after it and, given the event's cause and the ring state, returns the notices the program
 * is told. Each table row builds both lists from short text codes through call and calls, and
 * passes "0301" as the ring number. The test turns every returned notice into a short word through
 * name, so each expected sequence reads as a list of strings. The rows cover dialling results,
 * released and missed calls, new calls that arrive without a ring, and changes that need no notice
 * at all.
 */
#include "devengine/engine/CallChanges.h"

#include "devengine/devctl.h"

#include <gtest/gtest.h>

namespace at = devengine::at;
using devengine::CallCause;
using devengine::CallNotice;
using devengine::RingNotice;

namespace {

// A call written as "<id><o|i><stat>", e.g. "1o2": call 1, outgoing, dialling; a number
// follows after '=' ("2i4=0301").
at::CurrentCall call(const std::string& text)
{
    at::CurrentCall c;
    // The id and the status are single digits, and subtracting '0' turns each character into its
    // value, so "2i4" gives index 2, incoming, status 4.
    c.index = text[0] - '0';
    c.incoming = text[1] == 'i';
    c.status = text[2] - '0';
    // Only text past position 4 becomes the number: "2i4=0301" has size 8 and gives "0301", while
    // a bare "1o2" leaves the number empty.
    if (text.size() > 4)
        c.number = text.substr(4);
    return c;
}

std::vector<at::CurrentCall> calls(std::initializer_list<const char*> texts)
{
    std::vector<at::CurrentCall> list;
    for (const char* t : texts)
        list.push_back(call(t));
    return list;
}

// Incoming notices are named by their kind and number, and every other notice by its message; a
// dial result adds its wParam, which gives strings like "DIAL 2". Any message not listed here
// becomes "?", so a row that expects a real name fails on it.
std::string name(const CallNotice& n)
{
    if (n.kind == CallNotice::Kind::Incoming)
        return "COMING " + n.number;
    switch (n.message) {
    case WM_ENGINE_CALL_CONNECTED: return "CONNECTED";
    case WM_ENGINE_CALL_RELEASED: return "RELEASED";
    case WM_ENGINE_CALL_IDLE: return "IDLE";
    case WM_ENGINE_CALL_MISSED: return "MISSED";
    case WM_ENGINE_DIAL_RESULT: return "DIAL " + std::to_string(n.wParam);
    default: return "?";
    }
}

struct ChangeCase {
    const char* name;
    std::vector<at::CurrentCall> before;
    std::vector<at::CurrentCall> after;
    CallCause cause;
    RingNotice ring;
    std::vector<std::string> expected;
};

class CallChangeCases : public testing::TestWithParam<ChangeCase> {};

TEST_P(CallChangeCases, NameWhatTheProgramIsTold)
{
    const ChangeCase& c = GetParam();
    std::vector<std::string> told;
    // "0301" is the ring number handed to every row, and rows whose ringing call has no number of
    // its own expect it back, as in "COMING 0301".
    for (const CallNotice& n : devengine::callChanges(c.before, c.after, c.cause, c.ring, "0301"))
        told.push_back(name(n));
    EXPECT_EQ(told, c.expected);
}

using C = CallCause;
using R = RingNotice;

// The last argument names each generated test after its row, so a failure reports a name such as
// DialNotAnswered.
INSTANTIATE_TEST_SUITE_P(
    Changes, CallChangeCases,
    testing::Values(
        ChangeCase{"NothingChanged", calls({"1o0"}), calls({"1o0"}), C::Poll, R::None, {}},
        ChangeCase{"DialAlerting", calls({"1o2"}), calls({"1o3"}), C::Poll, R::None, {}},
        ChangeCase{"DialConnects", calls({"1o3"}), calls({"1o0"}), C::Poll, R::None, {"DIAL 1"}},
        ChangeCase{"DialEndsUnconnected", calls({"1o3"}), {}, C::Ended, R::None, {"DIAL 0", "IDLE"}},
        ChangeCase{"DialMeetsABusyLine", calls({"1o3"}), {}, C::LineBusy, R::None, {"DIAL 2", "IDLE"}},
        ChangeCase{"DialNotAnswered", calls({"1o2"}), {}, C::NoAnswer, R::None, {"DIAL 3", "IDLE"}},
        ChangeCase{"DialBesideAHeldCallEnds", calls({"1i1", "2o3"}), calls({"1i1"}), C::Ended, R::None, {"DIAL 0"}},
        ChangeCase{"ActiveCallReleased", calls({"1i0"}), {}, C::Ended, R::None, {"RELEASED", "IDLE"}},
        ChangeCase{"HeldCallReleased", calls({"1o1", "2i0"}), calls({"2i0"}), C::Ended, R::None, {"RELEASED"}},
        ChangeCase{"ConferenceBothGone", calls({"1o0", "2i0"}), {}, C::Poll, R::None, {"RELEASED", "RELEASED", "IDLE"}},
        ChangeCase{"RingingCallMissed", calls({"1i4"}), {}, C::Ended, R::Announced, {"MISSED", "IDLE"}},
        ChangeCase{"WaitingCallMissed", calls({"1o0", "2i5"}), calls({"1o0"}), C::Ended, R::Announced, {"MISSED"}},
        ChangeCase{"UntoldRingingCallGoneIsToldThenMissed", calls({"1i4=0777"}), {}, C::Poll, R::Settling,
                   {"COMING 0777", "MISSED", "IDLE"}},
        ChangeCase{"UntoldWithheldCallTakesTheRingNumber", calls({"1i4"}), {}, C::Poll, R::None,
                   {"COMING 0301", "MISSED", "IDLE"}},
        ChangeCase{"RingingCallAnsweredElsewhere", calls({"1i4"}), calls({"1i0"}), C::Poll, R::Announced, {"CONNECTED"}},
        ChangeCase{"NewRingingCallWithoutRingIsTold", {}, calls({"1i4=0555"}), C::Poll, R::None, {"COMING 0555"}},
        ChangeCase{"NewWaitingCallWithoutReportIsTold", calls({"1o0"}), calls({"1o0", "2i5"}), C::Poll, R::None,
                   {"COMING 0301"}},
        ChangeCase{"NewRingingCallWhileItsRingSettles", {}, calls({"1i4"}), C::Ring, R::Settling, {}},
        ChangeCase{"RingingCallToldAlready", calls({"1i4"}), calls({"1i4"}), C::Ring, R::Announced, {}},
        ChangeCase{"HoldAndSwapNeedNoWord", calls({"1o0", "2i1"}), calls({"1o1", "2i0"}), C::Poll, R::None, {}},
        ChangeCase{"SameIndexOtherDirectionIsAnotherCall", calls({"1o0"}), calls({"1i4"}), C::Poll, R::None,
                   {"RELEASED", "COMING 0301"}},
        ChangeCase{"UnknownStateIsLeftAlone", calls({"1o7"}), {}, C::Poll, R::None, {"IDLE"}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
