/*
 * Plays a SIM toolkit session as a state machine on m_waiting, which records what the SIM asked
 * for last. Each command checks that state before acting. Selections are accepted only while the
 * matching menu is shown, input only while an input request is open, and confirm only while a
 * confirmation text is shown. A command in the wrong state answers ERROR and leaves the state
 * unchanged. mainMenu and subMenu set the state as they build their lines.
 */
#include "modemsim/at/ToolkitCommands.h"

#include "modemsim/at/AtText.h"

namespace modemsim {
namespace {

CommandReply text(int mode, const std::string& message)
{
    return CommandReply::ok({"*MDSTKTEXT: " + std::to_string(mode) + "," + quoted(message)});
}

CommandReply inputRequest(int mode, int minLength, int maxLength, const std::string& prompt)
{
    return CommandReply::ok({"*MDSTKGETINPUT: " + std::to_string(mode) + "," + std::to_string(minLength) + ","
                             + std::to_string(maxLength) + "," + quoted(prompt)});
}

// Yields the single numeric argument of a write form and nothing otherwise, so a read, or a write
// with two arguments, makes the caller answer ERROR.
std::optional<int> writeNumber(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Write || cmd.args.size() != 1)
        return std::nullopt;
    return parseInt(cmd.args[0]);
}

} // namespace

void ToolkitCommands::registerInto(CommandTable& table)
{
    table["*MDSTKMENU"] = [this](const AtCommand& c) { return menu(c); };
    table["*MDSTKSEL"] = [this](const AtCommand& c) { return selectMain(c); };
    table["*MDSTKSUB"] = [this](const AtCommand& c) { return selectSub(c); };
    table["*MDSTKBACK"] = [this](const AtCommand& c) { return back(c); };
    table["*MDSTKINPUT"] = [this](const AtCommand& c) { return input(c); };
    table["*MDSTKCONFIRM"] = [this](const AtCommand& c) { return confirm(c); };
}

CommandReply ToolkitCommands::mainMenu()
{
    m_waiting = Waiting::Menu;
    return CommandReply::ok({"*MDSTKMENU: \"SIM Services\",3", "*MDSTKITEM: 1,\"Account and tariff\"",
                             "*MDSTKITEM: 2,\"Send a service SMS\"", "*MDSTKITEM: 3,\"Greeting\""});
}

CommandReply ToolkitCommands::subMenu()
{
    m_waiting = Waiting::SubMenu;
    return CommandReply::ok({"*MDSTKSUBMENU: \"Account and tariff\",3", "*MDSTKITEM: 11,\"My number\"",
                             "*MDSTKITEM: 12,\"Change tariff\"", "*MDSTKITEM: 13,\"Top up with a voucher\""});
}

CommandReply ToolkitCommands::menu(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Read)
        return CommandReply::error();
    return mainMenu();
}

CommandReply ToolkitCommands::selectMain(const AtCommand& cmd)
{
    const auto id = writeNumber(cmd);
    if (!id || m_waiting != Waiting::Menu)
        return CommandReply::error();
    switch (*id) {
    // Choosing 1 shows the sub menu; 2 and 3 open input requests whose length limits (4 to 8 and 1
    // to 20) appear in the request line.
    case 1: return subMenu();
    case 2:
        m_waiting = Waiting::CustomerNumber;
        return inputRequest(2, 4, 8, "Customer number");
    case 3:
        m_waiting = Waiting::Name;
        return inputRequest(0, 1, 20, "Your name");
    default: return CommandReply::error();
    }
}

CommandReply ToolkitCommands::selectSub(const AtCommand& cmd)
{
    const auto id = writeNumber(cmd);
    if (!id || m_waiting != Waiting::SubMenu)
        return CommandReply::error();
    switch (*id) {
    // The number notice does not change the state, so the sub menu stays open for another choice.
    case 11: return text(1, "Your number is +44 7700 900123.");
    case 12:
        m_waiting = Waiting::Confirmation;
        return text(2, "Change to the tariff Flex 10 for 10.00 EUR a month?");
    case 13:
        m_waiting = Waiting::Voucher;
        return inputRequest(2, 4, 16, "Voucher code");
    default: return CommandReply::error();
    }
}

// 1 goes one level up, 0 ends the session; both end at the main menu but from a sub level.
CommandReply ToolkitCommands::back(const AtCommand& cmd)
{
    const auto how = writeNumber(cmd);
    if (!how || (*how != 0 && *how != 1))
        return CommandReply::error();
    // Only a pending confirmation goes one level up to the sub menu; from any other state,
    // including an open input request, both values return to the main menu.
    if (*how == 1 && m_waiting == Waiting::Confirmation)
        return subMenu();
    return mainMenu();
}

CommandReply ToolkitCommands::input(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Write || cmd.args.size() != 2)
        return CommandReply::error();
    // The second argument is the answer; the first is not read here.
    const std::string& answer = cmd.args[1];
    if (m_waiting == Waiting::CustomerNumber) {
        // After the customer number the SIM sends its SMS and the session returns to the main
        // menu, whereas a voucher returns to the sub menu it came from.
        m_waiting = Waiting::Menu;
        return CommandReply::ok({"*MDSTKSMS: " + quoted("Sending customer number " + answer + "...")});
    }
    if (m_waiting == Waiting::Voucher) {
        m_waiting = Waiting::SubMenu;
        return text(1, "Voucher " + answer + " accepted: 10.00 EUR added.");
    }
    if (m_waiting == Waiting::Name) {
        m_waiting = Waiting::Menu;
        return text(1, "Hello " + answer + "!");
    }
    return CommandReply::error();
}

CommandReply ToolkitCommands::confirm(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Exec || m_waiting != Waiting::Confirmation)
        return CommandReply::error();
    m_waiting = Waiting::SubMenu;
    return text(1, "Your tariff is now Flex 10.");
}

} // namespace modemsim
