#pragma once

#include "devengine/at/NetworkParsers.h"
#include "devengine/devctl.h"

#include <string>

namespace devengine {

// Owns what the modem last said about its circuit, packet (GPRS/UMTS) and EPS (LTE)
// registration and the operator, and derives the records and texts the program shows from it.
class RegistrationState {
public:
    void setCircuit(const at::Registration& reg) { m_circuit = reg; }
    void setPacket(const at::Registration& reg) { m_packet = reg; }
    void setEps(const at::Registration& reg) { m_eps = reg; }
    void setOperatorName(std::string name) { m_operator = std::move(name); }
    // The access technology of AT+COPS?, for registrations whose reports do not carry one.
    void setOperatorTechnology(std::optional<int> act) { m_operatorTechnology = act; }
    void clear() { *this = RegistrationState(); }

    bool registered() const { return m_circuit.registered() || packetRegistered(); }
    // The same registration in every domain, whatever the operator says.
    bool sameRegistration(const RegistrationState& other) const
    {
        return m_circuit == other.m_circuit && m_packet == other.m_packet && m_eps == other.m_eps;
    }
    // Packet service counts through +CGREG or, on modems that report LTE there, +CEREG.
    bool packetRegistered() const { return m_packet.registered() || m_eps.registered(); }
    // True when a registered domain's report names no access technology.
    bool needsOperatorTechnology() const;

    // "No Service", "Limited Service" or the name of the access technology.
    std::string systemType() const;
    // 0 circuit only, 1 packet only, 2 both, 255 neither.
    int serviceDomain() const;
    // "CS_ONLY", "PS_ONLY", "CS_PS" or empty.
    std::string serviceDomainText() const;
    // "ROAM_ON", "ROAM_OFF" or empty when not registered.
    std::string roamingText() const;
    // "HOME", "ROAMING" or empty when not registered.
    std::string registrationText() const;
    // The operator's name, or "Not Found".
    std::string operatorText() const;

    MEC_NetworkPara networkPara() const;
    MEC_ZdonPara zdonPara() const;
    MEC_RegistrationNotice notice() const;

private:
    bool roaming() const;

    at::Registration m_circuit;
    at::Registration m_packet;
    at::Registration m_eps;
    std::string m_operator;
    std::optional<int> m_operatorTechnology;
};

} // namespace devengine
