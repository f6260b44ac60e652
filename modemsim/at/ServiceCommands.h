#pragma once

#include "modemsim/at/CommandHandler.h"

#include <map>
#include <string>

namespace modemsim {

// Answers the caller-identification setting (+CLIP) and the packet contexts (+CGDCONT).
class ServiceCommands {
public:
    void registerInto(CommandTable& table);

private:
    struct Context {
        std::string type;
        std::string apn;
        std::string address;
    };

    CommandReply callerId(const AtCommand& cmd);
    CommandReply context(const AtCommand& cmd);

    int m_callerId = 0;
    std::map<int, Context> m_contexts{{1, {"IP", "", ""}}};
};

} // namespace modemsim
