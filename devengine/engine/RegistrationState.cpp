#include "devengine/engine/RegistrationState.h"

#include "devengine/engine/TextBounds.h"

namespace devengine {
namespace {

std::string technologyName(std::optional<int> act, bool packet)
{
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

} // namespace

std::string RegistrationState::systemType() const
{
    if (m_packet.registered())
        return technologyName(m_packet.accessTechnology, true);
    if (m_circuit.registered())
        return technologyName(m_circuit.accessTechnology, false);
    if (m_circuit.stat == 3 || m_packet.stat == 3)
        return "Limited Service";
    return "No Service";
}

int RegistrationState::serviceDomain() const
{
    bool cs = m_circuit.registered();
    bool ps = m_packet.registered();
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
    if (!registered())
        return {};
    return m_circuit.stat == 5 || m_packet.stat == 5 ? "ROAM_ON" : "ROAM_OFF";
}

std::string RegistrationState::registrationText() const
{
    if (!registered())
        return {};
    return m_circuit.stat == 5 || m_packet.stat == 5 ? "ROAMING" : "HOME";
}

std::string RegistrationState::operatorText() const
{
    return registered() && !m_operator.empty() ? m_operator : "Not Found";
}

MEC_NetworkPara RegistrationState::networkPara() const
{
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
