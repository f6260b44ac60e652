#pragma once

#include "modemsim/at/CmeError.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// The card's answer to one command: information lines, then a final result, possibly late.
struct CommandReply {
    enum class Final { Ok, Error, Cme, Cms, Connect, NoCarrier };

    std::vector<std::string> lines;
    Final final = Final::Ok;
    CmeError cme = CmeError::Unknown;
    int cms = 500;  // message service error (+CMS ERROR) for Final::Cms
    // Commands that ask for a text (+CMGS, +CMGW): the card answers "> " and hands the text that
    // ends with Ctrl-Z to this function, whose reply is the command's answer.
    std::function<CommandReply(std::string_view text)> onText;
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
    static CommandReply messageFailure(int code)
    {
        CommandReply r;
        r.final = Final::Cms;
        r.cms = code;
        return r;
    }
    static CommandReply askText(std::function<CommandReply(std::string_view)> take)
    {
        CommandReply r;
        r.onText = std::move(take);
        return r;
    }
    bool succeeded() const { return final == Final::Ok || final == Final::Connect; }
};

} // namespace modemsim
