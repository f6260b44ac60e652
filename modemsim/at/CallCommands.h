#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/at/SessionSettings.h"
#include "modemsim/model/CardModel.h"

#include <string>
#include <vector>

namespace modemsim {

// Answers the voice-call commands of 3GPP TS 27.007 over the card's call table: ATD<n>;, ATA,
// ATH, +CHUP, +CLCC, +CHLD, +VTS, +CLVL, +CMUT, and the report settings +CLIP, +CRC, +CCWA.
// What the far ends do reaches the host as RING / +CRING, +CLIP, +CCWA, NO CARRIER and BUSY.
class CallCommands {
public:
    CallCommands(CardModel& model, SessionSettings& session) : m_model(model), m_session(session) {}

    void registerInto(CommandTable& table);
    // The call reports owed since the last call.
    std::vector<std::string> reports();

private:
    CommandReply dial(const AtCommand& cmd);
    CommandReply answer(const AtCommand& cmd);
    CommandReply hangUp(const AtCommand& cmd);
    CommandReply list(const AtCommand& cmd);
    CommandReply hold(const AtCommand& cmd);
    CommandReply tone(const AtCommand& cmd);
    CommandReply level(const AtCommand& cmd);
    CommandReply mute(const AtCommand& cmd);
    CommandReply onOff(const AtCommand& cmd, const char* name, bool& setting);
    CommandReply waiting(const AtCommand& cmd);

    CardModel& m_model;
    SessionSettings& m_session;
};

} // namespace modemsim
