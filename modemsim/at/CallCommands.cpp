/*
 * Voice-call handlers that turn parsed AT commands into requests on the card's call table.
 * registerInto binds each command name to a lambda capturing this, so the object must outlive the
 * table. Handlers check SIM, network and call state through the model, and they keep the per-port
 * report switches in the shared session settings. reports() reads those switches when it turns the
 * call table's pending events into unsolicited lines.
 */
#include "modemsim/at/CallCommands.h"

#include "modemsim/at/AtText.h"

namespace modemsim {

namespace {

// Appends the address type chosen by the first character: "+4412" gives "\"+4412\",145", "0123"
// gives ",129" and an empty number gives ",128".
std::string numberAndType(const std::string& number)
{
    return quoted(number) + "," + (number.empty() ? "128" : number.front() == '+' ? "145" : "129");
}

// Accepts digits, '*' and '#', and '+' only as the first character. An empty string fails, so
// "+12#" passes while "1+2" does not.
bool isDialString(std::string_view number)
{
    if (number.empty())
        return false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        const bool ok = (c >= '0' && c <= '9') || c == '*' || c == '#' || (c == '+' && i == 0);
        if (!ok)
            return false;
    }
    return true;
}

CommandReply noCarrier()
{
    CommandReply r;
    r.final = CommandReply::Final::NoCarrier;
    return r;
}

} // namespace

void CallCommands::registerInto(CommandTable& table)
{
    table["D"] = [this](const AtCommand& c) { return dial(c); };
    table["A"] = [this](const AtCommand& c) { return answer(c); };
    table["H"] = [this](const AtCommand& c) { return hangUp(c); };
    table["+CHUP"] = [this](const AtCommand& c) { return hangUp(c); };
    table["+CLCC"] = [this](const AtCommand& c) { return list(c); };
    table["+CHLD"] = [this](const AtCommand& c) { return hold(c); };
    table["+VTS"] = [this](const AtCommand& c) { return tone(c); };
    table["+CLVL"] = [this](const AtCommand& c) { return level(c); };
    table["+CMUT"] = [this](const AtCommand& c) { return mute(c); };
    table["+CLIP"] = [this](const AtCommand& c) { return onOff(c, "+CLIP", m_session.callerIdReports); };
    table["+CRC"] = [this](const AtCommand& c) { return onOff(c, "+CRC", m_session.extendedRing); };
    table["+CCWA"] = [this](const AtCommand& c) { return waiting(c); };
}

std::vector<std::string> CallCommands::reports()
{
    std::vector<std::string> lines;
    // One report can give two lines. A ring becomes RING, or +CRING: VOICE when extended ring is
    // on, followed by +CLIP when caller ID reports are on.
    for (const CallReport& report : m_model.calls().takeReports()) {
        switch (report.kind) {
        case CallReport::Kind::Ring:
            lines.push_back(m_session.extendedRing ? "+CRING: VOICE" : "RING");
            if (m_session.callerIdReports)
                lines.push_back("+CLIP: " + numberAndType(report.number) + (report.number.empty() ? ",,,,1" : ""));
            break;
        case CallReport::Kind::Waiting:
            if (m_session.waitingReports)
                lines.push_back("+CCWA: " + numberAndType(report.number) + ",1" + (report.number.empty() ? ",,1" : ""));
            break;
        case CallReport::Kind::Ended: lines.push_back("NO CARRIER"); break;
        case CallReport::Kind::Busy: lines.push_back("BUSY"); break;
        }
    }
    return lines;
}

// Only voice calls (the dial string ends with ';') are taken on this port.
CommandReply CallCommands::dial(const AtCommand& cmd)
{
    // At least one character must come before the trailing ';', so "123;" dials "123", while "123"
    // or ";" alone gives ERROR.
    if (cmd.value.size() < 2 || cmd.value.back() != ';')
        return CommandReply::error();
    const std::string number = cmd.value.substr(0, cmd.value.size() - 1);
    if (!isDialString(number))
        return CommandReply::error();
    // Syntax faults give ERROR, a SIM that is not ready or an unregistered network gives NO
    // CARRIER, and a refusal from the call table gives +CME ERROR.
    if (m_model.sim().status() != SimStatus::Ready || !m_model.network().registered())
        return noCarrier();
    return m_model.calls().dial(number) ? CommandReply::ok() : CommandReply::failure(CmeError::NotAllowed);
}

CommandReply CallCommands::answer(const AtCommand&)
{
    return m_model.calls().answer() ? CommandReply::ok() : noCarrier();
}

CommandReply CallCommands::hangUp(const AtCommand& cmd)
{
    // The value after ATH is not checked, so ATH and ATH0 both hang up every call, while read and
    // write forms give ERROR.
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (cmd.form != AtForm::Exec)
        return CommandReply::error();
    m_model.calls().hangUpAll();
    return CommandReply::ok();
}

