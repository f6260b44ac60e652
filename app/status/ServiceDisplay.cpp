/*
 * Maps the card's system-type text and service domain to a service level and a short domain label,
 * from either a network record or a registration notice.
 */
#include "app/status/ServiceDisplay.h"

namespace {

DomainDisplay Circuit() { return {QStringLiteral("C"), false}; }
DomainDisplay Packet() { return {QStringLiteral("P"), true}; }
// The second field is true for every domain that includes packet service.
DomainDisplay CircuitAndPacket() { return {QStringLiteral("P C"), true}; }

} // namespace

NetworkService NetworkServiceOf(const QString& systemType)
{
    if (systemType == QLatin1String("No Service"))
        return NetworkService::None;
    if (systemType == QLatin1String("Limited Service"))
        return NetworkService::Limited;
    // Any other text, the empty string included, counts as full service.
    return NetworkService::Full;
}

DomainDisplay DomainDisplayOf(const NetworkParams& network)
{
    switch (network.serviceDomain) {
    case NetworkParams::CircuitOnly:
        return Circuit();
    case NetworkParams::PacketOnly:
        return Packet();
    case NetworkParams::CircuitAndPacket:
        return CircuitAndPacket();
    default:
        // The card is registered in no domain: an old label would tell a service it lost.
        return {};
    }
}

DomainDisplay DomainDisplayOf(const RegistrationNotice& notice)
{
    const QString& domain = notice.serviceDomain;
    if (domain == QLatin1String("CS_ONLY"))
        return Circuit();
    if (domain == QLatin1String("PS_ONLY"))
        return Packet();
    if (domain == QLatin1String("CS_PS"))
        return CircuitAndPacket();
    // An unknown domain string gives the empty display, the same as no domain.
    return {};
}
