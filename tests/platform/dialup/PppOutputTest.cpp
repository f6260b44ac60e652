/*
 * Checks that ParsePppLine sorts single lines of pppd output into kinds and takes out the
 * interface name or local address. Also checks that RasErrorOfPppdExit maps pppd exit statuses to
 * RasError codes.
 */
#include "platform/dialup/PppOutput.h"
#include "platform/dialup/RasErrors.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace platform::dialup;
using Kind = PppLine::Kind;

namespace {

struct LineCase {
    const char* name;
    const char* line;
    Kind kind;
    const char* value;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

// Only the local address is taken; a remote address line is Other. A trailing CR LF is not part of
// the value. A Connect line without the arrow is Other, and so is an empty line.
const LineCase kLines[] = {
    {"ScriptDone", "Serial connection established.", Kind::ScriptDone, ""},
    {"UsingInterface", "Using interface ppp0", Kind::Interface, "ppp0"},
    {"ConnectArrow", "Connect: ppp1 <--> /dev/ttyUSB0", Kind::Interface, "ppp1"},
    {"LocalAddress", "local  IP address 10.64.64.1", Kind::LocalAddress, "10.64.64.1"},
    {"LocalAddressCrLf", "local  IP address 100.71.3.9\r\n", Kind::LocalAddress, "100.71.3.9"},
    {"RemoteAddressIsNotOurs", "remote IP address 10.64.64.64", Kind::Other, ""},
    {"Terminated", "Connection terminated.", Kind::Terminated, ""},
    {"ModemHangup", "Modem hangup", Kind::Terminated, ""},
    {"ConnectWithoutArrow", "Connect script failed", Kind::Other, ""},
    {"Empty", "", Kind::Other, ""},
};

class PppOutputTest : public testing::TestWithParam<LineCase> {};

TEST_P(PppOutputTest, Reads)
{
    const PppLine line = ParsePppLine(GetParam().line);
    EXPECT_EQ(line.kind, GetParam().kind);
    EXPECT_EQ(line.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, PppOutputTest, testing::ValuesIn(kLines),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RasErrors, PppdExitStatusesMapToTheDialUpCodes)
{
    // Statuses 11 and 19 both map to RasAuthenticationFailed, and an unlisted status such as 99
    // maps to RasUnknown.
    const std::pair<int, RasError> table[] = {
        {0, RasOk}, {2, RasOptionsRefused}, {3, RasAccessDenied}, {4, RasNoPppSupport},
        {5, RasUserEnded}, {6, RasPortInUse}, {7, RasPortNotOpened}, {8, RasNotConnected},
        {10, RasNegotiationFailed}, {11, RasAuthenticationFailed}, {16, RasConnectionClosed},
        {19, RasAuthenticationFailed}, {99, RasUnknown},
    };
    for (auto [status, code] : table)
        EXPECT_EQ(RasErrorOfPppdExit(status), code) << status;
}

} // namespace
