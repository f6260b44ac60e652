// The engine's network and registration records as windows read them.
#include "devengine/devctl.h"
#include "engine/card/CardRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills every byte of each record with one letter, so no field has a terminator. The expected
// lengths of 68, 276 and 36 characters show where each read must stop instead of running into the
// next field.
TEST(CardRecordsTest, UnterminatedFieldsAreReadWithinTheirBounds)
{
    MEC_ZdonPara registration;
    std::memset(&registration, 'A', sizeof registration);
    const RegistrationParams params = RegistrationParamsOf(registration);
    EXPECT_EQ(params.operatorName, QString(68, QLatin1Char('A')));
    EXPECT_EQ(params.registration, QString(276, QLatin1Char('A')));
    EXPECT_EQ(params.roaming, QString(36, QLatin1Char('A')));

    MEC_NetworkPara network;
    std::memset(&network, 'B', sizeof network);
    EXPECT_EQ(NetworkParamsOf(network).systemType, QString(68, QLatin1Char('B')));
}

TEST(CardRecordsTest, PacketServiceIsPacketOnlyOrBoth)
{
    // Domains 1 and 2 count as packet service, while 0, 3 and the top byte 255 do not. In every
    // case the raw domain is kept unchanged.
    const std::pair<std::uint8_t, bool> rows[] = {{0, false}, {1, true}, {2, true}, {3, false}, {255, false}};
    for (const auto& [domain, packet] : rows) {
        MEC_NetworkPara para{};
        para.serviceDomain = domain;
        const NetworkParams network = NetworkParamsOf(para);
        EXPECT_EQ(network.serviceDomain, domain);
        EXPECT_EQ(network.HasPacketService(), packet) << int(domain);
    }
}

} // namespace
