/*
 * Tests InProcessLink against a SimulatedCard while a ManualClock is installed as the platform
 * clock. LinkRecorder collects what the link delivers and counts close events under a mutex. Tests
 * wait on it through the platform clock with a predicate. The cases cover a command round trip,
 * refusing a second open, and unplugging the card. They also check that a link left over from
 * before the unplug does not disturb a newer one.
 */
#include "modemsim/transport/InProcessLink.h"

#include "CardHostFixture.h"

namespace modemsim {
namespace {

// A link's received bytes and closed calls, waited for on the manual clock.
struct LinkRecorder {
    std::mutex mutex;
    std::condition_variable cv;
    std::string received;
    int closed = 0;

    void attach(devengine::Link& link)
    {
        link.setDataHandler([this](const char* data, std::size_t size) {
            std::lock_guard lock(mutex);
            received.append(data, size);
            cv.notify_all();
        });
        link.setClosedHandler([this] {
            std::lock_guard lock(mutex);
            ++closed;
            cv.notify_all();
        });
    }

    // Waits through the platform clock for up to an hour and returns the predicate's final result,
    // so a timeout shows up as false.
    bool waitFor(const std::function<bool()>& pred)
    {
        std::unique_lock lock(mutex);
        return platform::clock().waitFor(cv, lock, std::chrono::hours(1), pred);
    }
};

class InProcessLinkTest : public testing::Test {
protected:
    InProcessLinkTest()
    {
        // The manual clock is installed before the card is created, and the destructor resets the
        // card before removing the clock.
        platform::setClock(&m_clock);
        m_card = std::make_shared<SimulatedCard>("ready");
    }
    ~InProcessLinkTest() override
    {
        m_card.reset();
        platform::setClock(nullptr);
    }

    platform::ManualClock m_clock;
    std::shared_ptr<SimulatedCard> m_card;
};

TEST_F(InProcessLinkTest, CarriesCommandsAndAnswers)
{
    InProcessLink link(m_card);
    LinkRecorder rec;
    rec.attach(link);
    ASSERT_TRUE(link.open());
    ASSERT_TRUE(link.write("ATE0;+CSQ\r"));
    EXPECT_TRUE(rec.waitFor([&] { return rec.received.find("OK\r\n") != std::string::npos; }));
    // The whole line is echoed although it turns echo off, followed by the +CSQ answer and OK.
    EXPECT_EQ(rec.received, "ATE0;+CSQ\r\r\n+CSQ: 20,99\r\n\r\nOK\r\n");

    InProcessLink second(m_card);
    // While the first link holds the card's port, a second link's open must fail.
    EXPECT_FALSE(second.open()) << "the port is held";
}

TEST_F(InProcessLinkTest, UnplugClosesOnceAndAStaleLinkCannotKickTheNextOne)
{
    auto old = std::make_unique<InProcessLink>(m_card);
    LinkRecorder oldRec;
    oldRec.attach(*old);
    ASSERT_TRUE(old->open());
    m_card->unplug();
    // Unplugging must close the open link exactly once.
    EXPECT_TRUE(oldRec.waitFor([&] { return oldRec.closed == 1; }));
    EXPECT_FALSE(old->isOpen());
    EXPECT_FALSE(old->write("AT\r"));
    EXPECT_FALSE(old->open()) << "nothing to open while unplugged";

    m_card->plug();
    InProcessLink fresh(m_card);
    LinkRecorder freshRec;
    freshRec.attach(fresh);
    ASSERT_TRUE(fresh.open());
    // Destroys the stale link while the fresh one is open. The fresh link must still carry AT/OK
    // afterwards, and the old recorder must still count one close.
    old.reset();
    ASSERT_TRUE(fresh.write("AT\r"));
    EXPECT_TRUE(freshRec.waitFor([&] { return freshRec.received.find("OK\r\n") != std::string::npos; }));
    EXPECT_EQ(oldRec.closed, 1);
}

} // namespace
} // namespace modemsim
