/*
 * Serves registration queries and operator selection from the model's NetworkState, and turns
 * registration changes into unsolicited reports. view condenses one domain (Cs or Ps) into a
 * comparable RegistrationView; the constructor stores the current views, and each reports call
 * compares fresh views with them, emits a line only when one changed and its report mode is above
 * zero, then stores the fresh ones. Report modes and the +COPS name format are kept here; the
 * character set comes from the session.
 */
#include "modemsim/at/NetworkCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

#include <cstdio>

namespace modemsim {

namespace {

std::string hex4(int value)
{
    char buf[8];
    // Keeps the low 16 bits as four uppercase hex digits: 4660 gives "1234", 70000 gives "1170".
    std::snprintf(buf, sizeof buf, "%04X", value & 0xFFFF);
    return buf;
}

bool isRegistered(RegStatus s)
{
    // Only home and roaming count as registered, for both the details in views and the extra
    // fields in mode 2.
    return s == RegStatus::Home || s == RegStatus::Roaming;
}

} // namespace

NetworkCommands::NetworkCommands(CardModel& model, const SessionSettings& session)
    : m_model(model), m_session(session)
{
    // Starting from the current views means the first reports call does not announce a state that
    // already held at construction.
    m_lastCs = view(Domain::Cs);
    m_lastPs = view(Domain::Ps);
}

void NetworkCommands::registerInto(CommandTable& table)
{
    table["+CREG"] = [this](const AtCommand& c) { return registration(Domain::Cs, c); };
    table["+CGREG"] = [this](const AtCommand& c) { return registration(Domain::Ps, c); };
    table["+COPS"] = [this](const AtCommand& c) { return cops(c); };
}

RegistrationView NetworkCommands::view(Domain domain) const
{
    const NetworkState& net = m_model.network();
    RegistrationView v;
    v.status = domain == Domain::Cs ? net.csStatus() : net.psStatus();
    // Unregistered views keep tech, lac and cellId at defaults, so cell changes while unregistered
    // give no report. currentOperator is dereferenced here, so the model must provide one whenever
    // a domain is home or roaming.
    if (isRegistered(v.status)) {
        v.tech = net.currentOperator()->tech;
        v.lac = net.lac();
        v.cellId = net.cellId();
    }
    return v;
}

std::string NetworkCommands::statusLine(Domain domain, int reportMode, bool withMode) const
{
    const RegistrationView v = view(domain);
    std::string line = domain == Domain::Cs ? "+CREG: " : "+CGREG: ";
    // Read answers include the report mode; unsolicited reports leave it out.
    if (withMode)
        line += std::to_string(reportMode) + ",";
    line += std::to_string(static_cast<int>(v.status));
    // Mode 2 adds quoted area and cell in hex and the technology, only while registered: lac 4660
    // and cell 1 give "+CREG: <stat>,\"1234\",\"0001\",<tech>".
    if (reportMode == 2 && isRegistered(v.status)) {
        line += "," + quoted(hex4(v.lac)) + "," + quoted(hex4(v.cellId)) + ","
            + std::to_string(static_cast<int>(v.tech));
    }
    return line;
}

CommandReply NetworkCommands::registration(Domain domain, const AtCommand& cmd)
{
    // A reference into the member for this domain, so Exec and Write change the stored report
    // mode.
    int& mode = domain == Domain::Cs ? m_cregMode : m_cgregMode;
    const std::string name = domain == Domain::Cs ? "+CREG" : "+CGREG";
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({name + ": (0-2)"});
    case AtForm::Read: return CommandReply::ok({statusLine(domain, mode, true)});
    case AtForm::Exec: mode = 0; return CommandReply::ok();
    case AtForm::Write: {
        // The highest accepted mode comes from the model's dialect, not from the (0-2) that Test
        // shows.
        const auto n = parseInt(cmd.args.at(0));
        if (!n || *n < 0 || *n > m_model.dialect().highestRegistrationReports || cmd.args.size() > 1)
            return CommandReply::failure(CmeError::IncorrectParameters);
        mode = *n;
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

std::vector<std::string> NetworkCommands::reports()
{
    std::vector<std::string> lines;
    const RegistrationView cs = view(Domain::Cs);
    // The stored view is updated even with reporting off, so turning reports on later does not
    // replay an old change.
    if (cs != m_lastCs && m_cregMode > 0)
        lines.push_back(statusLine(Domain::Cs, m_cregMode, false));
    m_lastCs = cs;
    const RegistrationView ps = view(Domain::Ps);
    if (ps != m_lastPs && m_cgregMode > 0)
        lines.push_back(statusLine(Domain::Ps, m_cgregMode, false));
    m_lastPs = ps;
    return lines;
}

std::string NetworkCommands::operatorName(const Operator& op, int format) const
{
    // Format 0 or any unknown value gives the long name; only names pass through the charset
    // conversion, the numeric code is sent as is.
    switch (format) {
    case 1: return text(op.shortName);
    case 2: return op.numeric;
    default: return text(op.longName);
    }
}

// Names go out in the character set the host chose; UCS2 as hex of 16-bit code units.
std::string NetworkCommands::text(const std::string& name) const
{
    // Under UCS2 each byte of the name becomes four hex digits: "AB" gives "00410042"; other
    // charsets return the name unchanged.
    if (m_session.charset != "UCS2")
        return name;
    std::string hex;
    for (unsigned char c : name) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", c);
        hex += buf;
    }
    return hex;
}

CommandReply NetworkCommands::cops(const AtCommand& cmd)
{
    const NetworkState& net = m_model.network();
    switch (cmd.form) {
    case AtForm::Test: return copsList();
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Read: {
        // Read always shows the selection mode; format, name and technology follow only while
        // registered.
        std::string line = "+COPS: " + std::to_string(static_cast<int>(net.selectionMode()));
        if (net.registered()) {
            const Operator& op = *net.currentOperator();
            line += "," + std::to_string(m_copsFormat) + "," + quoted(operatorName(op, m_copsFormat))
                + "," + std::to_string(static_cast<int>(op.tech));
        }
        return CommandReply::ok({line});
    }
    case AtForm::Write: return copsWrite(cmd);
    }
    return CommandReply::error();
}

CommandReply NetworkCommands::copsWrite(const AtCommand& cmd)
{
    NetworkState& net = m_model.network();
    const auto mode = parseInt(cmd.args.at(0));
    // An omitted or empty format keeps the current one; it must be 0..2 even for modes that ignore
    // it.
    const auto format = cmd.args.size() > 1 && !cmd.args[1].empty() ? parseInt(cmd.args[1])
                                                                     : std::optional<int>(m_copsFormat);
    if (!mode || !format || *format < 0 || *format > 2)
        return CommandReply::failure(CmeError::IncorrectParameters);
    // Mode 3 only stores the format; 0 needs a usable SIM and selects automatically; 2 deregisters
    // without a SIM check; 1 and 4 go on to manual selection.
    switch (*mode) {
    case 3:
        m_copsFormat = *format;
        return CommandReply::ok();
    case 0:
        if (auto error = SimCommands::simNotReady(m_model.sim()))
            return CommandReply::failure(*error);
        net.selectAutomatic();
        return CommandReply::ok();
    case 2:
        net.deregister();
        return CommandReply::ok();
    case 1:
    case 4: break;
    default: return CommandReply::failure(CmeError::IncorrectParameters);
    }
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return CommandReply::failure(*error);
    // Manual selection needs an operator argument given in numeric format 2.
    if (cmd.args.size() < 3 || *format != 2)
        return CommandReply::failure(CmeError::IncorrectParameters);
    std::optional<AccessTech> tech;
    if (cmd.args.size() > 3 && !cmd.args[3].empty()) {
        const auto act = parseInt(cmd.args[3]);
        // Technology may be 0 or 2 only; a non-number fails, since an empty optional equals
        // neither.
        if (act != 0 && act != 2)
            return CommandReply::failure(CmeError::IncorrectParameters);
        tech = static_cast<AccessTech>(*act);
    }
    // Mode 4 falls back to automatic selection when the operator is not found or forbidden, while
    // mode 1 reports emergency calls only; no service fails in both modes.
    switch (net.selectManual(cmd.args[2], tech)) {
    case RegisterResult::Ok: return CommandReply::ok();
    case RegisterResult::NoService: break;
    case RegisterResult::NotFound:
    case RegisterResult::Forbidden:
        if (*mode == 4) {
            net.selectAutomatic();
            return CommandReply::ok();
        }
        return CommandReply::failure(CmeError::EmergencyCallsOnly);
    }
    return CommandReply::failure(CmeError::NoNetworkService);
}

CommandReply NetworkCommands::copsList() const
{
    const NetworkState& net = m_model.network();
    CommandReply reply;
    // The reply carries the search duration as its delay on both the timeout and the list path.
    reply.delay = net.searchDuration();
    if (net.searchTimesOut()) {
        reply.final = CommandReply::Final::Cme;
        reply.cme = CmeError::NetworkTimeout;
        return reply;
    }
    std::string line = "+COPS: ";
    // Each result becomes a parenthesised group of state, long and short name, numeric code and
    // technology, followed by a comma; the mode and format ranges end the line.
    for (const auto& [op, state] : net.searchResults()) {
        line += "(" + std::to_string(static_cast<int>(state)) + "," + quoted(text(op.longName)) + ","
            + quoted(text(op.shortName)) + "," + quoted(op.numeric) + ","
            + std::to_string(static_cast<int>(op.tech)) + "),";
    }
    line += ",(0-4),(0-2)";
    reply.lines.push_back(line);
    return reply;
}

} // namespace modemsim
