/*
 * Checks the message-pump helpers with a ManualClock installed as the platform clock, set in SetUp
 * and cleared in TearDown, so waiting moves simulated time instead of real time. ChainingTarget
 * posts itself a follow-up while handling its first message. This shows whether messages posted
 * during the pump also run before it returns.
 */
#include "platform/MessagePump.h"

#include "platform/WindowMessages.h"
#include "platform/core/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kFollowUp = WM_USER + 2;

// Answers its first message by posting itself a follow-up, as windows often do.
class ChainingTarget final : public MessageTarget {
public:
    LRESULT WndProc(UINT msg, WPARAM, LPARAM) override
    {
        m_handled.push_back(msg);
        if (msg == kFirst)
            PostMessage(handle(), kFollowUp, 0, 0);
        return 0;
    }
    std::vector<UINT> m_handled;
};

class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(&m_clock); }
    void TearDown() override { platform::setClock(nullptr); }

    platform::ManualClock m_clock;
};

TEST_F(MessagePumpTest, ProcessMessagesForRunsMessagesAndAdvancesTheClockByItsWait)
{
    struct Row {
        int ms;
        std::chrono::milliseconds advanced;
    };
    // A positive wait advances the clock by exactly that many milliseconds, and zero or negative
    // waits advance it by nothing. In all four rows the follow-up posted during the pump still
    // runs.
    for (const Row& r : {Row{250, 250ms}, Row{7, 7ms}, Row{0, 0ms}, Row{-5, 0ms}}) {
        ChainingTarget target;
        PostMessage(target.handle(), kFirst, 0, 0);
        const auto start = m_clock.now();
        platform::ProcessMessagesFor(r.ms);
        EXPECT_EQ(m_clock.now() - start, r.advanced) << r.ms;
        EXPECT_EQ(target.m_handled, (std::vector<UINT>{kFirst, kFollowUp})) << r.ms;
    }
}

TEST_F(MessagePumpTest, ProcessPendingMessagesRunsWhatIsQueuedWithoutWaiting)
{
    ChainingTarget target;
    PostMessage(target.handle(), kFirst, 0, 0);
    const auto start = m_clock.now();
    platform::ProcessPendingMessages();
    // ProcessPendingMessages must leave the clock where it was.
    EXPECT_EQ(m_clock.now(), start);
    EXPECT_EQ(target.m_handled.front(), kFirst);
}

} // namespace
