#pragma once

#include "modemsim/at/CommandLine.h"
#include "modemsim/at/CommandReply.h"

#include <functional>
#include <map>
#include <string>

namespace modemsim {

using CommandHandler = std::function<CommandReply(const AtCommand&)>;
// Handlers by upper-case command name ("+CPIN", "E", "*MDPOWER").
using CommandTable = std::map<std::string, CommandHandler>;

} // namespace modemsim
