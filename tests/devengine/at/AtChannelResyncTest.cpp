/*
 * Checks how the AT channel gets back in step after a command times out. The next command is
 * preceded by one "AT+CMEE?" probe. Whatever arrives before the probe's own "+CMEE:" line and
 * final result is taken as the stale answer and dropped, while unsolicited codes inside it still
 * reach the fixture's unsolicited list. LateAnswers rows vary the late answer and when it arrives.
 * FailedResync rows show that the command then fails within its limit and is never written.
 */
#include "tests/devengine/support/AtChannelFixture.h"

#include <gtest/gtest.h>

namespace at = devengine::at;
using devengine::test::command;
using Outcome = at::AtResponse::Outcome;
using Kind = at::UnsolicitedKind;

namespace {

// A "+CMEE:" line followed by a final is what counts as the probe's own answer; the FailedResync
// rows show that a final alone, or another line with a final, does not.
constexpr const char* kProbeAnswer = "\r\n+CMEE: 1\r\n\r\nOK\r\n";

// A modem whose first command ran out of time; its answer may still be on the way.
class AtChannelResyncTest : public devengine::test::AtChannelFixture {
protected:
    AtChannelResyncTest()
    {
        // The OK-result test below shows a 5000 ms timeout moving this clock by exactly 5000 ms,
        // so timed-out waits here don't stall the test.
        clock.setAutoAdvance(true);
        modem->script("AT+CMEE?", kProbeAnswer);
        modem->script("AT+CPIN?", "\r\n+CPIN: READY\r\n\r\nOK\r\n");
    }

    // Silences the modem only for this command, so later scripted answers flow again. ASSERT_EQ in
    // a void helper returns only from the helper, not from the calling test.
    void timeOut(const at::AtCommand& cmd)
    {
        modem->setSilent(true);
        ASSERT_EQ(channel.execute(cmd).outcome, Outcome::TimedOut);
        modem->setSilent(false);
    }

