#pragma once

#include "modemsim/model/IncomingSms.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

// One line typed on the simulator's console, e.g. "signal 12", "reg roaming", "sim puk".
struct ControlCommand {
    enum class Kind {
        Help, Status, Plug, Unplug, Signal, Supply, Reg, Domain, Radio, Sim, Carrier, Scenario,
        Sms, SmsFull, SmsFail, Quit
    };
    Kind kind = Kind::Help;
    int number = 0;
    std::string word;
    IncomingSms sms;  // Kind::Sms
};

// Reads one console line; on failure returns nothing and says why in *error.
std::optional<ControlCommand> parseControlCommand(std::string_view line, std::string* error);

// The console's help text: every command with its arguments.
const char* controlHelpText();

} // namespace modemsim
