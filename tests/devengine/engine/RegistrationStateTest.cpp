#include "devengine/engine/RegistrationState.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

struct RegistrationCase {
    const char* name;
    at::Registration circuit;
    at::Registration packet;
    const char* systemType;
    int domain;
    const char* domainText;
    const char* roaming;
    const char* operatorText;
};

class RegistrationStateCases : public testing::TestWithParam<RegistrationCase> {};

TEST_P(RegistrationStateCases, DeriveWhatTheStatusBarShows)
{
    const RegistrationCase& c = GetParam();
    devengine::RegistrationState state;
    state.setCircuit(c.circuit);
    state.setPacket(c.packet);
    state.setOperatorName("Net");

    MEC_NetworkPara para = state.networkPara();
    EXPECT_STREQ(para.systemType, c.systemType);
    EXPECT_EQ(para.serviceDomain, c.domain);
    MEC_RegistrationNotice notice = state.notice();
    EXPECT_STREQ(notice.serviceDomain, c.domainText);
    EXPECT_STREQ(notice.roaming, c.roaming);
    EXPECT_STREQ(notice.operatorName, c.operatorText);
    EXPECT_STREQ(state.zdonPara().roaming, c.roaming);
}

at::Registration stat(int s, std::optional<int> act = {})
{
    return at::Registration{s, std::nullopt, std::nullopt, act};
}

INSTANTIATE_TEST_SUITE_P(
    Reports, RegistrationStateCases,
    testing::Values(
        RegistrationCase{"Searching", stat(2), stat(2), "No Service", 255, "", "", "Not Found"},
        RegistrationCase{"Denied", stat(3), stat(0), "Limited Service", 255, "", "", "Not Found"},
        RegistrationCase{"CircuitOnlyGsm", stat(1, 0), stat(0), "GSM", 0, "CS_ONLY", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"PacketOnlyGprs", stat(0), stat(1, 0), "GPRS", 1, "PS_ONLY", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"BothWcdma", stat(1, 2), stat(1, 2), "WCDMA", 2, "CS_PS", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"PacketTechnologyWins", stat(1, 2), stat(1, 6), "HSPA", 2, "CS_PS",
                         "ROAM_OFF", "Net"},
        RegistrationCase{"RoamingEitherDomain", stat(1, 3), stat(5, 3), "EDGE", 2, "CS_PS",
                         "ROAM_ON", "Net"},
        RegistrationCase{"NoTechnologyGiven", stat(5), stat(0), "GSM", 0, "CS_ONLY", "ROAM_ON",
                         "Net"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
