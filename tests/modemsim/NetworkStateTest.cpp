/*
 * Checks the NetworkState registration model against tables of cases. Each test builds its own
 * state from the scenario's default operator list and home numeric, so no state carries over
 * between tests. A case applies its setters, then compares the CS and PS statuses, the current
 * operator and the selection mode. The registration rows vary condition, service domain, radio and
 * SIM readiness, and the manual rows vary the operator numeric and access technology. Separate
 * tests cover automatic preference, the search listing and the return from manual to automatic
 * selection.
 */
#include "modemsim/card/Scenario.h"
#include "modemsim/model/NetworkState.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// Every test starts here: the scenario's operators with the scenario's home numeric. A case then
// only has to change the inputs it is about.
NetworkState freshNetwork()
{
    NetworkState net;
    net.setOperators(Scenario::defaultOperators());
    net.setHomeNumeric(Scenario::kHomeNumeric);
    return net;
}

// One row of the registration table: the inputs applied to the state, then the two statuses and
// the operator expected back.
struct RegistrationCase {
    const char* name;
    NetworkCondition condition;
    ServiceDomain domain;
    bool radioOn;
    bool simReady;
    RegStatus cs;
    RegStatus ps;
    const char* current; // numeric of the current operator, "" for none
};

// Limited gives Denied in both domains rather than a status of its own. RadioOff and SimLocked
// keep the Home condition but still expect NotRegistered and no current operator, so radio and SIM
// override the condition.
const RegistrationCase kRegistration[] = {
    {"Home", NetworkCondition::Home, ServiceDomain::CsPs, true, true, RegStatus::Home, RegStatus::Home, "46000"},
    {"HomeCsOnly", NetworkCondition::Home, ServiceDomain::CsOnly, true, true, RegStatus::Home,
     RegStatus::NotRegistered, "46000"},
    {"HomePsOnly", NetworkCondition::Home, ServiceDomain::PsOnly, true, true, RegStatus::NotRegistered,
     RegStatus::Home, "46000"},
    {"Roaming", NetworkCondition::Roaming, ServiceDomain::CsPs, true, true, RegStatus::Roaming,
     RegStatus::Roaming, "46000"},
    {"Searching", NetworkCondition::Searching, ServiceDomain::CsPs, true, true, RegStatus::Searching,
     RegStatus::Searching, ""},
    {"Denied", NetworkCondition::Denied, ServiceDomain::CsPs, true, true, RegStatus::Denied, RegStatus::Denied, ""},
    {"Limited", NetworkCondition::Limited, ServiceDomain::CsPs, true, true, RegStatus::Denied, RegStatus::Denied, ""},
    {"NoNetwork", NetworkCondition::NoNetwork, ServiceDomain::CsPs, true, true, RegStatus::NotRegistered,
     RegStatus::NotRegistered, ""},
    {"RadioOff", NetworkCondition::Home, ServiceDomain::CsPs, false, true, RegStatus::NotRegistered,
     RegStatus::NotRegistered, ""},
    {"SimLocked", NetworkCondition::Home, ServiceDomain::CsPs, true, false, RegStatus::NotRegistered,
     RegStatus::NotRegistered, ""},
};

class RegistrationTest : public testing::TestWithParam<RegistrationCase> {};

