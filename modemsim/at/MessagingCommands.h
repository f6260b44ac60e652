#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <array>
#include <string>
#include <vector>

namespace modemsim {

// Answers the SMS commands in PDU mode: service centre (+CSCA), sending parameters (+CSMP),
// storages (+CPMS), indications (+CNMI), listing, reading, writing, deleting and sending
// messages (+CMGL, +CMGR, +CMGW, +CMGD, +CMGS), and announces what arrives (+CMTI, +CMT, +CDS).
class MessagingCommands {
public:
    MessagingCommands(CardModel& model, SessionSettings& session)
        : m_model(model), m_session(session)
    {
    }

    void registerInto(CommandTable& table);
    // Unsolicited lines for messages and delivery reports that arrived since the last call.
    std::vector<std::string> reports();

private:
    CommandReply serviceCentre(const AtCommand& cmd);
    CommandReply sendParameters(const AtCommand& cmd);
    CommandReply storages(const AtCommand& cmd);
    CommandReply messageFormat(const AtCommand& cmd);
    CommandReply indications(const AtCommand& cmd);
    CommandReply list(const AtCommand& cmd);
    CommandReply readOne(const AtCommand& cmd);
    CommandReply remove(const AtCommand& cmd);
    CommandReply write(const AtCommand& cmd);
    CommandReply sendOne(const AtCommand& cmd);
    std::optional<CmeError> notReady() const;
    void takeArrival(const CardModel::Arrival& arrival, std::vector<std::string>& lines);

    CardModel& m_model;
    SessionSettings& m_session;
    std::array<std::string, 3> m_storages{"SM", "SM", "SM"};
    std::array<int, 4> m_sendParameters{17, 167, 0, 0};
};

} // namespace modemsim
