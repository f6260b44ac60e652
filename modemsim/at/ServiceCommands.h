#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/model/CardModel.h"


namespace modemsim {

// Answers +CGDCONT against the card's packet contexts; the control and the data port share it.
CommandReply answerContextCommand(PdpContexts& contexts, const AtCommand& cmd);

// Answers the caller-identification setting (+CLIP) and the packet contexts (+CGDCONT).
class ServiceCommands {
public:
    explicit ServiceCommands(CardModel& model) : m_model(model) {}
    void registerInto(CommandTable& table);

private:
    CommandReply callerId(const AtCommand& cmd);

    CardModel& m_model;
    int m_callerId = 0;
};

} // namespace modemsim
