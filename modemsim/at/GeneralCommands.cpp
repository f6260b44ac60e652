/*
 * Registers handlers for the port, identity, radio, character set and signal commands. Identity
 * answers are fixed strings, port settings live in the shared session settings, and radio and SIM
 * state live in the card model. Several names share one handler: &F reuses Z, and each +CGxx
 * identity command is paired with its +Gxx form.
 */
#include "modemsim/at/GeneralCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

namespace modemsim {

namespace {

constexpr const char* kManufacturer = "ModemDesk";
constexpr const char* kModel = "SimCard 3G";
constexpr const char* kRevision = "MDSIM_1.0";
constexpr const char* kImei = "355555000000017";
constexpr const char* kImsi = "460001234567890";

CommandHandler fixedAnswer(std::string line)
{
    // Test answers a bare OK and exec answers the fixed line, while read and write give ERROR.
    return [line](const AtCommand& cmd) {
        if (cmd.form == AtForm::Test)
            return CommandReply::ok();
        return cmd.form == AtForm::Exec ? CommandReply::ok({line}) : CommandReply::error();
    };
}

// Basic commands that only accept the value a host sets anyway (V1, Q0, &C1, ...).
CommandHandler acceptValues(std::initializer_list<const char*> values)
{
    std::vector<std::string> accepted(values.begin(), values.end());
    // The command form is ignored and only the digits after the name are checked. The empty string
    // stands for the bare command, so ATV and ATV1 pass while ATV0 fails.
    return [accepted](const AtCommand& cmd) {
        for (const std::string& v : accepted) {
            if (cmd.value == v)
                return CommandReply::ok();
        }
        return CommandReply::error();
    };
}

} // namespace

void GeneralCommands::registerInto(CommandTable& table)
{
    table["E"] = [this](const AtCommand& c) { return echo(c); };
    table["Z"] = [this](const AtCommand& c) {
        // Only ATZ or ATZ0 resets the session, and other profile numbers give ERROR.
        if (!c.value.empty() && c.value != "0")
            return CommandReply::error();
        m_session.reset();
        return CommandReply::ok();
    };
    // A copy of the Z handler, so AT&F resets the same way.
    table["&F"] = table["Z"];
    table["V"] = acceptValues({"", "1"});
    table["Q"] = acceptValues({"", "0"});
    table["X"] = acceptValues({"", "0", "1", "2", "3", "4"});
    table["&C"] = acceptValues({"", "0", "1"});
    table["&D"] = acceptValues({"", "0", "1", "2"});
    table["I"] = [](const AtCommand&) {
        return CommandReply::ok({std::string("Manufacturer: ") + kManufacturer,
                                 std::string("Model: ") + kModel,
                                 std::string("Revision: ") + kRevision,
                                 std::string("IMEI: ") + kImei});
    };
    table["+CGMI"] = table["+GMI"] = fixedAnswer(kManufacturer);
    table["+CGMM"] = table["+GMM"] = fixedAnswer(kModel);
    table["+CGMR"] = table["+GMR"] = fixedAnswer(kRevision);
    table["+CGSN"] = table["+GSN"] = fixedAnswer(kImei);
    table["+CIMI"] = [this](const AtCommand& c) { return imsi(c); };
    table["+CMEE"] = [this](const AtCommand& c) { return errorMode(c); };
    table["+CFUN"] = [this](const AtCommand& c) { return functionality(c); };
    table["+CSQ"] = [this](const AtCommand& c) { return signalQuality(c); };
    table["+CSCS"] = [this](const AtCommand& c) { return charset(c); };
}

CommandReply GeneralCommands::charset(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok({"+CSCS: (\"IRA\",\"GSM\",\"UCS2\")"});
    case AtForm::Read: return CommandReply::ok({"+CSCS: " + quoted(m_session.charset)});
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Write:
        // Names are compared as given, so "gsm" is rejected, because parseArguments keeps case and
        // only strips the quotes.
        if (cmd.args.size() != 1 || (cmd.args[0] != "IRA" && cmd.args[0] != "GSM" && cmd.args[0] != "UCS2"))
            return CommandReply::failure(CmeError::IncorrectParameters);
        m_session.charset = cmd.args[0];
        return CommandReply::ok();
    }
    return CommandReply::error();
}

CommandReply GeneralCommands::echo(const AtCommand& cmd)
{
    // A bare E counts as E0 and turns echo off.
    if (cmd.value != "" && cmd.value != "0" && cmd.value != "1")
        return CommandReply::error();
    m_session.echo = cmd.value == "1";
    return CommandReply::ok();
}

CommandReply GeneralCommands::errorMode(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Read: return CommandReply::ok({"+CMEE: " + std::to_string(m_session.errorMode)});
    case AtForm::Test: return CommandReply::ok({"+CMEE: (0-2)"});
    case AtForm::Exec: m_session.errorMode = 0; return CommandReply::ok();
    case AtForm::Write: {
        // at(0) is in range for a parsed write, since parseArguments always yields at least one
        // argument. "+CMEE=1,2" still fails the count check.
        const auto mode = parseInt(cmd.args.at(0));
        if (!mode || *mode < 0 || *mode > 2 || cmd.args.size() > 1)
            return CommandReply::error();
        m_session.errorMode = *mode;
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

CommandReply GeneralCommands::functionality(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Read:
        return CommandReply::ok({"+CFUN: " + std::to_string(static_cast<int>(m_model.radioMode()))});
    case AtForm::Test: return CommandReply::ok({"+CFUN: (0,1,4),(0-1)"});
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Write: {
        const auto mode = parseInt(cmd.args.at(0));
        // The reset argument defaults to 0 when absent, so "+CFUN=4" only sets the mode, while
        // "+CFUN=1,1" also restarts the SIM.
        const auto reset = cmd.args.size() > 1 ? parseInt(cmd.args[1]) : std::optional<int>(0);
        if (!mode || (*mode != 0 && *mode != 1 && *mode != 4) || !reset || *reset < 0 || *reset > 1
            || cmd.args.size() > 2)
            return CommandReply::failure(CmeError::IncorrectParameters);
        m_model.setRadioMode(static_cast<RadioMode>(*mode));
        // Only a reset of 1 powers the SIM on and reports the change, whichever of the accepted
        // modes was set.
        if (*reset == 1) {
            m_model.sim().powerOn();
            m_model.simChanged();
        }
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

CommandReply GeneralCommands::signalQuality(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CSQ: (0-31,99),(0-7,99)"});
    if (cmd.form != AtForm::Exec)
        return CommandReply::error();
    // The second field is always 99, and only the first comes from the network model.
    return CommandReply::ok({"+CSQ: " + std::to_string(m_model.network().rssi()) + ",99"});
}

CommandReply GeneralCommands::imsi(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (cmd.form != AtForm::Exec)
        return CommandReply::error();
    // Any error from simNotReady becomes the +CME ERROR code, and only an empty result lets the
    // fixed IMSI out.
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return CommandReply::failure(*error);
    return CommandReply::ok({kImsi});
}

} // namespace modemsim
