#pragma once

#include "engine/card/CardRecords.h"

#include <QString>

// What the status bar shows for the card's service: the network-type state and the
// service-domain label, read from the engine's records without any widget.

enum class NetworkService { None, Limited, Full };

// "No Service" and "Limited Service" by name; any other system type is a usable network.
NetworkService NetworkServiceOf(const QString& systemType);

// The service-domain label ("C", "P" or "P C"; empty when the card reports no known domain)
// and whether the Internet can be reached through packet service.
struct DomainDisplay {
    QString text;
    bool packetService = false;

    bool operator==(const DomainDisplay&) const = default;
};

DomainDisplay DomainDisplayOf(const NetworkParams& network);
DomainDisplay DomainDisplayOf(const RegistrationNotice& notice);
