#pragma once

#include "modemsim/at/CmeError.h"

#include <chrono>
#include <string>
#include <vector>

namespace modemsim {

// The card's answer to one command: information lines, then a final result, possibly late.
struct CommandReply {
    enum class Final { Ok, Error, Cme, Connect, NoCarrier };

    std::vector<std::string> lines;
    Final final = Final::Ok;
    CmeError cme = CmeError::Unknown;
    // How long the card works on the command before it answers.
    std::chrono::milliseconds delay{0};

    static CommandReply ok(std::vector<std::string> lines = {})
    {
        CommandReply r;
        r.lines = std::move(lines);
        return r;
    }
    static CommandReply error()
    {
        CommandReply r;
        r.final = Final::Error;
        return r;
    }
    static CommandReply failure(CmeError e)
    {
        CommandReply r;
        r.final = Final::Cme;
        r.cme = e;
        return r;
    }
    bool succeeded() const { return final == Final::Ok || final == Final::Connect; }
};

} // namespace modemsim
