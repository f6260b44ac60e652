#include "modemsim/at/MessagingCommands.h"

#include "modemsim/at/AtText.h"
#include "modemsim/at/SimCommands.h"

namespace modemsim {

namespace {

int capacityOf(const std::string& storage)
{
    return storage == "SM" ? MessagingCommands::kSimCapacity : MessagingCommands::kModemCapacity;
}

bool isKnownStorage(const std::string& storage)
{
    return storage == "SM" || storage == "ME" || storage == "MT";
}

bool isServiceCentre(const std::string& number)
{
    if (number.empty() || number.size() > 32)
        return false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (!(c >= '0' && c <= '9') && !(c == '+' && i == 0))
            return false;
    }
    return true;
}

} // namespace

void MessagingCommands::registerInto(CommandTable& table)
{
    table["+CSCA"] = [this](const AtCommand& c) { return serviceCentre(c); };
    table["+CSMP"] = [this](const AtCommand& c) { return sendParameters(c); };
    table["+CPMS"] = [this](const AtCommand& c) { return storages(c); };
}

// SMS commands wait for the SIM's files: a SIM that is ready but still loading is busy.
std::optional<CmeError> MessagingCommands::notReady() const
{
    if (auto error = SimCommands::simNotReady(m_model.sim()))
        return error;
    if (!m_model.simInitialised())
        return CmeError::SimBusy;
    return std::nullopt;
}

CommandReply MessagingCommands::serviceCentre(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        return CommandReply::ok({"+CSCA: " + quoted(m_model.smsCentre()) + ","
                                 + std::to_string(m_model.smsCentreType())});
    }
    if (cmd.form != AtForm::Write || cmd.args.size() > 2 || !isServiceCentre(cmd.args[0]))
        return CommandReply::failure(CmeError::IncorrectParameters);
    const bool international = cmd.args[0].front() == '+';
    const auto type = cmd.args.size() > 1 ? parseInt(cmd.args[1])
                                          : std::optional<int>(international ? 145 : 129);
    if (type != 145 && type != 129)
        return CommandReply::failure(CmeError::IncorrectParameters);
    m_model.setSmsCentre(cmd.args[0], *type);
    return CommandReply::ok();
}

CommandReply MessagingCommands::sendParameters(const AtCommand& cmd)
{
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok();
    case AtForm::Exec: return CommandReply::error();
    case AtForm::Read: {
        const auto& p = m_sendParameters;
        return CommandReply::ok({"+CSMP: " + std::to_string(p[0]) + "," + std::to_string(p[1]) + ","
                                 + std::to_string(p[2]) + "," + std::to_string(p[3])});
    }
    case AtForm::Write: {
        if (cmd.args.size() > 4)
            return CommandReply::failure(CmeError::IncorrectParameters);
        std::array<int, 4> next = m_sendParameters;
        for (std::size_t i = 0; i < cmd.args.size(); ++i) {
            if (cmd.args[i].empty())
                continue;
            const auto value = parseInt(cmd.args[i]);
            if (!value || *value < 0 || *value > 255)
                return CommandReply::failure(CmeError::IncorrectParameters);
            next[i] = *value;
        }
        m_sendParameters = next;
        return CommandReply::ok();
    }
    }
    return CommandReply::error();
}

CommandReply MessagingCommands::storages(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CPMS: (\"SM\",\"ME\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")"});
    if (cmd.form == AtForm::Exec)
        return CommandReply::error();
    if (auto error = notReady())
        return CommandReply::failure(*error);
    if (cmd.form == AtForm::Read) {
        std::string line = "+CPMS: ";
        for (std::size_t i = 0; i < m_storages.size(); ++i) {
            line += (i ? "," : "") + quoted(m_storages[i]) + ",0,"
                + std::to_string(capacityOf(m_storages[i]));
        }
        return CommandReply::ok({line});
    }
    if (cmd.args.size() > 3)
        return CommandReply::failure(CmeError::IncorrectParameters);
    std::array<std::string, 3> next = m_storages;
    for (std::size_t i = 0; i < cmd.args.size(); ++i) {
        if (!isKnownStorage(cmd.args[i]))
            return CommandReply::failure(CmeError::IncorrectParameters);
        next[i] = cmd.args[i];
    }
    m_storages = next;
    std::string line = "+CPMS: ";
    for (std::size_t i = 0; i < m_storages.size(); ++i)
        line += (i ? "," : "") + std::string("0,") + std::to_string(capacityOf(m_storages[i]));
    return CommandReply::ok({line});
}

} // namespace modemsim
