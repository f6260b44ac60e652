/*
 * Derives the records and texts shown for network registration from the three stored domain
 * registrations and the operator read from AT+COPS?. To name the access technology, EPS
 * registration outranks packet, which outranks circuit. Roaming in any domain counts as roaming.
 * The record builders combine the derived texts, each copied by copyBounded into its fixed-size
 * field.
 */
#include "devengine/engine/RegistrationState.h"

#include "devengine/engine/TextBounds.h"

namespace devengine {
namespace {

std::string technologyName(std::optional<int> act, bool packet)
{
    // Access technology numbers as the registration and operator answers give them. An absent
    // value is treated as 0, so a packet domain without one reads GPRS and a circuit domain reads
    // GSM; unknown numbers fall back the same way.
    switch (act.value_or(0)) {
    case 0: return packet ? "GPRS" : "GSM";
    case 1: return "GSM";
    case 2: return "WCDMA";
    case 3: return "EDGE";
    case 4: return "HSDPA";
    case 5: return "HSUPA";
    case 6: return "HSPA";
    case 7: return "LTE";
    default: return packet ? "GPRS" : "GSM";
    }
}

bool limited(const at::Registration& reg)
{
    return reg.stat == 3 || reg.stat == 8;  // denied, or emergency services only
}

} // namespace

bool RegistrationState::needsOperatorTechnology() const
{
    // A domain needs the operator's technology only when it is registered and its report carried
    // none, so unregistered domains never ask for it.
    const auto lacks = [](const at::Registration& reg) {
        return reg.registered() && !reg.accessTechnology;
    };
    return lacks(m_circuit) || lacks(m_packet) || lacks(m_eps);
}

std::string RegistrationState::systemType() const
{
    if (m_eps.registered())
        return technologyName(m_eps.accessTechnology ? m_eps.accessTechnology : 7, true);
    if (m_packet.registered())
        return technologyName(m_packet.accessTechnology ? m_packet.accessTechnology
                                                        : m_operatorTechnology,
                              true);
    if (m_circuit.registered())
        return technologyName(m_circuit.accessTechnology ? m_circuit.accessTechnology
                                                         : m_operatorTechnology,
                              false);
    // Reached only when no domain is registered: a denial or emergency-only state in any domain
    // gives Limited Service.
    if (limited(m_circuit) || limited(m_packet) || limited(m_eps))
        return "Limited Service";
    return "No Service";
}

bool RegistrationState::roaming() const
{
    return m_circuit.roaming() || m_packet.roaming() || m_eps.roaming();
}

int RegistrationState::serviceDomain() const
{
    bool cs = m_circuit.registered();
    // Packet here includes EPS, so circuit plus LTE alone gives 2.
    bool ps = packetRegistered();
    if (cs && ps)
        return 2;
    if (cs)
        return 0;
    if (ps)
        return 1;
    return 255;
}

std::string RegistrationState::serviceDomainText() const
{
    switch (serviceDomain()) {
    case 0: return "CS_ONLY";
    case 1: return "PS_ONLY";
    case 2: return "CS_PS";
    default: return {};
    }
}

std::string RegistrationState::roamingText() const
{
    // Both the roaming and registration texts stay empty while nothing is registered.
    if (!registered())
        return {};
    return roaming() ? "ROAM_ON" : "ROAM_OFF";
}

std::string RegistrationState::registrationText() const
{
    if (!registered())
        return {};
    return roaming() ? "ROAMING" : "HOME";
}

std::string RegistrationState::operatorText() const
{
    // The operator's name shows only while registered, so a remembered name is hidden once
    // registration is lost.
    return registered() && !m_operator.empty() ? m_operator : "Not Found";
}

MEC_NetworkPara RegistrationState::networkPara() const
{
    // Value-initialised, so every field not written here stays zero.
    MEC_NetworkPara para{};
    copyBounded(para.systemType, sizeof para.systemType, systemType());
    para.serviceDomain = static_cast<uint8_t>(serviceDomain());
    return para;
}

MEC_ZdonPara RegistrationState::zdonPara() const
{
    MEC_ZdonPara para{};
    copyBounded(para.operatorName, sizeof para.operatorName, operatorText());
    copyBounded(para.registration, sizeof para.registration, registrationText());
    copyBounded(para.roaming, sizeof para.roaming, roamingText());
    return para;
}

MEC_RegistrationNotice RegistrationState::notice() const
{
    MEC_RegistrationNotice notice{};
    copyBounded(notice.operatorName, sizeof notice.operatorName, operatorText());
    copyBounded(notice.registration, sizeof notice.registration, registrationText());
    copyBounded(notice.serviceDomain, sizeof notice.serviceDomain, serviceDomainText());
    copyBounded(notice.roaming, sizeof notice.roaming, roamingText());
    return notice;
}

} // namespace devengine
