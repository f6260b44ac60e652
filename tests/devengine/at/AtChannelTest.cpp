/*
 * Exercises AtChannel::execute against a scripted modem. It covers collecting the information
 * lines that match a command's prefix and ending on each kind of final result. It also covers
 * routing unsolicited codes met on the way, timing out, losing the port and tolerating noise. Two
 * further cases are commands from two threads getting their own answers, and a link that
 * disappears mid-command being closed without the channel's lock held.
 */
#include "tests/devengine/support/AtChannelFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace at = devengine::at;
using devengine::test::command;
using Outcome = at::AtResponse::Outcome;

namespace {

using AtChannelTest = devengine::test::AtChannelFixture;

TEST_F(AtChannelTest, CollectsInformationLinesAndRoutesUnsolicitedCodesMetOnTheWay)
{
    // The answer opens with an echo of the command, which must not show up in the lines. The
    // "+CREG:" line after OK matches the prefix, yet it is expected as an unsolicited report
    // because the command has already ended.
    modem->script("AT+CREG?", "AT+CREG?\r\r\n+CREG: 2,1\r\n\r\n+CGREG: 5\r\nRING\r\n"
                              "+CMT: ,24\r\n07911326040000F0\r\nOK\r\n+CREG: 1,\"1A\",\"2B\",2\r\n");
    at::AtResponse r = channel.execute(command("AT+CREG?", "+CREG:"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.lines, std::vector<std::string>{"+CREG: 2,1"});
    // A "+CMT:" report takes the line after it as its second field; the other reports have no
    // second field.
    std::vector<at::UnsolicitedReport> expected{
        {at::UnsolicitedKind::PacketRegistration, "+CGREG: 5", ""},
        {at::UnsolicitedKind::Ring, "RING", ""},
        {at::UnsolicitedKind::NewMessage, "+CMT: ,24", "07911326040000F0"},
        {at::UnsolicitedKind::CircuitRegistration, "+CREG: 1,\"1A\",\"2B\",2", ""},
    };
    EXPECT_EQ(unsolicited, expected);
}

struct FinalCase {
    const char* command;
    const char* answer;
    at::FinalResult expected;
};

class ChannelFinalResults : public AtChannelTest, public testing::WithParamInterface<FinalCase> {};

TEST_P(ChannelFinalResults, EndTheCommand)
{
    // The lowercase "atd123;" row shows that a dial is recognised without regard to case, so call
    // results end it.
    modem->script(GetParam().command, GetParam().answer);
    at::AtResponse r = channel.execute(command(GetParam().command));
    EXPECT_EQ(r.outcome, Outcome::Completed);
    EXPECT_EQ(r.final, GetParam().expected);
}

// The call results end a dial or an answer; any other command never ends with them.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChannelFinalResults,
    testing::Values(FinalCase{"AT+CPIN=\"1234\"", "\r\nOK\r\n", {at::FinalResult::Kind::Ok}},
                    FinalCase{"AT+CPIN=\"1234\"", "\r\nERROR\r\n", {at::FinalResult::Kind::Error}},
                    FinalCase{"AT+CPIN=\"1234\"", "\r\n+CME ERROR: 16\r\n", {at::FinalResult::Kind::CmeError, 16}},
                    FinalCase{"AT+CPIN=\"1234\"", "\r\n+CMS ERROR: 330\r\n", {at::FinalResult::Kind::CmsError, 330}},
                    FinalCase{"ATD123;", "\r\nNO CARRIER\r\n", {at::FinalResult::Kind::NoCarrier}},
                    FinalCase{"ATD123;", "\r\nBUSY\r\n", {at::FinalResult::Kind::Busy}},
                    FinalCase{"atd123;", "\r\nNO ANSWER\r\n", {at::FinalResult::Kind::NoAnswer}},
                    FinalCase{"ATA", "\r\nNO CARRIER\r\n", {at::FinalResult::Kind::NoCarrier}}));

// A call that ends while another command runs: the line is the call's report, and the command
// still takes its own answer.
struct CallEndCase {
    const char* line;
    at::UnsolicitedKind kind;
};

class CallEndDuringACommand : public AtChannelTest, public testing::WithParamInterface<CallEndCase> {};

TEST_P(CallEndDuringACommand, IsACallReportNotTheAnswer)
{
    // The call-end line comes first and the "+CLCC:" line second; only the latter belongs to the
    // command.
    modem->script("AT+CLCC", std::string("\r\n") + GetParam().line + "\r\n\r\n+CLCC: 1,0,0,0,0,\"1\",129\r\n\r\nOK\r\n");
    at::AtResponse r = channel.execute(command("AT+CLCC", "+CLCC:"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(unsolicited.size(), 1u);
    EXPECT_EQ(unsolicited[0].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Lines, CallEndDuringACommand,
                         testing::Values(CallEndCase{"NO CARRIER", at::UnsolicitedKind::CallEnded},
                                         CallEndCase{"BUSY", at::UnsolicitedKind::LineBusy},
                                         CallEndCase{"NO ANSWER", at::UnsolicitedKind::NoAnswer}));

TEST_F(AtChannelTest, ModemThatNeverAnswersTimesOutAtTheCommandsLimit)
{
    clock.setAutoAdvance(true);
    modem->setSilent(true);
    auto before = clock.now();
    at::AtResponse r = channel.execute(command("AT+CSQ", "+CSQ:", std::chrono::milliseconds(5000)));
    EXPECT_EQ(r.outcome, Outcome::TimedOut);
    // The wait lasts exactly the command's own limit, not more.
    EXPECT_EQ(clock.now() - before, std::chrono::milliseconds(5000));

    modem->setSilent(false);
    // After a timeout the next command is preceded by an "AT+CMEE?" probe, so both must be
    // scripted.
    modem->script("AT+CMEE?", "\r\n+CMEE: 1\r\n\r\nOK\r\n");
    modem->script("AT", "\r\nOK\r\n");
    EXPECT_TRUE(channel.execute(command("AT")).ok()) << "the channel is usable after a timeout";
}

TEST_F(AtChannelTest, PortVanishingMidCommandFailsItAndReportsTheCardGone)
{
    modem->vanishOnNextCommand();
    at::AtResponse r = channel.execute(command("AT+COPS=?", "+COPS:", std::chrono::seconds(180)));
    EXPECT_EQ(r.outcome, Outcome::PortGone);
    // The loss is reported once, and the channel detaches itself.
    EXPECT_EQ(goneReports, 1);
    EXPECT_FALSE(channel.attached());
    // Once detached, later commands fail at once with PortGone.
    EXPECT_EQ(channel.execute(command("AT")).outcome, Outcome::PortGone);
}

TEST_F(AtChannelTest, GarbageAndOverlongLinesDoNotEndOrCorruptTheAnswer)
{
    std::string noise(5000, 'x');
    // Holds a NUL; sizeof minus one keeps it in the string and drops only the terminator, where
    // the plain char-pointer constructor would stop at it.
    static const char kNoisyStart[] = "\r\n\x01\x02+CSQ: 17,99\0\r\n";
    modem->script("AT+CSQ", std::string(kNoisyStart, sizeof kNoisyStart - 1) + noise
                                + "\r\n\xff\xfe\r\nOK\r\n");
    at::AtResponse r = channel.execute(command("AT+CSQ", "+CSQ:"));
    EXPECT_TRUE(r.ok());
    // The noise sets the damaged flag but does not stop OK from completing the command, and the
    // first line keeps none of the control bytes or the NUL around "+CSQ: 17,99".
    EXPECT_TRUE(r.damaged);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.front(), "+CSQ: 17,99");
}

TEST_F(AtChannelTest, CommandsFromTwoThreadsEachGetTheirOwnAnswer)
{
    modem->script("AT+CSQ", "\r\n+CSQ: 17,99\r\n\r\nOK\r\n");
    modem->script("AT+CFUN?", "\r\n+CFUN: 1\r\n\r\nOK\r\n");
    at::AtResponse fromThread;
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            fromThread = channel.execute(command("AT+CFUN?", "+CFUN:"));
    });
    at::AtResponse here;
    // Fifty commands from each thread overlap on one channel; each thread's last result must hold
    // only its own command's line.
    for (int i = 0; i < 50; ++i)
        here = channel.execute(command("AT+CSQ", "+CSQ:"));
    other.join();
    EXPECT_EQ(here.lines, std::vector<std::string>{"+CSQ: 17,99"});
    EXPECT_EQ(fromThread.lines, std::vector<std::string>{"+CFUN: 1"});
}

// A port that flaps while a command is on it: the write finds the link already taken from the
// channel, and closing the link when its last reference goes waits for its reader thread, which
// is just then handing bytes to the channel (as FdLink does).
class FlappingLink final : public devengine::Link {
public:
    explicit FlappingLink(at::AtChannel& channel) : m_channel(channel) {}
    // Runs when the last reference goes. The spawned reader feeds two bytes to the channel's
    // handler, and that call can only finish once the channel's lock is free.
    ~FlappingLink() override
    {
        auto delivered = std::make_shared<std::promise<void>>();
        std::thread reader([handler = m_onData, delivered] {
            handler("\r\n", 2);
            delivered->set_value();
        });
        // Only a closing link that waits on the channel's lock gets here without the answer.
        if (delivered->get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
            reader.join();
        } else {
            closedUnderTheChannelsLock = true;
            reader.detach();
        }
    }

    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool write(const std::string&) override
    {
        // Pulls the link out of the channel while execute is still using it, so the write sees the
        // port already gone.
        m_channel.detach();
        return true;
    }
    void setDataHandler(DataHandler handler) override { m_onData = std::move(handler); }
    void setClosedHandler(ClosedHandler) override {}
    std::string describe() const override { return "flapping port"; }

