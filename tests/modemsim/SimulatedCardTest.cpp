/*
 * Exercises SimulatedCard through CardHostFixture, which starts a named scenario and collects the
 * bytes the card sends. Tests cover replies arriving on the card's own thread, line assembly
 * across writes, and events released by the fixture's manual clock. They also cover unsolicited
 * reports after control changes and the single-host rule across unplug and plug.
 */
#include "CardHostFixture.h"

#include <thread>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

class SimulatedCardTest : public CardHostFixture {};

TEST_F(SimulatedCardTest, AnswersFromItsOwnThreadWithEcho)
{
    start("ready");
    std::thread::id answeredOn;
    // The fixture's host is disconnected so that this test's callback can take the port and record
    // the thread that delivers the bytes.
    m_card->disconnect(m_host);
    ASSERT_TRUE(m_card->connect(
        [&](const std::string& bytes) {
            std::lock_guard lock(m_mutex);
            answeredOn = std::this_thread::get_id();
            m_received += bytes;
            m_cv.notify_all();
        },
        {}));
    // m_mutex, m_received and m_cv are the fixture's members, so command() still sees what this
    // callback appends.
    EXPECT_EQ(command("AT"), "AT\r\r\nOK\r\n");
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(SimulatedCardTest, CommandsSplitAcrossWritesAndOverlongLines)
{
    start("ready");
    command("ATE0");
    // The command arrives in two writes, and the reply only comes after the \r, so partial lines
    // are buffered.
    ASSERT_TRUE(m_card->send("AT+C"));
    ASSERT_TRUE(m_card->send("SQ\r"));
    EXPECT_EQ(waitFor("OK\r\n"), "\r\n+CSQ: 20,99\r\n\r\nOK\r\n");
    // A 5000-character line gets ERROR, and the following AT still gets OK, so an overlong line
    // leaves no residue in the buffer.
    EXPECT_EQ(command(std::string(5000, 'A'), "ERROR\r\n"), "\r\nERROR\r\n");
    EXPECT_EQ(command("AT"), "\r\nOK\r\n");
}

TEST_F(SimulatedCardTest, SimReportsReadyOnceItsFilesAreLoaded)
{
    start("ready");
    command("ATE0;*MDURC=1");
    EXPECT_EQ(command("AT*MDSIMREADY?"), "\r\n*MDSIMREADY: 0\r\n\r\nOK\r\n");
    // The SIM reports ready only after 1500 ms of manual time; until then the query answers 0.
    m_clock.advance(1500ms);
    EXPECT_EQ(waitFor("*MDSIMREADY\r\n"), "\r\n*MDSIMREADY\r\n");
    EXPECT_EQ(command("AT*MDSIMREADY?"), "\r\n*MDSIMREADY: 1\r\n\r\nOK\r\n");
}

TEST_F(SimulatedCardTest, SlowSearchHoldsLaterCommandsButNotReports)
{
    start("slow-listing");
    command("ATE0;*MDURC=1");
    // Both lines go in one write, and +CSQ has to wait for the search to finish.
    ASSERT_TRUE(m_card->send("AT+COPS=?\rAT+CSQ\r"));
    // A report after the lines were sent proves the card has started the search.
    m_card->setSupply(150);
    waitFor("*MDSUPPLY: 150\r\n");
    // 44 s is not enough: the supply report for 151 arrives without any +COPS. One more second
    // ends the search, and the list and +CSQ follow.
    m_clock.advance(44s);
    m_card->setSupply(151);
    const std::string early = waitFor("*MDSUPPLY: 151\r\n");
    EXPECT_EQ(early.find("+COPS"), std::string::npos) << early;
    m_clock.advance(1s);
    const std::string late = waitFor("+CSQ: 20,99");
    const std::size_t list = late.find("+COPS: (2,\"China Mobile\"");
    EXPECT_NE(list, std::string::npos) << late;
}

TEST_F(SimulatedCardTest, ControlChangesArriveAsReports)
{
    start("ready");
    command("ATE0;+CREG=2;+CGREG=1;*MDURC=1");
    m_card->setCondition(NetworkCondition::Roaming);
    EXPECT_EQ(waitFor("+CGREG: 5\r\n"), "\r\n+CREG: 5,\"2A1F\",\"0B3C\",2\r\n\r\n+CGREG: 5\r\n");
    m_card->setRadio(false);
    EXPECT_EQ(waitFor("*MDRADIO: 0\r\n"), "\r\n+CREG: 0\r\n\r\n+CGREG: 0\r\n\r\n*MDRADIO: 0\r\n");
}

TEST_F(SimulatedCardTest, UnplugClosesThePortAndReplugRestartsTheCard)
{
    start("pin-locked");
    command("ATE0;+CPIN=\"1234\"");
    m_card->unplug();
    EXPECT_EQ(closedCalls(), 1);
    EXPECT_FALSE(m_card->send("AT\r"));
    EXPECT_FALSE(connectHost());

    m_card->plug();
    ASSERT_TRUE(connectHost());
    // Keeping the holder's id lets the test try a release with a different id, which must leave
    // the port taken.
    const SimulatedCard::HostId holder = m_host;
    EXPECT_FALSE(connectHost()) << "one host at a time";
    m_card->disconnect(holder + 1);
    EXPECT_FALSE(connectHost()) << "only the holder releases the port";
    m_host = holder;
    // The replugged card has restarted: echo is on again, and the SIM asks for its PIN despite the
    // earlier +CPIN.
    EXPECT_EQ(command("AT+CPIN?"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    // The close callback ran once in total; plug did not add a call.
    EXPECT_EQ(m_closedCalls, 1);
}

} // namespace
} // namespace modemsim
