/*
 * Carries out parsed console commands on a SimulatedCard and answers each with text for the
 * console. execute dispatches on the command kind; most kinds change the card and then fall
 * through to describe(), so the answer is the card's state after the change. Plugging and
 * unplugging change the card first and then run the hook given at construction, answering with a
 * fixed sentence instead of the status. Changes inside the card's model go through the card's
 * update callback, and describe() reads the model through inspect().
 */
#include "modemsim/control/ControlConsole.h"

#include <array>
#include <utility>

namespace modemsim {

namespace {

// Words the "reg" command accepts. A word not listed here changes nothing, and execute still
// answers with the status.
const std::array<std::pair<const char*, NetworkCondition>, 6> kConditions{{
    {"home", NetworkCondition::Home},
    {"roaming", NetworkCondition::Roaming},
    {"searching", NetworkCondition::Searching},
    {"denied", NetworkCondition::Denied},
    {"limited", NetworkCondition::Limited},
    {"none", NetworkCondition::NoNetwork},
}};

// The SIM status as describe() prints it; "?" only for a value outside the enum.
const char* simText(SimStatus s)
{
    switch (s) {
    case SimStatus::Absent: return "absent";
    case SimStatus::PinRequired: return "PIN required";
    case SimStatus::PukRequired: return "PUK required";
    case SimStatus::Ready: return "ready";
    case SimStatus::Blocked: return "blocked";
    }
    return "?";
}

} // namespace

ControlConsole::ControlConsole(SimulatedCard& card, PlugHook plugHook)
    : m_card(card), m_plugHook(std::move(plugHook))
{
}

std::string ControlConsole::execute(const ControlCommand& cmd)
{
    using K = ControlCommand::Kind;
    switch (cmd.kind) {
    case K::Help: return controlHelpText();
    case K::Status: return describe();
    // Quit answers with nothing; the caller ends the program itself.
    case K::Quit: return "";
    case K::Plug:
    case K::Unplug: {
        const bool plug = cmd.kind == K::Plug;
        if (plug)
            m_card.plug();
        else
            m_card.unplug();
        // The hook runs only after the card has changed, so whatever it does (such as reopening
        // ports) sees the card already plugged or unplugged.
        if (m_plugHook)
            m_plugHook(plug);
        return plug ? "card plugged in\n" : "card pulled out\n";
    }
    case K::Signal: m_card.setSignal(cmd.number); break;
    case K::Supply: m_card.setSupply(cmd.number); break;
    case K::Reg:
        for (const auto& [word, condition] : kConditions) {
            if (cmd.word == word)
                m_card.setCondition(condition);
        }
        break;
    case K::Domain:
        // "cs" gives circuit-switched only, "ps" packet-switched only, and any other word gives
        // both.
        m_card.setDomain(cmd.word == "cs" ? ServiceDomain::CsOnly
                         : cmd.word == "ps" ? ServiceDomain::PsOnly
                                            : ServiceDomain::CsPs);
        break;
    // Only the word "on" switches the radio on; any other word switches it off.
    case K::Radio: m_card.setRadio(cmd.word == "on"); break;
    case K::Carrier: m_card.dropCarrier(); break;
    case K::Sim:
        if (cmd.word == "pin")
            m_card.lockSimWithPin();
        else if (cmd.word == "puk")
            m_card.lockSimWithPuk();
        else if (cmd.word == "absent")
            m_card.removeSim();
        else
            m_card.insertSim();
        break;
    case K::Scenario: m_card.applyScenario(cmd.word); break;
    case K::Sms: m_card.receiveSms(cmd.sms); break;
    // "sm" fills the SIM's memory; any other word fills the modem's.
    case K::SmsFull: m_card.fillMessageMemory(cmd.word == "sm" ? "SM" : "ME"); break;
    case K::SmsFail: m_card.failNextSend(); break;
    case K::Phonebook:
        m_card.update([&cmd](CardModel& m) {
            PhonebookStore& book = m.phonebook();
            if (cmd.word == "full")
                book.fill("SM");
            else if (cmd.word == "tiny")
                book.reshape("SM", {5, 10, 6});
            else if (cmd.word == "none")
                book.reshape("SM", {0, 40, 14});
            else
                book.clear("SM");
        });
        break;
    case K::Call: {
        bool done = false;
        // The lambda runs inside update() and reports through the captured flag whether
        // applyCallCommand found a call to act on.
        m_card.update([&cmd, &done](CardModel& m) { done = applyCallCommand(m.calls(), cmd); });
        if (!done)
            return "no call for that\n";
        break;
    }
    }
    return describe();
}

std::string ControlConsole::describe() const
{
    std::string text;
    // The plugged flag is read from the card itself, outside the model callback.
    const bool plugged = m_card.plugged();
    m_card.inspect([&](const CardModel& m) {
        const NetworkState& net = m.network();
        // An operator is shown only while registered, with "3G" for UTRAN and "2G" for anything
        // else; the CS and PS states print as their enum numbers.
        const Operator* op = net.registered() ? net.currentOperator() : nullptr;
        text = std::string(plugged ? "plugged" : "unplugged") + ", radio "
            + (net.radioOn() ? "on" : "off") + ", SIM " + simText(m.sim().status()) + " (PIN tries "
            + std::to_string(m.sim().pinAttemptsLeft()) + ", PUK tries "
            + std::to_string(m.sim().pukAttemptsLeft()) + "), CS " + std::to_string(int(net.csStatus()))
            + " PS " + std::to_string(int(net.psStatus())) + ", operator "
            + (op ? op->longName + (op->tech == AccessTech::Utran ? " 3G" : " 2G") : std::string("none"))
            + ", signal " + std::to_string(net.rssi()) + ", supply " + std::to_string(m.supplyLevel()) + "\n";
    });
    return text;
}

} // namespace modemsim
