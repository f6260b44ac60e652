#pragma once

#include "modemsim/card/SimulatedCard.h"
#include "modemsim/control/ControlCommand.h"

#include <functional>
#include <string>

namespace modemsim {

// Carries out console commands on a card and says what happened. Plugging goes through the
// given hook so that the program can open and close its ports along with the card.
class ControlConsole {
public:
    using PlugHook = std::function<void(bool plugged)>;

    ControlConsole(SimulatedCard& card, PlugHook plugHook);

    std::string execute(const ControlCommand& cmd);
    std::string describe() const;

private:
    SimulatedCard& m_card;
    PlugHook m_plugHook;
};

} // namespace modemsim