CommandReply CallCommands::list(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (cmd.form != AtForm::Exec)
        return CommandReply::error();
    CommandReply reply = CommandReply::ok();
    for (const Call& c : m_model.calls().calls()) {
        // Each call gives one line with its id, direction (0 outgoing, 1 incoming), the state as a
        // number, mode 0, the multiparty flag, number and type, as in "+CLCC:
        // 2,1,<state>,0,0,\"+44\",145".
        reply.lines.push_back("+CLCC: " + std::to_string(c.id) + "," + (c.outgoing ? "0" : "1") + ","
                              + std::to_string(static_cast<int>(c.state)) + ",0," + (c.multiparty ? "1" : "0")
                              + "," + numberAndType(c.number));
    }
    return reply;
}

CommandReply CallCommands::hold(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CHLD: (0,1,1x,2,2x,3)"});
    case AtForm::Write:
        if (cmd.args.size() == 1 && m_model.calls().hold(cmd.args[0]))
            return CommandReply::ok();
        return CommandReply::failure(CmeError::NotAllowed);
    default: return CommandReply::error();
    }
}

CommandReply CallCommands::tone(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+VTS: (0-9,*,#,A-D)"});
    // The argument must be exactly one character that the call table accepts as a tone, such as
    // "5". Anything else is a parameter error, and a refused send is NotAllowed.
    if (cmd.form != AtForm::Write || cmd.args.size() != 1 || cmd.args[0].size() != 1 || !CallTable::isTone(cmd.args[0][0]))
        return CommandReply::failure(CmeError::IncorrectParameters);
    return m_model.calls().sendTone(cmd.args[0][0]) ? CommandReply::ok() : CommandReply::failure(CmeError::NotAllowed);
}

CommandReply CallCommands::level(const AtCommand& cmd)
{
    CallTable& calls = m_model.calls();
    switch (cmd.form) {
    case AtForm::Test:
        return CommandReply::ok({"+CLVL: (" + std::to_string(calls.levelMin()) + "-" + std::to_string(calls.levelMax()) + ")"});
    case AtForm::Read: return CommandReply::ok({"+CLVL: " + std::to_string(calls.level())});
    case AtForm::Write: {
        const auto n = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
        return n && calls.setLevel(*n) ? CommandReply::ok() : CommandReply::failure(CmeError::IncorrectParameters);
    }
    case AtForm::Exec: break;
    }
    return CommandReply::error();
}

CommandReply CallCommands::mute(const AtCommand& cmd)
{
    // onOff works on a local copy, which is always written back, unchanged for the read, test and
    // rejected forms.
    bool muted = m_model.calls().muted();
    CommandReply reply = onOff(cmd, "+CMUT", muted);
    m_model.calls().setMuted(muted);
    return reply;
}

CommandReply CallCommands::onOff(const AtCommand& cmd, const char* name, bool& setting)
{
    const std::string prefix = std::string(name) + ": ";
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({prefix + "(0,1)"});
    case AtForm::Read:
        // +CLIP? also tells whether the network provides the service.
        return CommandReply::ok({prefix + (setting ? "1" : "0") + (prefix == "+CLIP: " ? ",1" : "")});
    case AtForm::Write: {
        const auto n = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
        // An empty optional compares unequal to both 0 and 1. A missing, extra or unparsable
        // argument therefore lands here, so *n below is always engaged.
        if (n != 0 && n != 1)
            return CommandReply::failure(CmeError::IncorrectParameters);
        setting = *n == 1;
        return CommandReply::ok();
    }
    case AtForm::Exec: break;
    }
    return CommandReply::error();
}

// +CCWA=<n>[,<mode>[,<class>]]: <n> switches the reports, <mode> 0/1 the service and 2 asks
// its status (mode 3 below stands for no mode given).
CommandReply CallCommands::waiting(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CCWA: (0,1)"});
    case AtForm::Read: return CommandReply::ok({std::string("+CCWA: ") + (m_session.waitingReports ? "1" : "0")});
    case AtForm::Write: {
        // An empty or absent <n> keeps the current report setting. An unparsable <mode> becomes -1
        // and is rejected below.
        const auto n = cmd.args.empty() || cmd.args[0].empty() ? std::optional<int>(m_session.waitingReports)
                                                                 : parseInt(cmd.args[0]);
        const int mode = cmd.args.size() > 1 ? parseInt(cmd.args[1]).value_or(-1) : 3;
        if ((n != 0 && n != 1) || mode < 0 || mode > 3 || cmd.args.size() > 3)
            return CommandReply::failure(CmeError::IncorrectParameters);
        // Reports are switched before the mode is acted on, so "+CCWA=1,2" turns them on and
        // answers "+CCWA: 1,1" when waiting is enabled. Mode 3 changes only the reports.
        m_session.waitingReports = *n == 1;
        if (mode == 2)
            return CommandReply::ok({std::string("+CCWA: ") + (m_model.calls().waitingEnabled() ? "1" : "0") + ",1"});
        if (mode < 2)
            m_model.calls().setWaitingEnabled(mode == 1);
        return CommandReply::ok();
    }
    case AtForm::Exec: break;
    }
    return CommandReply::error();
}

} // namespace modemsim
