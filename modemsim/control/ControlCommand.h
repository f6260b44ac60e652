#pragma once

#include "modemsim/model/CallTable.h"
#include "modemsim/model/IncomingSms.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

// One line typed on the simulator's console, e.g. "signal 12", "reg roaming", "sim puk".
struct ControlCommand {
    enum class Kind {
        Help, Status, Plug, Unplug, Signal, Supply, Reg, Domain, Radio, Sim, Carrier, Scenario,
        Sms, SmsFull, SmsFail, Phonebook, Call, Quit
    };
    Kind kind = Kind::Help;
    int number = 0;
    std::string word;
    IncomingSms sms;  // Kind::Sms
    std::string caller;  // Kind::Call "ring": the caller's number
};

// Reads one console line; on failure returns nothing and says why in *error.
std::optional<ControlCommand> parseControlCommand(std::string_view line, std::string* error);

// Does what a "call" command asks of the far ends; false when no call fits it.
bool applyCallCommand(CallTable& calls, const ControlCommand& cmd);

// The console's help text: every command with its arguments.
const char* controlHelpText();

} // namespace modemsim
