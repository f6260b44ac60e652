/*
 * Table tests for the pure mappings behind the status bar. A network record's domain byte and a
 * registration notice's domain text each map to a DomainDisplay, made of a label and a flag. A
 * system type text maps to a NetworkService level.
 */
#include "app/status/ServiceDisplay.h"

#include <gtest/gtest.h>

namespace {

// The default display has an empty label; the flag is set for every display that includes packet
// service.
const DomainDisplay kNone{};
const DomainDisplay kCircuit{QStringLiteral("C"), false};
const DomainDisplay kPacket{QStringLiteral("P"), true};
const DomainDisplay kBoth{QStringLiteral("P C"), true};

// Only the three named domain constants give a label; 255 and 3 both give the empty display.
TEST(StatusServiceDisplayTest, DomainByteOfTheNetworkRecord)
{
    const struct {
        const char* name;
        std::uint8_t domain;
        DomainDisplay shown;
    } cases[] = {
        {"circuit only", NetworkParams::CircuitOnly, kCircuit},
        {"packet only", NetworkParams::PacketOnly, kPacket},
        {"circuit and packet", NetworkParams::CircuitAndPacket, kBoth},
        {"registered in no domain", 255, kNone},
        {"unknown byte", 3, kNone},
    };
    for (const auto& row : cases) {
        NetworkParams network;
        network.serviceDomain = row.domain;
        EXPECT_EQ(DomainDisplayOf(network), row.shown) << row.name;
    }
}

// Matching is exact and case-sensitive: a longer text that begins like a known one, and lower
// case, both give nothing.
TEST(StatusServiceDisplayTest, DomainTextOfTheRegistrationNotice)
{
    const struct {
        const char* name;
        const char* domain;
        DomainDisplay shown;
    } cases[] = {
        {"circuit only", "CS_ONLY", kCircuit},
        {"packet only", "PS_ONLY", kPacket},
        {"circuit and packet", "CS_PS", kBoth},
        {"empty", "", kNone},
        {"unknown text", "PS_CS_LTE", kNone},
        {"lower case is not a domain", "ps_only", kNone},
    };
    for (const auto& row : cases) {
        RegistrationNotice notice;
        notice.serviceDomain = QString::fromLatin1(row.domain);
        EXPECT_EQ(DomainDisplayOf(notice), row.shown) << row.name;
    }
}

// Only the two exact texts lower the service; any other text, even an empty one, counts as full
// service.
TEST(StatusServiceDisplayTest, NetworkServiceOfTheSystemType)
{
    const struct {
        const char* systemType;
        NetworkService service;
    } cases[] = {
        {"No Service", NetworkService::None},
        {"Limited Service", NetworkService::Limited},
        {"WCDMA", NetworkService::Full},
        {"", NetworkService::Full},
    };
    for (const auto& row : cases)
        EXPECT_EQ(NetworkServiceOf(QString::fromLatin1(row.systemType)), row.service) << row.systemType;
}

} // namespace
