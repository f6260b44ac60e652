#pragma once

#include "devengine/at/AtCommand.h"

namespace devengine {

// The MEC_ status of a command's answer (0 for OK); SIM codes get their own statuses.
int statusOf(const at::AtResponse& response);

} // namespace devengine
