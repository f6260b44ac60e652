/*
 * Runs the engine's MEC_ calls against the in-process simulated card through EngineFixture. It
 * checks return statuses, out-parameters, posted messages and recorded callbacks. Table-driven
 * suites cover PIN handling, the status records per scenario, card changes reaching callbacks, and
 * the first registration notice. Single tests cover signal and supply, operator search with manual
 * selection, radio mode, and unplug with replug. Tests that wait on reports call MEC_NetcardStart
 * after start(), and timed card events are released by advancing the fixture's manual clock.
 */
#include "EngineFixture.h"

#include <cstring>

namespace modemsim {
namespace {

using namespace std::chrono_literals;

class EngineCardTest : public EngineFixture {};

TEST_F(EngineCardTest, StartsOnlineWithTheSimReady)
{
    start("ready");
    uint8_t mode = 0;
    EXPECT_EQ(MEC_GetOperationMode(&mode), 0);
    EXPECT_EQ(mode, 5);
    // The out-values are preset to something other than the expected value, so a call that returns
    // without writing them fails the check.
    uint8_t pin = 9;
    EXPECT_EQ(MEC_GetPinState(&pin), 0);
    EXPECT_EQ(pin, 0);
}

// One engine call and the status it must return.
struct Call {
    // run returns the engine's status, or 0 or -1 for the read checks. status is the value run
    // must return.
    std::function<int()> run;
    int status;
};

struct PinCase {
    const char* name;
    const char* scenario;
    std::vector<Call> calls;
    int pinStateStatus;
    uint8_t pinState;
};

// A plain PIN passes nullptr as the second argument. setPuk reuses MEC_SetPin with the PUK first
// and the new PIN second.
Call setPin(const char* pin, int status) { return {[=] { return MEC_SetPin(pin, nullptr); }, status}; }
Call setPuk(const char* puk, const char* pin, int status) { return {[=] { return MEC_SetPin(puk, pin); }, status}; }
Call pinRequest(uint8_t on, const char* pin, int status)
{
    return {[=] { return MEC_SetPinEnable(on, pin); }, status};
}
Call changePin(const char* oldPin, const char* newPin, int status)
{
    return {[=] { return MEC_ChangePinPasswd(oldPin, newPin); }, status};
}
Call pinRequestIs(uint8_t expected)
{
    // Folds a read into one status: a failing call returns its own status, a wrong value gives -1
    // and a match gives 0. The row therefore always expects 0, and the preset 9 can never pass as
    // 0 or 1.
    return {[=] {
                uint8_t on = 9;
                const int status = MEC_IfPinEnable(&on);
                return status != 0 ? status : (on == expected ? 0 : -1);
            },
            0};
}
Call retriesAre(uint8_t code, int32_t expected)
{
    // Same folding as pinRequestIs; the preset -2 cannot match any expected count.
    return {[=] {
                int32_t left = -2;
                const int status = MEC_GetPinRetries(code, &left);
                return status != 0 ? status : (left == expected ? 0 : -1);
            },
            0};
}

// In WrongPin one wrong PIN moves code 1's retries to 2 and leaves code 2 at 10. Three wrong PINs
// return 7305, 7305, then 7306, whether entered directly or as the old PIN of a change. In
// PinRequestOnAndOff, a wrong PIN when switching the request off leaves it at 1.
const PinCase kPinCases[] = {
    {"RightPin", "pin-locked", {setPin("1234", 0)}, 0, 0},
    {"WrongPin", "pin-locked", {setPin("1111", 7305), retriesAre(1, 2), retriesAre(2, 10)}, 0, 1},
    {"ThirdWrongPinAsksForPuk", "pin-locked", {setPin("1111", 7305), setPin("1111", 7305), setPin("1111", 7306)}, 0, 2},
    {"PukWithNewPin", "puk-locked", {setPuk("12345678", "4321", 0), pinRequestIs(1), changePin("4321", "1234", 0)}, 0,
     0},
    {"WrongPuk", "puk-locked", {setPuk("87654321", "4321", 7305), retriesAre(2, 9)}, 0, 2},
    {"NoSim", "no-sim", {}, 7307, 0},
    {"PinRequestOnAndOff", "ready", {pinRequest(1, "1234", 0), pinRequestIs(1), pinRequest(0, "9999", 7305),
     pinRequestIs(1), pinRequest(0, "1234", 0), pinRequestIs(0)}, 0, 0},
    {"WrongPinsWhileChangingLockTheSim", "ready",
     {changePin("9999", "4321", 7305), changePin("9999", "4321", 7305), changePin("9999", "4321", 7306)}, 0, 2},
};

class EnginePinTest : public EngineFixture, public testing::WithParamInterface<PinCase> {};

TEST_P(EnginePinTest, AnswersLikeTheSim)
{
    const PinCase& c = GetParam();
    start(c.scenario);
    for (std::size_t i = 0; i < c.calls.size(); ++i)
        EXPECT_EQ(c.calls[i].run(), c.calls[i].status) << "call " << i;
    uint8_t state = 9;
    EXPECT_EQ(MEC_GetPinState(&state), c.pinStateStatus);
    // When the pin-state query itself fails, as for NoSim, the out-value is not checked.
    if (c.pinStateStatus == 0) {
        EXPECT_EQ(state, c.pinState);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePinTest, testing::ValuesIn(kPinCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineCardTest, SimReadyIsPostedOnceItsFilesAreLoaded)
{
    start("ready");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    uint8_t ready = 9;
    // The SIM-state query answers 7309 until the card's files load after 1500 ms of manual time
    // and the engine posts its message.
    EXPECT_EQ(MEC_TestSimState(&ready), 7309);
    m_clock.advance(1500ms);
    EXPECT_TRUE(engineEvents().waitForMessage(WM_ENGINE_SIM_STATUS, 2));
    EXPECT_EQ(MEC_TestSimState(&ready), 0);
    EXPECT_EQ(ready, 1);
}

TEST_F(EngineCardTest, SignalAndSupplyFollowTheCard)
{
    start("weak-signal");
    int32_t quality = -1;
    ASSERT_EQ(MEC_GetCsq(&quality), 0);
    EXPECT_EQ(quality, 4);
    // The next MEC_GetCsq already sees the card's new value, with no clock advance in between.
    card().setSignal(25);
    ASSERT_EQ(MEC_GetCsq(&quality), 0);
    EXPECT_EQ(quality, 25);

    MEC_SupplyLevel supply{};
    ASSERT_EQ(MEC_GetCspower(&supply), 0);
    EXPECT_EQ(supply.level, 200);
    card().setSupply(178);
    ASSERT_EQ(MEC_GetCspower(&supply), 0);
    EXPECT_EQ(supply.level, 178);
}

struct StatusCase {
    const char* name;
    const char* scenario;
    const char* systemType;
    uint8_t domain;
    const char* operatorName;
    const char* registration;
    const char* roaming;
};

// Without a registration, serviceDomain reads 255 and the registration and roaming strings are
// empty, whether the cause is no network, limited service or no SIM.
const StatusCase kStatus[] = {
    {"Home", "ready", "WCDMA", 2, "China Mobile", "HOME", "ROAM_OFF"},
    {"Roaming", "roaming", "WCDMA", 2, "China Mobile", "ROAMING", "ROAM_ON"},
    {"NoNetwork", "no-network", "No Service", 255, "Not Found", "", ""},
    {"Limited", "limited-service", "Limited Service", 255, "Not Found", "", ""},
    {"NoSim", "no-sim", "No Service", 255, "Not Found", "", ""},
};

class EngineStatusTest : public EngineFixture, public testing::WithParamInterface<StatusCase> {};

TEST_P(EngineStatusTest, RecordsDescribeTheRegistration)
{
    const StatusCase& c = GetParam();
    start(c.scenario);
    ASSERT_EQ(MEC_NetcardStart(), 0);
    MEC_NetworkPara network{};
    ASSERT_EQ(MEC_GetNetworkPara(&network), 0);
    EXPECT_STREQ(network.systemType, c.systemType);
    EXPECT_EQ(network.serviceDomain, c.domain);
    MEC_ZdonPara zdon{};
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, c.operatorName);
    EXPECT_STREQ(zdon.registration, c.registration);
    EXPECT_STREQ(zdon.roaming, c.roaming);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineStatusTest, testing::ValuesIn(kStatus),
                         [](const auto& test) { return std::string(test.param.name); });

// A change on the card and the callbacks the engine must give for it; nullptr where that
// callback has nothing new to say.
struct ReportCase {
    const char* name;
    std::function<void(SimulatedCard&)> change;
    const char* systemType;
    const char* operatorName;
    const char* domain;
    const char* roaming;
};

// To2G only changes the automatic preference through update, so it waits just for a new system
// type.
const ReportCase kReports[] = {
    {"Roaming", [](SimulatedCard& c) { c.setCondition(NetworkCondition::Roaming); }, nullptr, "China Unicom", "CS_PS",
     "ROAM_ON"},
    {"LostNetwork", [](SimulatedCard& c) { c.setCondition(NetworkCondition::NoNetwork); }, "No Service", "Not Found",
     "", ""},
    {"Limited", [](SimulatedCard& c) { c.setCondition(NetworkCondition::Limited); }, "Limited Service", "Not Found",
     "", ""},
    {"CircuitOnly", [](SimulatedCard& c) { c.setDomain(ServiceDomain::CsOnly); }, nullptr, "China Mobile", "CS_ONLY",
     "ROAM_OFF"},
    {"PacketOnly", [](SimulatedCard& c) { c.setDomain(ServiceDomain::PsOnly); }, nullptr, "China Mobile", "PS_ONLY",
     "ROAM_OFF"},
    {"To2G", [](SimulatedCard& c) { c.update([](CardModel& m) { m.network().setAutoPreference(1); }); }, "GPRS",
     nullptr, nullptr, nullptr},
};

class EngineReportTest : public EngineFixture, public testing::WithParamInterface<ReportCase> {};

TEST_P(EngineReportTest, CardChangesReachTheCallbacks)
{
    const ReportCase& c = GetParam();
    start("ready");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    // The status poll reads the registration once before reports change it.
    MEC_ZdonPara before{};
    ASSERT_EQ(MEC_GetZdonPara(&before), 0);
    // Clearing after the poll leaves only the events caused by the change below.
    engineEvents().clear();
    c.change(card());
    EngineEvents& e = engineEvents();
    // Only the latest notice is compared, so notices on the way to the final state do not matter.
    const auto noticeArrived = [&] {
        if (!c.operatorName)
            return true;
        if (e.notices.empty())
            return false;
        const MEC_RegistrationNotice& n = e.notices.back();
        return std::strcmp(n.operatorName, c.operatorName) == 0 && std::strcmp(n.serviceDomain, c.domain) == 0
            && std::strcmp(n.roaming, c.roaming) == 0;
    };
    const auto systemTypeArrived = [&] {
        return !c.systemType || (!e.systemTypes.empty() && e.systemTypes.back() == c.systemType);
    };
    EXPECT_TRUE(e.waitUntil([&] { return noticeArrived() && systemTypeArrived(); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineReportTest, testing::ValuesIn(kReports),
                         [](const auto& test) { return std::string(test.param.name); });

// The card's domains when the reports are switched on, then a change that only one domain
// reports: the first notice must still describe both.
struct FirstReportCase {
    const char* name;
    ServiceDomain atStart;
    ServiceDomain later;
    const char* domain;
};

const FirstReportCase kFirstReports[] = {
    {"CircuitJoinsAttachedPacket", ServiceDomain::PsOnly, ServiceDomain::CsPs, "CS_PS"},
    {"PacketJoinsAttachedCircuit", ServiceDomain::CsOnly, ServiceDomain::CsPs, "CS_PS"},
    {"CircuitLeavesBoth", ServiceDomain::CsPs, ServiceDomain::PsOnly, "PS_ONLY"},
};

class EngineFirstReportTest : public EngineFixture, public testing::WithParamInterface<FirstReportCase> {};

TEST_P(EngineFirstReportTest, FirstNoticeKnowsTheOtherDomain)
{
    const FirstReportCase& c = GetParam();
    start("ready");
    card().setDomain(c.atStart);
    // A command round trip lets the card take the change in while its reports are still off.
    ASSERT_EQ(MEC_Echo(), 0);
    ASSERT_EQ(MEC_NetcardStart(), 0);
    card().setDomain(c.later);
    EngineEvents& e = engineEvents();
    // The lock is taken after waitUntil returns, so notices are read without racing the recorder.
    ASSERT_TRUE(e.waitUntil([&] { return !e.notices.empty(); }));
    std::lock_guard lock(e.mutex);
    EXPECT_STREQ(e.notices.front().serviceDomain, c.domain);
    EXPECT_STREQ(e.notices.front().operatorName, "China Mobile");
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineFirstReportTest, testing::ValuesIn(kFirstReports),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineCardTest, OperatorSearchAndManualRegistration)
{
    start("ready");
    // A zero search duration lets the list come back without advancing the clock.
    card().update([](CardModel& m) { m.network().setSearchDuration(0ms); });
    ASSERT_EQ(MEC_SetNetworkSelectMode(4), 0);
    // The buffer holds MEC_OPERATOR_LIST_MAX entries, and entries points into it. Only the first
    // count entries are read back.
    std::vector<MEC_OperatorEntry> buffer(MEC_OPERATOR_LIST_MAX);
    MEC_OperatorEntry* entries = buffer.data();
    int count = 0;
    ASSERT_EQ(MEC_GetOperaterList(&entries, &count), 0);
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
        seen.push_back(std::to_string(entries[i].state) + " " + entries[i].shortName + " " + entries[i].numericId + " "
                       + entries[i].accessTechnology);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 CMCC 46000 3G", "1 CMCC 46000 2G", "1 UNICOM 46001 3G",
                                              "1 UNICOM 46001 2G", "3 BARRED 46007 2G"}));

    // The barred 46007 is refused and 46001 is accepted. Afterwards the select mode reads 0, the
    // operator is the roaming one and the system type is GPRS.
    MEC_SelectOperatorRecord forbidden{1, 2, "46007", 0};
    EXPECT_NE(MEC_SetOperator(&forbidden), 0);
    MEC_SelectOperatorRecord unicom{1, 2, "46001", 0};
    ASSERT_EQ(MEC_SetOperator(&unicom), 0);
    uint8_t mode = 9;
    ASSERT_EQ(MEC_GetNetworkSelectMode(&mode), 0);
    EXPECT_EQ(mode, 0);
    MEC_ZdonPara zdon{};
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, "China Unicom");
    EXPECT_STREQ(zdon.roaming, "ROAM_ON");
    MEC_NetworkPara network{};
    ASSERT_EQ(MEC_GetNetworkPara(&network), 0);
    EXPECT_STREQ(network.systemType, "GPRS");

    // Each of the three values reads back as itself. Afterwards the registration is on the home
    // operator again.
    for (uint8_t automatic : {uint8_t(2), uint8_t(1), uint8_t(5)}) {
        ASSERT_EQ(MEC_SetNetworkSelectMode(automatic), 0);
        ASSERT_EQ(MEC_GetNetworkSelectMode(&mode), 0);
        EXPECT_EQ(mode, automatic);
    }
    ASSERT_EQ(MEC_GetZdonPara(&zdon), 0);
    EXPECT_STREQ(zdon.operatorName, "China Mobile");
}

TEST_F(EngineCardTest, RadioOffAndOn)
{
    start("ready");
    uint8_t mode = 0;
    // Mode 6 reads back and the system type turns to "No Service"; mode 5, the starting value,
    // reads back after it.
    ASSERT_EQ(MEC_SetOperationMode(6), 0);
    ASSERT_EQ(MEC_GetOperationMode(&mode), 0);
    EXPECT_EQ(mode, 6);
    MEC_NetworkPara network{};
    ASSERT_EQ(MEC_GetNetworkPara(&network), 0);
    EXPECT_STREQ(network.systemType, "No Service");
    ASSERT_EQ(MEC_SetOperationMode(5), 0);
    ASSERT_EQ(MEC_GetOperationMode(&mode), 0);
    EXPECT_EQ(mode, 5);
}

TEST_F(EngineCardTest, RadioSwitchedOffByTheCardIsPosted)
{
    start("ready");
    ASSERT_EQ(MEC_NetcardStart(), 0);
    card().setRadio(false);
    EXPECT_TRUE(engineEvents().waitForMessage(WM_ENGINE_OFFLINE, 0));
}

TEST_F(EngineCardTest, UnplugReportsCardGoneAndReplugPresent)
{
    start("ready");
    EngineEvents& e = engineEvents();
    engineEvents().clear();
    card().unplug();
    // The wait ends on card state 2 after the unplug. While the card is gone, GetCsq fails.
    ASSERT_TRUE(e.waitUntil([&] { return !e.cardStates.empty() && e.cardStates.back() == 2; }));
    int32_t quality = 0;
    EXPECT_NE(MEC_GetCsq(&quality), 0);

    // Re-enabling the watch (as after a resume) looks for the card at once, so the test does
    // not race the watch's polling period.
    ASSERT_EQ(MEC_disableCheckCard(), 0);
    card().plug();
    ASSERT_EQ(MEC_enableCheckCard(), 0);
    // cardStates already holds the unplug entry, so back() has an element to read.
    ASSERT_TRUE(e.waitUntil([&] { return e.cardStates.back() == 1; }));
    EXPECT_EQ(MEC_Echo(), 0);
    EXPECT_EQ(MEC_GetCsq(&quality), 0);
    // 20 is the ready scenario's signal, as in the +CSQ: 20,99 reply in the card tests.
    EXPECT_EQ(quality, 20);
}

} // namespace
} // namespace modemsim
