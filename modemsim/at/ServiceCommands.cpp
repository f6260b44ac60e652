/*
 * Handles +CGDCONT. registerInto binds the command to answerContextCommand on the card model's
 * contexts. That free function keeps all state in the map it is given, so every caller that passes
 * the same map sees the same contexts.
 */
#include "modemsim/at/ServiceCommands.h"

#include "modemsim/at/AtText.h"

namespace modemsim {

namespace {

// Only these four type names are accepted in a write, and the comparison is case-sensitive, so
// "ip" fails.
bool isPdpType(const std::string& type)
{
    return type == "IP" || type == "PPP" || type == "IPV6" || type == "IPV4V6";
}

} // namespace

void ServiceCommands::registerInto(CommandTable& table)
{
    table["+CGDCONT"] = [this](const AtCommand& c) { return answerContextCommand(m_model.contexts(), c); };
}

CommandReply answerContextCommand(PdpContexts& contexts, const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CGDCONT: (1-4),\"IP\",,,(0),(0)"});
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Read: {
        CommandReply reply = CommandReply::ok();
        for (const auto& [cid, c] : contexts) {
            reply.lines.push_back("+CGDCONT: " + std::to_string(cid) + "," + quoted(c.type) + ","
                                  + quoted(c.apn) + "," + quoted(c.address) + ",0,0");
        }
        return reply;
    }
    case AtForm::Write: {
        const auto cid = cmd.args.empty() ? std::nullopt : parseInt(cmd.args[0]);
        if (!cid || *cid < 1 || *cid > 4 || cmd.args.size() > 4)
            return CommandReply::failure(CmeError::IncorrectParameters);
        // A write with only a cid, such as AT+CGDCONT=2, deletes that context; the reply is OK
        // whether or not the cid was defined.
        if (cmd.args.size() == 1) {
            contexts.erase(*cid);
            return CommandReply::ok();
        }
        // A missing APN or address becomes an empty string, and each may hold at most 99
        // characters.
        PdpContext c{cmd.args[1], cmd.args.size() > 2 ? cmd.args[2] : "", cmd.args.size() > 3 ? cmd.args[3] : ""};
        if (!isPdpType(c.type) || c.apn.size() > 99 || c.address.size() > 99)
            return CommandReply::failure(CmeError::IncorrectParameters);
        contexts[*cid] = c;
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

} // namespace modemsim
