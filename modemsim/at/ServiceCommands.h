#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/model/CardModel.h"


namespace modemsim {

// Answers +CGDCONT against the card's packet contexts; the control and the data port share it.
CommandReply answerContextCommand(PdpContexts& contexts, const AtCommand& cmd);

// Answers the packet contexts (+CGDCONT) on the control port.
class ServiceCommands {
public:
    explicit ServiceCommands(CardModel& model) : m_model(model) {}
    void registerInto(CommandTable& table);

private:
    CardModel& m_model;
};

} // namespace modemsim