TEST_P(RegistrationTest, StatusFollowsConditionRadioAndSim)
{
    const RegistrationCase& c = GetParam();
    NetworkState net = freshNetwork();
    // For the roaming row the home numeric is moved away from 46000 while 46000 stays the expected
    // current operator. That operator therefore no longer counts as home.
    if (c.condition == NetworkCondition::Roaming)
        net.setHomeNumeric("23415");
    net.setCondition(c.condition);
    net.setDomain(c.domain);
    net.setRadioOn(c.radioOn);
    net.setSimReady(c.simReady);
    EXPECT_EQ(net.csStatus(), c.cs);
    EXPECT_EQ(net.psStatus(), c.ps);
    const Operator* op = net.currentOperator();
    // A null current operator compares as the empty string, which matches the "" rows.
    EXPECT_EQ(op ? op->numeric : std::string(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistrationTest, testing::ValuesIn(kRegistration),
                         [](const auto& test) { return std::string(test.param.name); });

struct ManualCase {
    const char* name;
    NetworkCondition condition;
    const char* numeric;
    std::optional<AccessTech> tech;
    RegisterResult result;
    RegStatus status;
};

// 46007 is refused as Forbidden on Gsm but as NotFound on Utran, so the lookup matches numeric and
// technology together. Every refused row keeps the Home status from automatic registration, except
// the NoNetwork row, where nothing is registered.
const ManualCase kManual[] = {
    {"OtherOperatorRoams", NetworkCondition::Home, "46001", AccessTech::Gsm, RegisterResult::Ok, RegStatus::Roaming},
    {"HomeOperatorIsHome", NetworkCondition::Home, "46000", AccessTech::Utran, RegisterResult::Ok, RegStatus::Home},
    {"ForbiddenRefused", NetworkCondition::Home, "46007", AccessTech::Gsm, RegisterResult::Forbidden, RegStatus::Home},
    {"UnknownRefused", NetworkCondition::Home, "99999", std::nullopt, RegisterResult::NotFound, RegStatus::Home},
    {"TechNotOfferedRefused", NetworkCondition::Home, "46007", AccessTech::Utran, RegisterResult::NotFound,
     RegStatus::Home},
    {"NoNetworkNoService", NetworkCondition::NoNetwork, "46000", AccessTech::Gsm, RegisterResult::NoService,
     RegStatus::NotRegistered},
};

class ManualSelectionTest : public testing::TestWithParam<ManualCase> {};

TEST_P(ManualSelectionTest, RegistersOnlyWhereAllowed)
{
    const ManualCase& c = GetParam();
    NetworkState net = freshNetwork();
    net.setCondition(c.condition);
    EXPECT_EQ(net.selectManual(c.numeric, c.tech), c.result);
    EXPECT_EQ(net.csStatus(), c.status);
    // Only an Ok selection switches to Manual mode; every refusal leaves the mode Automatic.
    const bool manual = c.result == RegisterResult::Ok;
    EXPECT_EQ(net.selectionMode(), manual ? SelectionMode::Manual : SelectionMode::Automatic);
    if (manual) {
        EXPECT_EQ(net.currentOperator()->numeric, c.numeric);
        // Only Ok rows reach this line, and each Ok row in kManual carries a technology, so
        // *c.tech has a value.
        EXPECT_EQ(net.currentOperator()->tech, *c.tech);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualSelectionTest, testing::ValuesIn(kManual),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NetworkSelection, AutomaticPreferenceChoosesTheTechnology)
{
    // Each preference constant is paired with the technology the home operator should end up on.
    // Plain automatic picks Utran, the same as kPrefer3G.
    const std::pair<int, AccessTech> rows[] = {
        {NetworkState::kAutomatic, AccessTech::Utran},
        {NetworkState::kPrefer3G, AccessTech::Utran},
        {NetworkState::kPrefer2G, AccessTech::Gsm},
    };
    for (const auto& [preference, tech] : rows) {
        NetworkState net = freshNetwork();
        net.setAutoPreference(preference);
        EXPECT_EQ(net.currentOperator()->tech, tech) << preference;
    }
}

TEST(NetworkSelection, SearchListsCurrentAvailableAndForbidden)
{
    NetworkState net = freshNetwork();
    ASSERT_EQ(net.selectManual("46001", AccessTech::Gsm), RegisterResult::Ok);
    std::vector<std::string> seen;
    // Each entry is printed as numeric/tech-as-int=state-as-int. The expected vector therefore
    // fixes the listing order and every operator's state. After the manual pick of 46001 on Gsm,
    // that row alone reads =2, and the forbidden 46007 reads =3.
    for (const auto& [op, state] : net.searchResults())
        seen.push_back(op.numeric + "/" + std::to_string(int(op.tech)) + "=" + std::to_string(int(state)));
    EXPECT_EQ(seen, (std::vector<std::string>{"46000/2=1", "46000/0=1", "46001/2=1", "46001/0=2", "46007/0=3"}));

    // With no network the search lists nothing at all, not even the current operator.
    net.setCondition(NetworkCondition::NoNetwork);
    EXPECT_TRUE(net.searchResults().empty());
}

TEST(NetworkSelection, AutomaticAfterManualReturnsHome)
{
    NetworkState net = freshNetwork();
    ASSERT_EQ(net.selectManual("46001", AccessTech::Gsm), RegisterResult::Ok);
    // Going back to automatic drops the manually chosen roaming operator and registers on the home
    // numeric again.
    net.selectAutomatic();
    EXPECT_EQ(net.csStatus(), RegStatus::Home);
    EXPECT_EQ(net.currentOperator()->numeric, "46000");
}

} // namespace
} // namespace modemsim
