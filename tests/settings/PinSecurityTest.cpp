// The PIN rules of the security page against the simulated card (PIN 1234, PUK 12345678).
#include "SimCardEngine.h"

#include "settings/PinSecurity.h"

#include "engine/card/CardEngine.h"
#include "engine/settings/AllConfigRecord.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Answers the code questions from a script and records what was asked and shown.
class ScriptedQuestions final : public PinQuestions {
public:
    // Codes are handed out front first, one per AskCode; once the script runs out the answer is an
    // empty string.
    std::deque<std::string> codes;
    // These three vectors record, in order, each prompt id, the attempts it carried and each
    // message shown.
    std::vector<int> prompts;
    std::vector<std::optional<int>> attempts;
    std::vector<int> shown;

    std::string AskCode(MsgId prompt, int, std::optional<int> attemptsLeft) override
    {
        prompts.push_back(prompt.value);
        attempts.push_back(attemptsLeft);
        if (codes.empty())
            return {};
        std::string code = codes.front();
        codes.pop_front();
        return code;
    }
    void Show(MsgId message, BoxKind) override { shown.push_back(message.value); }
};

enum class Action { EnableRequest, DisableRequest, ChangePin };

struct PinCase {
    const char* name;
    const char* scenario;
    bool requestOnBefore;   // the SIM's PIN request before the action
    int wrongPinsBefore;    // wrong PINs already spent, to reach the PUK
    Action action;
    // The answers to the questions, in the order the security asks them.
    std::vector<std::string> codes;
    std::vector<int> shown;
    bool requestOnAfter;    // what the page shows, and the SIM holds
    // Device states the security posts, stored as ints.
    std::vector<int> posted;
    std::string pinAfter;   // a PIN the SIM accepts afterwards
};

class PinSecurityTest : public testing::TestWithParam<PinCase> {};

TEST_P(PinSecurityTest, FollowsTheSim)
{
    const PinCase& c = GetParam();
    // Each case starts its own simulated card, which RealCardEngine then reaches.
    SimCardEngine sim(c.scenario);
    ASSERT_EQ(sim.StartResult(), 0);
    CardEngine& engine = RealCardEngine();
    if (c.requestOnBefore) {
        // The request is switched on directly with the scenario PIN, before the security is built.
        ASSERT_EQ(engine.SetPinEnable(true, "1234"), 0);
    }
    // Each wrong PIN spends one of three attempts and the return value is ignored: 2 leaves a
    // single attempt, and 3 leaves none, so the PUK comes next.
    for (int i = 0; i < c.wrongPinsBefore; ++i)
        engine.ChangePinPasswd("9999", "1111");

    AllConfigRecord config;
    // The record starts out agreeing with the SIM.
    config.setPinRequestEnabled(c.requestOnBefore ? 1 : 0);
    ScriptedQuestions questions;
    questions.codes.assign(c.codes.begin(), c.codes.end());
    std::vector<int> posted;
    int saves = 0;
    // The state callback records each posted state. The save callback counts the saves and reports
    // 0.
    PinSecurity security(engine, questions, config, [&](DeviceState state) { posted.push_back(static_cast<int>(state)); },
                         [&] { return ++saves, 0; });

    // ChangePin returns nothing, so for that action the expected result is simply the state from
    // before.
    bool shownOn = c.requestOnBefore;
    switch (c.action) {
    case Action::EnableRequest: shownOn = security.Apply(true); break;
    case Action::DisableRequest: shownOn = security.Apply(false); break;
    case Action::ChangePin: security.ChangePin(); break;
    }

    EXPECT_EQ(questions.shown, c.shown);
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(shownOn, c.requestOnAfter);
    EXPECT_EQ(config.pinRequestEnabled(), c.requestOnAfter ? 1 : 0);
    std::uint8_t on = 9;
    std::uint8_t pinState = 9;
    ASSERT_EQ(engine.GetPinState(pinState), 0);
    // The SIM's request flag is only read while the PIN state is 0. A blocked SIM, as in the cases
    // posting {10}, skips this check.
    if (pinState == 0) {
        ASSERT_EQ(engine.IfPinEnable(on), 0);
        EXPECT_EQ(on, c.requestOnAfter ? 1 : 0);
    }
    // Changing pinAfter to itself proves the SIM accepts it without changing what it holds.
    if (!c.pinAfter.empty()) {
        EXPECT_EQ(pinState, 0);
        EXPECT_EQ(engine.ChangePinPasswd(c.pinAfter, c.pinAfter), 0);
    }
}

