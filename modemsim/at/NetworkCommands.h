#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <string>
#include <vector>

namespace modemsim {

// What a registration report shows for one domain; a change of it is reported.
struct RegistrationView {
    RegStatus status = RegStatus::NotRegistered;
    AccessTech tech = AccessTech::Gsm;
    int lac = 0;
    int cellId = 0;

    bool operator==(const RegistrationView&) const = default;
};

// Answers registration and operator selection (+CREG, +CGREG, +COPS) and produces the
// registration reports the host asked for when the registration changes.
class NetworkCommands {
public:
    NetworkCommands(CardModel& model, const SessionSettings& session);

    void registerInto(CommandTable& table);

    // Unsolicited lines for what changed since the last call.
    std::vector<std::string> reports();

private:
    enum class Domain { Cs, Ps };

    CommandReply registration(Domain domain, const AtCommand& cmd);
    CommandReply cops(const AtCommand& cmd);
    CommandReply copsWrite(const AtCommand& cmd);
    CommandReply copsList() const;
    RegistrationView view(Domain domain) const;
    std::string statusLine(Domain domain, int reportMode, bool withMode) const;
    std::string operatorName(const Operator& op, int format) const;
    std::string text(const std::string& name) const;

    CardModel& m_model;
    const SessionSettings& m_session;
    int m_cregMode = 0;
    int m_cgregMode = 0;
    int m_copsFormat = 0;
    RegistrationView m_lastCs;
    RegistrationView m_lastPs;
};

} // namespace modemsim
