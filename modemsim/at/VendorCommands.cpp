/*
 * Handles the vendor *MD commands and produces vendor unsolicited reports. The command handlers
 * read or set the model and the session directly. reports compares the model's radio, supply level
 * and SIM state with a snapshot taken at construction or at the previous call, and returns one
 * line per change. acceptHostChanges moves only the radio snapshot forward, so a radio change made
 * before it is not reported.
 */
#include "modemsim/at/VendorCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

namespace modemsim {

VendorCommands::VendorCommands(CardModel& model, SessionSettings& session)
    : m_model(model),
      m_session(session),
      m_lastSupply(model.supplyLevel()),
      m_lastSimReady(model.simInitialised()),
      m_lastRadioOn(model.network().radioOn())
{
}

void VendorCommands::registerInto(CommandTable& table)
{
    table["*MDURC"] = [this](const AtCommand& c) { return urc(c); };
    table["*MDSUPPLY"] = [this](const AtCommand& c) { return supply(c); };
    table["*MDSIMREADY"] = [this](const AtCommand& c) { return simReady(c); };
    table["*MDNETMODE"] = [this](const AtCommand& c) { return netMode(c); };
    table["*MDNUMCHARS"] = [this](const AtCommand& c) { return numberCharacters(c); };
}

CommandReply VendorCommands::urc(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Read)
        return CommandReply::ok({"*MDURC: " + std::to_string(m_session.vendorReports ? 1 : 0)});
    if (cmd.form != AtForm::Write || cmd.args.size() != 1)
        return CommandReply::error();
    const auto on = parseInt(cmd.args[0]);
    // An unparsable value is nullopt, which compares unequal to both 0 and 1, so the dereference
    // below sees only 0 or 1.
    if (on != 0 && on != 1)
        return CommandReply::failure(CmeError::IncorrectParameters);
    m_session.vendorReports = *on == 1;
    return CommandReply::ok();
}

CommandReply VendorCommands::supply(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Read)
        return CommandReply::error();
    return CommandReply::ok({"*MDSUPPLY: " + std::to_string(m_model.supplyLevel())});
}

CommandReply VendorCommands::simReady(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Read)
        return CommandReply::error();
    return CommandReply::ok({"*MDSIMREADY: " + std::to_string(m_model.simInitialised() ? 1 : 0)});
}

CommandReply VendorCommands::netMode(const AtCommand& cmd)
{
    NetworkState& net = m_model.network();
    switch (cmd.form) {
    case AtForm::Read: return CommandReply::ok({"*MDNETMODE: " + std::to_string(net.autoPreference())});
    case AtForm::Test: return CommandReply::ok({"*MDNETMODE: (1,2,5)"});
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Write: {
        const auto mode = cmd.args.size() == 1 ? parseInt(cmd.args[0]) : std::nullopt;
        // The value is checked before the SIM, so an invalid mode answers incorrect parameters
        // even while the SIM is locked.
        if (!mode
            || (*mode != NetworkState::kAutomatic && *mode != NetworkState::kPrefer3G
                && *mode != NetworkState::kPrefer2G))
            return CommandReply::failure(CmeError::IncorrectParameters);
        if (auto error = SimCommands::simNotReady(m_model.sim()))
            return CommandReply::failure(*error);
        net.setAutoPreference(*mode);
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

CommandReply VendorCommands::numberCharacters(const AtCommand& cmd)
{
    if (cmd.form != AtForm::Read)
        return CommandReply::error();
    return CommandReply::ok({std::string("*MDNUMCHARS: ") + quoted(kNumberCharacters)});
}

std::vector<std::string> VendorCommands::reports()
{
    std::vector<std::string> lines;
    const bool radioOn = m_model.network().radioOn();
    if (radioOn != m_lastRadioOn)
        lines.push_back(std::string("*MDRADIO: ") + (radioOn ? "1" : "0"));
    if (m_model.supplyLevel() != m_lastSupply)
        lines.push_back("*MDSUPPLY: " + std::to_string(m_model.supplyLevel()));
    // SIM readiness is reported only when it turns on; going back to not initialised produces no
    // line.
    if (m_model.simInitialised() && !m_lastSimReady)
        lines.push_back("*MDSIMREADY");
    // The snapshots move on before the *MDURC setting is checked, so changes that happen while it
    // is 0 are dropped, not held until reports are turned on.
    m_lastRadioOn = radioOn;
    m_lastSupply = m_model.supplyLevel();
    m_lastSimReady = m_model.simInitialised();
    if (!m_session.vendorReports)
        lines.clear();
    return lines;
}

void VendorCommands::acceptHostChanges()
{
    // Only the radio snapshot moves, so supply and SIM changes still show in the next reports
    // call.
    m_lastRadioOn = m_model.network().radioOn();
}

} // namespace modemsim
