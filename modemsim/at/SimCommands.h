#pragma once

#include "modemsim/at/CommandHandler.h"
#include "modemsim/model/CardModel.h"

#include <optional>

namespace modemsim {

// Answers the SIM lock commands: +CPIN, +CPINR, +CLCK "SC", +CPWD "SC".
class SimCommands {
public:
    explicit SimCommands(CardModel& model) : m_model(model) {}

    void registerInto(CommandTable& table);

    // The error a command that needs an unlocked SIM answers, or nothing when the SIM is ready.
    static std::optional<CmeError> simNotReady(const SimLock& sim);
    static CommandReply replyFor(SimResult result);

private:
    CommandReply cpin(const AtCommand& cmd);
    CommandReply cpinr(const AtCommand& cmd);
    CommandReply clck(const AtCommand& cmd);
    CommandReply cpwd(const AtCommand& cmd);

    CardModel& m_model;
};

} // namespace modemsim
