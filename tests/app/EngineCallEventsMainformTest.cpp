// The device engine's call events reach the real main window against the simulated card: the
// caller's number of a ringing call through the program's own incoming-call callback, the missed
// call, and the dial result and release of a dialled call, each routed by the main window.
#include "MainWindowFixture.h"

#include "modemsim/control/ControlCommand.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class EngineCallEventsMainformTest : public MainWindowFixture {
protected:
    EngineCallEventsMainformTest()
    {
        OpenMainWindow();
        MessageRouter& router = m_mainform->Router();
        router.OnPayload<std::string>(WM_CALL_COMING, [this](std::string& number) { m_seen.push_back("COMING " + number); },
                                      MessageRouter::Step::After);
        for (const auto& [msg, name] : {std::pair{WM_ENGINE_CALL_MISSED, "MISSED"}, std::pair{WM_ENGINE_CALL_RELEASED, "RELEASED"},
                                        std::pair{WM_ENGINE_CALL_IDLE, "IDLE"}, std::pair{WM_ENGINE_DIAL_RESULT, "DIAL"}}) {
            router.OnWParam(
                msg, [this, msg, name = std::string(name)](WPARAM w) {
                    m_seen.push_back(msg == WM_ENGINE_DIAL_RESULT ? name + " " + std::to_string(w) : name);
                },
                MessageRouter::Step::After);
        }
    }
    // The window's handlers write to m_seen until it is gone.
    ~EngineCallEventsMainformTest() override { CloseAll(); }

    void FarEnd(const std::string& line)
    {
        std::string error;
        const auto cmd = modemsim::parseControlCommand(line, &error);
        ASSERT_TRUE(cmd) << error;
        bool done = false;
        m_sim->Card().update([&](modemsim::CardModel& m) { done = modemsim::applyCallCommand(m.calls(), *cmd); });
        ASSERT_TRUE(done) << line;
    }

    // Lets the engine look at the calls (once a second) until the main window saw what is expected.
    bool SeenUntil(const std::vector<std::string>& expected)
    {
        return RunCardUntil(500ms, [&] { return m_seen.size() >= expected.size(); }) && m_seen == expected;
    }

    std::vector<std::string> m_seen;
};

TEST_F(EngineCallEventsMainformTest, RingingCallThatRingsOutReachesTheWindowAsComingThenMissed)
{
    ASSERT_TRUE(RunToReady());
    FarEnd("call ring 0301234");
    EXPECT_TRUE(SeenUntil({"COMING 0301234"})) << testing::PrintToString(m_seen);
    FarEnd("call ringout");
    EXPECT_TRUE(SeenUntil({"COMING 0301234", "MISSED", "IDLE"})) << testing::PrintToString(m_seen);
}

TEST_F(EngineCallEventsMainformTest, DialledCallConnectsAndIsReleased)
{
    ASSERT_TRUE(RunToReady());
    uint8_t unused = 0;
    ASSERT_EQ(MEC_Dial("12345", &unused), 0);
    FarEnd("call answer");
    EXPECT_TRUE(SeenUntil({"DIAL 1"})) << testing::PrintToString(m_seen);
    FarEnd("call release");
    EXPECT_TRUE(SeenUntil({"DIAL 1", "RELEASED", "IDLE"})) << testing::PrintToString(m_seen);
}

} // namespace
