/*
 * Runs a CardModel through its AtServer and checks only what the last step of each case produces.
 * Each step is either an AT line or a far-end step parsed as a console "call ..." command and
 * applied straight to the model's calls. After every step the reports the server has queued are
 * appended to that step's output. The final text is unframed to "|" form and compared with the
 * case. A second test only checks which far-end lines the control parser accepts or rejects.
 */
#include "modemsim/at/AtServer.h"
#include "modemsim/card/Scenario.h"
#include "modemsim/control/ControlCommand.h"

#include "tests/modemsim/FramedText.h"

#include <gtest/gtest.h>

#include <vector>

namespace modemsim {
namespace {

// Steps run in order against a ready card (echo off, CLIP/CCWA reports as the case says): an AT
// line, or a far-end step written as the console's "call ..." command. The output of the last
// step (its answer and the reports after it) must match; "\r\n" framing written as "|".
struct CallCase {
    // Also becomes the gtest case name through the generator passed to INSTANTIATE_TEST_SUITE_P,
    // so it has to be unique within kCases.
    const char* name;
    std::vector<const char*> steps;
    // An empty string means the last step produced nothing at all. WaitingCallSilentWithoutReports
    // uses this for a call that arrives while reports are off.
    const char* output;
    // Passed to Scenario::apply before SIM start-up finishes. A name the scenario table does not
    // know stops the case at the ASSERT_TRUE.
    const char* scenario = "ready";
};

// In these expectations a "+"-prefixed number is listed with type 145, a plain one such as "777"
// with 129, and a withheld caller with "" and 128. The third +CLCC field reads 3 while a dialled
// call alerts, 0 once answered, 1 when held and 4 while an incoming call rings. The fifth field
// becomes 1 only after AT+CHLD=3 joins the calls.
const CallCase kCases[] = {
    {"DialAlerts", {"ATD+4912345;", "AT+CLCC"}, "|+CLCC: 1,0,3,0,0,\"+4912345\",145||OK|"},
    {"DialWithoutSemicolonIsNotVoice", {"ATD12345"}, "|ERROR|"},
    {"DialRefusesLetters", {"ATD12a45;"}, "|ERROR|"},
    {"DialWithoutNetwork", {"ATD12345;"}, "|NO CARRIER|", "no-network"},
    {"FarEndAnswers", {"ATD12345;", "call answer", "AT+CLCC"}, "|+CLCC: 1,0,0,0,0,\"12345\",129||OK|"},
    {"FarEndBusy", {"ATD12345;", "call busy"}, "|BUSY|"},
    {"FarEndHangsUp", {"ATD12345;", "call answer", "call release"}, "|NO CARRIER|"},
    {"RingWithoutClip", {"call ring +4955"}, "|RING|"},
    {"RingWithClip", {"AT+CLIP=1", "call ring +4955"}, "|RING||+CLIP: \"+4955\",145|"},
    {"ExtendedRing", {"AT+CRC=1;+CLIP=1", "call ring 0301"}, "|+CRING: VOICE||+CLIP: \"0301\",129|"},
    {"WithheldCaller", {"AT+CLIP=1", "call ring-hidden"}, "|RING||+CLIP: \"\",128,,,,1|"},
    {"RingsAgain", {"AT+CLIP=1", "call ring +4955", "call ring-again"}, "|RING||+CLIP: \"+4955\",145|"},
    {"RingingCallListed", {"call ring-hidden", "AT+CLCC"}, "|+CLCC: 1,1,4,0,0,\"\",128||OK|"},
    {"Answer", {"call ring +4955", "ATA", "AT+CLCC"}, "|+CLCC: 1,1,0,0,0,\"+4955\",145||OK|"},
    {"AnswerWithNothingRinging", {"ATA"}, "|NO CARRIER|"},
    {"RingOut", {"call ring +4955", "call ringout"}, "|NO CARRIER|"},
    {"HangUpEndsAll", {"call ring +4955", "ATA", "ATD777;", "call answer", "ATH", "AT+CLCC"}, "|OK|"},
    {"Chup", {"ATD777;", "AT+CHUP", "AT+CLCC"}, "|OK|"},
    {"WaitingCall", {"AT+CCWA=1", "ATD777;", "call answer", "call ring +4955"}, "|+CCWA: \"+4955\",145,1|"},
    {"WaitingCallSilentWithoutReports", {"ATD777;", "call answer", "call ring +4955"}, ""},
    {"WaitingServiceOff", {"AT+CCWA=1,0", "ATD777;", "call answer", "call ring +4955", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,0,\"777\",129||OK|"},
    {"WaitingServiceQuery", {"AT+CCWA=1,2"}, "|+CCWA: 1,1||OK|"},
    {"HoldAndAcceptWaiting", {"ATD777;", "call answer", "call ring +4955", "AT+CHLD=2", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,0,\"777\",129||+CLCC: 2,1,0,0,0,\"+4955\",145||OK|"},
    {"ReleaseActiveAndAcceptWaiting", {"ATD777;", "call answer", "call ring +4955", "AT+CHLD=1", "AT+CLCC"},
     "|+CLCC: 2,1,0,0,0,\"+4955\",145||OK|"},
    {"RejectWaiting", {"ATD777;", "call answer", "call ring +4955", "AT+CHLD=0", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,0,\"777\",129||OK|"},
    {"AnswerWaitingBesideHeld", {"ATD777;", "call answer", "AT+CHLD=2", "call ring +4955", "ATA", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,0,\"777\",129||+CLCC: 2,1,0,0,0,\"+4955\",145||OK|"},
    {"AnswerRefusedBesideActive", {"ATD777;", "call answer", "call ring +4955", "ATA"}, "|NO CARRIER|"},
    {"DialHoldsTheActiveCall", {"ATD777;", "call answer", "ATD888;", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,0,\"777\",129||+CLCC: 2,0,3,0,0,\"888\",129||OK|"},
    {"DialRefusedBesideActiveAndHeld", {"AT+CMEE=1", "ATD777;", "call answer", "ATD888;", "call answer", "ATD999;"},
     "|+CME ERROR: 3|"},
    {"Swap", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=2", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,0,\"777\",129||+CLCC: 2,0,1,0,0,\"888\",129||OK|"},
    {"Join", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,1,\"777\",129||+CLCC: 2,0,0,0,1,\"888\",129||OK|"},
    {"PrivateCall", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3", "AT+CHLD=22", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,0,\"777\",129||+CLCC: 2,0,0,0,0,\"888\",129||OK|"},
    {"PrivateCallNeedsConference", {"AT+CMEE=1", "ATD777;", "call answer", "AT+CHLD=21"}, "|+CME ERROR: 3|"},
    {"EndOneConferenceParty", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3", "AT+CHLD=11", "AT+CLCC"},
     "|+CLCC: 2,0,0,0,0,\"888\",129||OK|"},
    {"ConferencePartyHangsUp", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3", "call release 2", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,0,\"777\",129||OK|"},
    {"HeldConferenceAndWaiting", {"AT+CCWA=1", "ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3",
                                  "AT+CHLD=2", "call ring +4955", "ATA", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,1,\"777\",129||+CLCC: 2,0,1,0,1,\"888\",129||+CLCC: 3,1,0,0,0,\"+4955\",145||OK|"},
    {"NoFourthCall", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=3", "AT+CHLD=2",
                      "call ring +4955", "ATA", "call ring +4966", "AT+CLCC"},
     "|+CLCC: 1,0,1,0,1,\"777\",129||+CLCC: 2,0,1,0,1,\"888\",129||+CLCC: 3,1,0,0,0,\"+4955\",145||OK|"},
    {"ReleaseHeld", {"ATD777;", "call answer", "AT+CHLD=2", "AT+CHLD=0", "AT+CLCC"}, "|OK|"},
    {"ReleaseActiveRetrievesHeld", {"ATD777;", "call answer", "ATD888;", "call answer", "AT+CHLD=1", "AT+CLCC"},
     "|+CLCC: 1,0,0,0,0,\"777\",129||OK|"},
    {"HoldWithoutCalls", {"AT+CMEE=1", "AT+CHLD=2"}, "|+CME ERROR: 3|"},
    {"HoldValues", {"AT+CHLD=?"}, "|+CHLD: (0,1,1x,2,2x,3)||OK|"},
    {"ToneInCall", {"ATD777;", "call answer", "AT+VTS=\"5\""}, "|OK|"},
    {"ToneWithoutCall", {"AT+CMEE=1", "AT+VTS=5"}, "|+CME ERROR: 3|"},
    {"ToneNotADigit", {"AT+CMEE=1", "ATD777;", "call answer", "AT+VTS=x"}, "|+CME ERROR: 50|"},
    {"LevelRange", {"AT+CLVL=?"}, "|+CLVL: (0-5)||OK|"},
    {"LevelRangeOfAnotherMake", {"AT+CLVL=?"}, "|+CLVL: (1-8)||OK|", "standard-only"},
    {"LevelSet", {"AT+CLVL=5", "AT+CLVL?"}, "|+CLVL: 5||OK|"},
    {"LevelOutOfRange", {"AT+CMEE=1", "AT+CLVL=6"}, "|+CME ERROR: 50|"},
    {"Mute", {"AT+CMUT=1", "AT+CMUT?"}, "|+CMUT: 1||OK|"},
    {"MuteValues", {"AT+CMEE=1", "AT+CMUT=2"}, "|+CME ERROR: 50|"},
    {"CallerIdSetting", {"AT+CLIP=1", "AT+CLIP?"}, "|+CLIP: 1,1||OK|"},
};

class CallCommandsTest : public testing::TestWithParam<CallCase> {};

TEST_P(CallCommandsTest, Answers)
{
    const CallCase& c = GetParam();
    // A fresh model per case, so calls, CLIP/CCWA settings and volume from one case never reach
    // the next.
    CardModel model;
    ASSERT_TRUE(Scenario::apply(c.scenario, model));
    // Runs after the scenario is applied, so the card starts the case in whatever state the
    // scenario set up.
    model.finishSimInit();
    AtServer server(model);
    // Echo is turned off so that answers do not start with the echoed command line. The answer to
    // ATE0 itself is ignored.
    server.handleLine("ATE0");
    // Holds only the output of the most recent step. Each branch below either replaces it or
    // clears it.
    std::string last;
    for (const char* step : c.steps) {
        // Any step beginning with "call " is treated as a far-end event. Everything else goes to
        // the AT server as a command line.
        if (std::string_view(step).starts_with("call ")) {
            std::string error;
            const auto cmd = parseControlCommand(step, &error);
            ASSERT_TRUE(cmd) << step << ": " << error;
            // This bypasses the server, so the step has no answer of its own. Clearing `last`
            // leaves only the reports it triggers, such as RING or +CCWA.
            applyCallCommand(model.calls(), *cmd);
            last.clear();
        } else {
            // Assignment, not append, so an earlier step's answer never leaks into the checked
            // output.
            last = server.handleLine(step).text;
        }
        // Reports are collected after every step, including AT lines. For example, in RingWithClip
        // the step "call ring +4955" leaves "\r\nRING\r\n\r\n+CLIP: \"+4955\",145\r\n", which
        // unframes to the expected text.
        last += server.unsolicited();
    }
    EXPECT_EQ(unframe(last), c.output);
}

// Names each instantiated case after CallCase::name instead of its index in the table.
INSTANTIATE_TEST_SUITE_P(Cases, CallCommandsTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CallControlCommand, FarEndStepsParse)
{
    // `ok` says whether the parser must accept the line. The error text is not examined.
    struct Case {
        const char* line;
        bool ok;
    } const cases[] = {
        {"call ring +4912345", true}, {"call ring", false},       {"call ring-hidden", true},
        {"call release 2", true},     {"call release 9", false},  {"call release", true},
        {"call ringout now", false},  {"call dance", false},
    };
    // For example, "call release 2" and a bare "call release" are accepted while "call release 9"
    // is not. "call ring" is rejected without a number, and "call ringout" is rejected with a
    // trailing word.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(parseControlCommand(c.line, &error).has_value(), c.ok) << c.line;
    }
}

} // namespace
} // namespace modemsim
