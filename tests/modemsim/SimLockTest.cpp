/*
 * Tests SimLock's PIN and PUK state machine by replaying scripted steps. Every case uses PIN 1234
 * and PUK 12345678, and a locked case first enables the PIN request and powers on. Each step's
 * result is checked in turn. At the end the test checks the status, both attempt counters and
 * whether the PIN request is on. repeat and concat build the longer scripts, and two further tests
 * cover power cycling and removal with reinsertion.
 */
#include "modemsim/model/SimLock.h"

#include <gtest/gtest.h>

#include <vector>

namespace modemsim {
namespace {

// One operation on the SIM and the result it must give.
struct Step {
    // Selects the SimLock call for the step. a and b are its string arguments, and enable is read
    // only by Request.
    enum class Op { Pin, Puk, Request, Change } op;
    std::string a;
    std::string b;
    SimResult expected;
    bool enable = false;
};

struct LockCase {
    const char* name;
    bool startLocked;
    std::vector<Step> steps;
    SimStatus status;
    int pinLeft;
    int pukLeft;
    bool requestOn;
};

using Op = Step::Op;
// wrongPin and wrongPuk are well formed but wrong, so each one costs an attempt, unlike the
// malformed rows, which cost nothing.
const Step wrongPin{Op::Pin, "0000", "", SimResult::WrongPassword};
const Step wrongPuk{Op::Puk, "87654321", "4321", SimResult::WrongPassword};

std::vector<Step> repeat(const Step& s, int n)
{
    return std::vector<Step>(static_cast<std::size_t>(n), s);
}

std::vector<Step> concat(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The counters start at 3 for PIN and 10 for PUK. ThirdWrongPinAsksForPuk takes the PIN counter
// 3→0, after which even 1234 gets PukRequired. WrongPuksCountDown leaves 10−9=1 PUK attempt. In
// TenthWrongPukBlocks the right PUK then gets Blocked. RequestWithWrongPinKeepsItAndCounts shows
// that a wrong PIN given to setPinRequest costs a PIN attempt too.
const LockCase kCases[] = {
    {"RightPinUnlocks", true, {{Op::Pin, "1234", "", SimResult::Ok}}, SimStatus::Ready, 3, 10, true},
    {"WrongPinsCountDown", true, repeat(wrongPin, 2), SimStatus::PinRequired, 1, 10, true},
    {"RightPinRestoresCounter", true, concat(repeat(wrongPin, 2), {{Op::Pin, "1234", "", SimResult::Ok}}),
     SimStatus::Ready, 3, 10, true},
    {"ThirdWrongPinAsksForPuk", true,
     concat(repeat(wrongPin, 3), {{Op::Pin, "1234", "", SimResult::PukRequired}}), SimStatus::PukRequired, 0,
     10, true},
    {"MalformedPinCostsNothing", true, {{Op::Pin, "12a4", "", SimResult::BadArgument}, {Op::Pin, "12", "",
     SimResult::BadArgument}}, SimStatus::PinRequired, 3, 10, true},
    {"PukSetsNewPin", true,
     concat(repeat(wrongPin, 3), {{Op::Puk, "12345678", "4321", SimResult::Ok},
                                  {Op::Change, "4321", "5555", SimResult::Ok}}),
     SimStatus::Ready, 3, 10, true},
    {"MalformedPukOrNewPinCostsNothing", true,
     concat(repeat(wrongPin, 3), {{Op::Puk, "12345678", "12", SimResult::BadArgument},
                                  {Op::Puk, "1234567", "4321", SimResult::BadArgument}}),
     SimStatus::PukRequired, 0, 10, true},
    {"WrongPuksCountDown", true, concat(repeat(wrongPin, 3), repeat(wrongPuk, 9)), SimStatus::PukRequired, 0, 1,
     true},
    {"TenthWrongPukBlocks", true,
     concat(concat(repeat(wrongPin, 3), repeat(wrongPuk, 10)), {{Op::Puk, "12345678", "4321", SimResult::Blocked}}),
     SimStatus::Blocked, 0, 0, true},
    {"RequestOffWithPin", true,
     {{Op::Pin, "1234", "", SimResult::Ok}, {Op::Request, "1234", "", SimResult::Ok, false}}, SimStatus::Ready, 3,
     10, false},
    {"RequestOnWithPin", false, {{Op::Request, "1234", "", SimResult::Ok, true}}, SimStatus::Ready, 3, 10, true},
    {"RequestWithWrongPinKeepsItAndCounts", false, {{Op::Request, "9999", "", SimResult::WrongPassword, true}},
     SimStatus::Ready, 2, 10, false},
    {"RequestWhileLockedNeedsPin", true, {{Op::Request, "1234", "", SimResult::PinRequired, false}},
     SimStatus::PinRequired, 3, 10, true},
    {"ThreeWrongRequestsLockWithPuk", false,
     {{Op::Request, "9999", "", SimResult::WrongPassword, true}, {Op::Request, "9999", "", SimResult::WrongPassword, true},
      {Op::Request, "9999", "", SimResult::WrongPassword, true}, {Op::Request, "1234", "", SimResult::PukRequired, true}},
     SimStatus::PukRequired, 0, 10, false},
    {"ChangePinReplacesIt", false,
     {{Op::Change, "1234", "87654321", SimResult::Ok}, {Op::Change, "1234", "1111", SimResult::WrongPassword},
      {Op::Change, "87654321", "1111", SimResult::Ok}},
     SimStatus::Ready, 3, 10, false},
};

class SimLockTest : public testing::TestWithParam<LockCase> {};

TEST_P(SimLockTest, FollowsTheSteps)
{
    const LockCase& c = GetParam();
    SimLock sim("1234", "12345678");
    // Unlocked cases skip powerOn, so they start Ready with the PIN request off.
    if (c.startLocked) {
        sim.setPinRequestEnabled(true);
        sim.powerOn();
    }
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        SimResult got = SimResult::Ok;
        switch (s.op) {
        case Op::Pin: got = sim.enterPin(s.a); break;
        case Op::Puk: got = sim.enterPuk(s.a, s.b); break;
        case Op::Request: got = sim.setPinRequest(s.enable, s.a); break;
        case Op::Change: got = sim.changePin(s.a, s.b); break;
        }
        // The step index in the failure message points at the failing row of the script.
        EXPECT_EQ(got, s.expected) << "step " << i;
    }
    EXPECT_EQ(sim.status(), c.status);
    EXPECT_EQ(sim.pinAttemptsLeft(), c.pinLeft);
    EXPECT_EQ(sim.pukAttemptsLeft(), c.pukLeft);
    EXPECT_EQ(sim.pinRequestEnabled(), c.requestOn);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimLockTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SimLockPower, PowerCycleAsksForPinOnlyWhenRequestIsOn)
{
    // A default SimLock powers on Ready. The PIN request only takes effect at the next powerOn,
    // which then asks for the PIN.
    SimLock sim;
    sim.powerOn();
    EXPECT_EQ(sim.status(), SimStatus::Ready);
    sim.setPinRequestEnabled(true);
    sim.powerOn();
    EXPECT_EQ(sim.status(), SimStatus::PinRequired);
}

TEST(SimLockPower, ReinsertedSimKeepsItsPukLock)
{
    SimLock sim;
    // While the SIM is removed, enterPin reports NotInserted. After insert the status is still
    // PukRequired, so the PUK lock survives removal.
    sim.lockWithPuk();
    sim.remove();
    EXPECT_EQ(sim.enterPin("1234"), SimResult::NotInserted);
    sim.insert();
    EXPECT_EQ(sim.status(), SimStatus::PukRequired);
}

} // namespace
} // namespace modemsim
