/*
 * Checks RegistrationState, which combines the circuit, packet and EPS registration reports with
 * the operator's access technology and name into what the status bar shows. Each row sets all four
 * inputs and then compares the system type and service domain from networkPara, the domain,
 * roaming and operator texts from notice, and the roaming text from zdonPara. The rows show that a
 * technology given in a report wins over the operator's, that the packet technology wins over the
 * circuit one, and that roaming in either domain gives ROAM_ON.
 */
#include "devengine/engine/RegistrationState.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

struct RegistrationCase {
    const char* name;
    at::Registration circuit;
    at::Registration packet;
    at::Registration eps;
    std::optional<int> operatorTechnology;  // the <AcT> of +COPS?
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
    state.setEps(c.eps);
    state.setOperatorTechnology(c.operatorTechnology);
    // Every row with service expects this name back as its operator text, and every row without
    // service expects "Not Found" instead.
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

// Builds a report that carries only a status and an optional technology, with the two middle
// fields left empty, so stat(1, 2) is status 1 with technology 2.
at::Registration stat(int s, std::optional<int> act = {})
{
    return at::Registration{s, std::nullopt, std::nullopt, act};
}

// Rows that expect domain 255 also expect empty domain and roaming texts and "Not Found" as the
// operator; these are the Searching, Denied and EmergencyOnlyIsLimited rows. When no report and no
// operator gives a technology, NoTechnologyGiven still expects "GSM" from circuit status 5 alone.
INSTANTIATE_TEST_SUITE_P(
    Reports, RegistrationStateCases,
    testing::Values(
        RegistrationCase{"Searching", stat(2), stat(2), stat(0), {}, "No Service", 255, "", "", "Not Found"},
        RegistrationCase{"Denied", stat(3), stat(0), stat(0), {}, "Limited Service", 255, "", "", "Not Found"},
        RegistrationCase{"CircuitOnlyGsm", stat(1, 0), stat(0), stat(0), {}, "GSM", 0, "CS_ONLY", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"PacketOnlyGprs", stat(0), stat(1, 0), stat(0), {}, "GPRS", 1, "PS_ONLY", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"BothWcdma", stat(1, 2), stat(1, 2), stat(0), {}, "WCDMA", 2, "CS_PS", "ROAM_OFF",
                         "Net"},
        RegistrationCase{"PacketTechnologyWins", stat(1, 2), stat(1, 6), stat(0), {}, "HSPA", 2, "CS_PS",
                         "ROAM_OFF", "Net"},
        RegistrationCase{"RoamingEitherDomain", stat(1, 3), stat(5, 3), stat(0), {}, "EDGE", 2, "CS_PS",
                         "ROAM_ON", "Net"},
        RegistrationCase{"NoTechnologyGiven", stat(5), stat(0), stat(0), {}, "GSM", 0, "CS_ONLY", "ROAM_ON",
                         "Net"},
        RegistrationCase{"TechnologyFromTheOperator", stat(1), stat(1), stat(0), 2, "WCDMA", 2,
                         "CS_PS", "ROAM_OFF", "Net"},
        RegistrationCase{"ReportedTechnologyBeatsTheOperators", stat(1, 6), stat(0), stat(0), 0,
                         "HSPA", 0, "CS_ONLY", "ROAM_OFF", "Net"},
        RegistrationCase{"LteThroughEps", stat(1, 2), stat(0), stat(1, 7), {}, "LTE", 2, "CS_PS",
                         "ROAM_OFF", "Net"},
        RegistrationCase{"LteWithoutTechnology", stat(0), stat(4), stat(5), {}, "LTE", 1,
                         "PS_ONLY", "ROAM_ON", "Net"},
        RegistrationCase{"SmsOnlyHome", stat(6), stat(0), stat(0), 0, "GSM", 0, "CS_ONLY",
                         "ROAM_OFF", "Net"},
        RegistrationCase{"SmsOnlyRoaming", stat(7), stat(0), stat(0), 0, "GSM", 0, "CS_ONLY",
                         "ROAM_ON", "Net"},
        RegistrationCase{"CsfbNotPreferredHome", stat(0), stat(0), stat(9, 7), {}, "LTE", 1,
                         "PS_ONLY", "ROAM_OFF", "Net"},
        RegistrationCase{"CsfbNotPreferredRoaming", stat(10), stat(0), stat(0), 2, "WCDMA", 0,
                         "CS_ONLY", "ROAM_ON", "Net"},
        RegistrationCase{"EmergencyOnlyIsLimited", stat(8), stat(0), stat(0), {}, "Limited Service",
                         255, "", "", "Not Found"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
