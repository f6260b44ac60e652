#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

namespace modemsim {

// Answers the port and identity commands (E, V, Z, I, +CMEE, +CGMI...), radio on/off (+CFUN)
// the character set (+CSCS) and the signal (+CSQ).
class GeneralCommands {
public:
    GeneralCommands(CardModel& model, SessionSettings& session) : m_model(model), m_session(session) {}

    void registerInto(CommandTable& table);

private:
    CommandReply echo(const AtCommand& cmd);
    CommandReply errorMode(const AtCommand& cmd);
    CommandReply functionality(const AtCommand& cmd);
    CommandReply signalQuality(const AtCommand& cmd);
    CommandReply imsi(const AtCommand& cmd);
    CommandReply charset(const AtCommand& cmd);

    CardModel& m_model;
    SessionSettings& m_session;
};

} // namespace modemsim
