#pragma once

#include "modemsim/at/CommandHandler.h"

#include <string>
#include <vector>

namespace modemsim {

// Answers the SIM toolkit commands (*MDSTK...) as the card's SIM would: a main menu, a sub menu,
// display texts (a notice and a confirmation), input requests (digits, then an SMS the SIM
// sends; a voucher code from the sub menu; a text) and the SMS-sending state. Each command that
// answers the SIM carries the SIM's next request in its information lines.
class ToolkitCommands {
public:
    void registerInto(CommandTable& table);

private:
    enum class Waiting { Menu, SubMenu, Confirmation, CustomerNumber, Name, Voucher };

    CommandReply menu(const AtCommand& cmd);
    CommandReply selectMain(const AtCommand& cmd);
    CommandReply selectSub(const AtCommand& cmd);
    CommandReply back(const AtCommand& cmd);
    CommandReply input(const AtCommand& cmd);
    CommandReply confirm(const AtCommand& cmd);

    CommandReply subMenu();
    CommandReply mainMenu();

    Waiting m_waiting = Waiting::Menu;
};

} // namespace modemsim