// Trace of LastWrongPinGoesThroughThePuk: two attempts are spent beforehand. The scripted 9999
// spends the last one, the PUK 12345678 is given, and then the new PIN 4321 twice. After that the
// request is still on and 4321 works. If the repeated PIN differs, it is asked for again and 3092
// is shown first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinSecurityTest,
    testing::Values(
        PinCase{"EnableWithThePin", "ready", false, 0, Action::EnableRequest, {"1234"}, {1023}, true, {}, "1234"},
        PinCase{"EnableWithoutAPin", "ready", false, 0, Action::EnableRequest, {}, {3087}, false, {}, "1234"},
        PinCase{"DisableWithAWrongPin", "ready", true, 0, Action::DisableRequest, {"9999"}, {1025}, true, {}, "1234"},
        PinCase{"DisableWithThePin", "ready", true, 0, Action::DisableRequest, {"1234"}, {1023}, false, {}, "1234"},
        PinCase{"LastWrongPinGoesThroughThePuk", "ready", true, 2, Action::DisableRequest,
                {"9999", "12345678", "4321", "4321"}, {3104, 1023}, true, {}, "4321"},
        PinCase{"PukRecoveryAsksAgainForDifferentPins", "ready", true, 2, Action::DisableRequest,
                {"9999", "12345678", "4321", "5555", "4321", "4321"}, {3092, 3104, 1023}, true, {}, "4321"},
        PinCase{"EmptyPukBlocksTheSim", "ready", true, 2, Action::DisableRequest, {"9999"}, {3098}, true, {10}, ""},
        PinCase{"UnchangedRequestOnlySaves", "ready", false, 0, Action::DisableRequest, {}, {1023}, false, {}, "1234"},
        PinCase{"ChangeThePin", "ready", true, 0, Action::ChangePin, {"1234", "4321", "4321"}, {3102}, true, {}, "4321"},
        PinCase{"ChangeAsksAgainForDifferentPinsWithoutAnEngineCall", "ready", true, 0, Action::ChangePin,
                {"1234", "4321", "5555", "4321", "4321"}, {3092, 3102}, true, {}, "4321"},
        PinCase{"ChangeWithTheRequestOff", "ready", false, 0, Action::ChangePin, {}, {3118}, false, {}, "1234"},
        PinCase{"ChangeWithAWrongPin", "ready", true, 0, Action::ChangePin, {"9999", "4321", "4321"}, {3100}, true,
                {}, "1234"},
        PinCase{"ChangeWhileBlockedGoesStraightToThePuk", "ready", true, 3, Action::ChangePin,
                {"12345678", "4321", "4321"}, {3104}, true, {}, "4321"},
        PinCase{"ChangeWithAWrongPukBlocksTheSim", "ready", true, 3, Action::ChangePin,
                {"87654321", "4321", "4321"}, {3105}, true, {10}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// One wrong PIN leaves 2 attempts. With no scripted codes the first, empty answer ends ChangePin
// after a single question.
TEST(PinSecurityAttemptsTest, PromptsCarryTheAttemptsTheSimReports)
{
    SimCardEngine sim("ready");
    CardEngine& engine = RealCardEngine();
    ASSERT_EQ(engine.SetPinEnable(true, "1234"), 0);
    engine.ChangePinPasswd("9999", "1111");
    AllConfigRecord config;
    config.setPinRequestEnabled(1);
    ScriptedQuestions questions;
    PinSecurity security(engine, questions, config, [](DeviceState) {}, [] { return 0; });
    security.ChangePin();
    ASSERT_EQ(questions.attempts.size(), 1u);
    EXPECT_EQ(questions.attempts[0], 2);
}

} // namespace