    at::AtResponse readPin() { return channel.execute(command("AT+CPIN?", "+CPIN:")); }
};

// WhileIdle sends the late bytes at once, before readPin writes anything; WithTheNextCommand holds
// them until the next command is written, which here is the probe.
enum class Arrival { WhileIdle, WithTheNextCommand };

struct LateCase {
    const char* name;
    const char* timedOut;
    const char* prefix;
    const char* lateAnswer;
    Arrival arrival;
    // Reports expected while resyncing; empty rows require that stale lines such as "+CREG: 2,1"
    // are dropped rather than routed as unsolicited.
    std::vector<at::UnsolicitedReport> reports;
};

void PrintTo(const LateCase& row, std::ostream* os)
{
    *os << row.name;
}

class LateAnswers : public AtChannelResyncTest, public testing::WithParamInterface<LateCase> {};

TEST_P(LateAnswers, AreNotTakenForTheNextCommandsAnswer)
{
    const LateCase& row = GetParam();
    timeOut(command(row.timedOut, row.prefix));
    if (row.arrival == Arrival::WhileIdle)
        modem->emit(row.lateAnswer);
    else
        modem->emitBeforeNextAnswer(row.lateAnswer);

    at::AtResponse r = readPin();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.lines, std::vector<std::string>{"+CPIN: READY"});
    // Exactly one probe sits between the timed-out command and the PIN query, whatever the row.
    EXPECT_EQ(modem->written(),
              (std::vector<std::string>{row.timedOut, "AT+CMEE?", "AT+CPIN?"}));
    EXPECT_EQ(unsolicited, row.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LateAnswers,
    testing::Values(
        LateCase{"FinalOnly", "AT+CSQ", "+CSQ:", "\r\nOK\r\n", Arrival::WithTheNextCommand, {}},
        LateCase{"InformationLine", "AT+CSQ", "+CSQ:", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
                 Arrival::WithTheNextCommand, {}},
        LateCase{"SameCommandAskedAgain", "AT+CPIN?", "+CPIN:",
                 "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", Arrival::WithTheNextCommand, {}},
        LateCase{"ErrorResult", "AT+CSQ", "+CSQ:", "\r\n+CME ERROR: 14\r\n",
                 Arrival::WithTheNextCommand, {}},
        LateCase{"NeverComes", "AT+CSQ", "+CSQ:", "", Arrival::WithTheNextCommand, {}},
        LateCase{"WhileIdle", "AT+CSQ", "+CSQ:", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n",
                 Arrival::WhileIdle, {}},
        LateCase{"RegistrationLineIsNoReport", "AT+CREG?", "+CREG:",
                 "\r\n+CREG: 2,1\r\n\r\nOK\r\n", Arrival::WhileIdle, {}},
        LateCase{"ReportsAfterTheLateAnswerAreRouted", "AT+CREG?", "+CREG:",
                 "\r\n+CREG: 2,1\r\n\r\nOK\r\n\r\n+CREG: 5\r\n", Arrival::WhileIdle,
                 {{Kind::CircuitRegistration, "+CREG: 5", ""}}},
        LateCase{"UnsolicitedCodesDuringResync", "AT+CSQ", "+CSQ:",
                 "\r\n+CSQ: 20,99\r\nRING\r\n\r\n+CMT: ,24\r\n07911326040000F0\r\n\r\nOK\r\n"
                 "\r\n+CREG: 1\r\n",
                 Arrival::WithTheNextCommand,
                 {{Kind::Ring, "RING", ""},
                  {Kind::NewMessage, "+CMT: ,24", "07911326040000F0"},
                  {Kind::CircuitRegistration, "+CREG: 1", ""}}}),
    [](const auto& test) { return std::string(test.param.name); });

struct FailedResyncCase {
    const char* name;
    void (*modemState)(devengine::test::ScriptedModemLink&);
    Outcome outcome;
};

void PrintTo(const FailedResyncCase& row, std::ostream* os)
{
    *os << row.name;
}

class FailedResync : public AtChannelResyncTest,
                     public testing::WithParamInterface<FailedResyncCase> {};

TEST_P(FailedResync, FailsTheCommandWithinItsLimitWithoutSendingIt)
{
    timeOut(command("AT+CSQ", "+CSQ:"));
    // Applied after the timeout, so it only shapes how the probe is answered.
    GetParam().modemState(*modem);
    const auto before = clock.now();
    at::AtResponse r = readPin();
    EXPECT_EQ(r.outcome, GetParam().outcome);
    // The probe and its failure fit inside 5000 ms of the fake clock.
    EXPECT_LE(clock.now() - before, std::chrono::milliseconds(5000));
    // "AT+CPIN?" is missing: a failed resync fails the command without writing it.
    EXPECT_EQ(modem->written(), (std::vector<std::string>{"AT+CSQ", "AT+CMEE?"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailedResync,
    testing::Values(
        FailedResyncCase{"ProbeUnanswered", [](auto& m) { m.setSilent(true); },
                         Outcome::TimedOut},
        // What comes without the probe's own line may all be the late answer.
        FailedResyncCase{"OnlyAFinal", [](auto& m) { m.script("AT+CMEE?", "\r\nOK\r\n"); },
                         Outcome::TimedOut},
        FailedResyncCase{"OnlyALineAndAFinal",
                         [](auto& m) { m.script("AT+CMEE?", "\r\nACME\r\n\r\nOK\r\n"); },
                         Outcome::TimedOut},
        FailedResyncCase{"PortVanishes", [](auto& m) { m.vanishOnNextCommand(); },
                         Outcome::PortGone}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AtChannelResyncTest, ProbeThatRanOutOfTimeAnswersLateWithoutFillingALaterCommand)
{
    timeOut(command("AT+CSQ", "+CSQ:"));
    // With the modem silent, this second call's probe times out and "AT+CPIN?" is never written,
    // so the written list holds only two probes before the final query.
    timeOut(command("AT+CPIN?", "+CPIN:"));
    // The modem wakes up: the second probe receives the late answers of the first command and
    // of the first probe, and its own answer comes only with the command after it.
    modem->script("AT+CMEE?", "");
    // Arrives ahead of the second probe's answer: the first command's late reply followed by the
    // first probe's late reply.
    modem->emitBeforeNextAnswer(std::string("\r\n+CSQ: 20,99\r\n\r\nOK\r\n") + kProbeAnswer);
    // Queued next, it lands ahead of the "AT+CPIN?" answer; this extra "+CMEE:" reply must not be
    // mistaken for the PIN answer.
    modem->emitBeforeNextAnswer(kProbeAnswer);

    at::AtResponse r = readPin();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.lines, std::vector<std::string>{"+CPIN: READY"});
    EXPECT_EQ(modem->written(),
              (std::vector<std::string>{"AT+CSQ", "AT+CMEE?", "AT+CMEE?", "AT+CPIN?"}));
}

TEST_F(AtChannelResyncTest, OneProbeBringsTheLineBackInStep)
{
    timeOut(command("AT+CSQ", "+CSQ:"));
    // Once one probe succeeds, the second readPin is written directly, with no further probe.
    EXPECT_TRUE(readPin().ok());
    EXPECT_TRUE(readPin().ok());
    EXPECT_EQ(modem->written(),
              (std::vector<std::string>{"AT+CSQ", "AT+CMEE?", "AT+CPIN?", "AT+CPIN?"}));
}

} // namespace