    // Static, so the test can read it after the link is destroyed; it is reset at the start of the
    // test because it outlives each run.
    static inline std::atomic<bool> closedUnderTheChannelsLock{false};

private:
    at::AtChannel& m_channel;
    DataHandler m_onData;
};

TEST_F(AtChannelTest, ALinkThatGoesMidCommandIsClosedOutsideTheChannelsLock)
{
    FlappingLink::closedUnderTheChannelsLock = false;
    // The channel holds the only reference, so the detach inside write starts the link's
    // destruction.
    channel.attach(std::make_shared<FlappingLink>(channel));
    EXPECT_EQ(channel.execute(command("AT")).outcome, Outcome::PortGone);
    EXPECT_FALSE(FlappingLink::closedUnderTheChannelsLock);
}

TEST_F(AtChannelTest, CallResultsWithoutACommandAreCallReports)
{
    // With no command running, these results become call reports, kept in the order they arrive.
    modem->emit("\r\nNO CARRIER\r\n\r\nBUSY\r\n\r\nNO ANSWER\r\n");
    ASSERT_EQ(unsolicited.size(), 3u);
    EXPECT_EQ(unsolicited[0].kind, at::UnsolicitedKind::CallEnded);
    EXPECT_EQ(unsolicited[1].kind, at::UnsolicitedKind::LineBusy);
    EXPECT_EQ(unsolicited[2].kind, at::UnsolicitedKind::NoAnswer);
}

} // namespace
