/*
 * Maps the SIM lock's state and results onto AT answers for the PIN commands. Each handler reads
 * or drives the SimLock held by the card model. After any call that tries a password, it calls
 * simChanged on the model whatever the result. replyFor turns the lock's SimResult into OK or a
 * +CME ERROR. simNotReady is also used by other command sets that need an unlocked SIM.
 */
#include "modemsim/at/SimCommands.h"

#include "modemsim/at/AtText.h"

namespace modemsim {

void SimCommands::registerInto(CommandTable& table)
{
    table["+CPIN"] = [this](const AtCommand& c) { return cpin(c); };
    table["+CPINR"] = [this](const AtCommand& c) { return cpinr(c); };
    table["+CLCK"] = [this](const AtCommand& c) { return clck(c); };
    table["+CPWD"] = [this](const AtCommand& c) { return cpwd(c); };
}

std::optional<CmeError> SimCommands::simNotReady(const SimLock& sim)
{
    switch (sim.status()) {
    case SimStatus::Ready: return std::nullopt;
    case SimStatus::Absent: return CmeError::SimNotInserted;
    case SimStatus::PinRequired: return CmeError::SimPinRequired;
    case SimStatus::PukRequired: return CmeError::SimPukRequired;
    // A blocked SIM has no error of its own here and is reported as a SIM failure, as is any
    // status value outside the listed cases.
    case SimStatus::Blocked: return CmeError::SimFailure;
    }
    return CmeError::SimFailure;
}

CommandReply SimCommands::replyFor(SimResult result)
{
    switch (result) {
    case SimResult::Ok: return CommandReply::ok();
    case SimResult::NotInserted: return CommandReply::failure(CmeError::SimNotInserted);
    case SimResult::PinRequired: return CommandReply::failure(CmeError::SimPinRequired);
    case SimResult::PukRequired: return CommandReply::failure(CmeError::SimPukRequired);
    case SimResult::WrongPassword: return CommandReply::failure(CmeError::IncorrectPassword);
    case SimResult::Blocked: return CommandReply::failure(CmeError::SimFailure);
    case SimResult::BadArgument: return CommandReply::failure(CmeError::IncorrectParameters);
    }
    return CommandReply::failure(CmeError::Unknown);
}

CommandReply SimCommands::cpin(const AtCommand& cmd)
{
    SimLock& sim = m_model.sim();
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok();
    case AtForm::Read:
        switch (sim.status()) {
        case SimStatus::Ready: return CommandReply::ok({"+CPIN: READY"});
        case SimStatus::PinRequired: return CommandReply::ok({"+CPIN: SIM PIN"});
        case SimStatus::PukRequired: return CommandReply::ok({"+CPIN: SIM PUK"});
        // Only Absent, Blocked or an unlisted status reach here, since the three other states are
        // answered above, so simNotReady returns an error and the dereference holds.
        default: return CommandReply::failure(*simNotReady(sim));
        }
    case AtForm::Write: {
        if (cmd.args.empty() || cmd.args.size() > 2)
            return CommandReply::failure(CmeError::IncorrectParameters);
        // With the SIM already unlocked no password is expected, so any PIN entry is refused.
        if (sim.status() == SimStatus::Ready)
            return CommandReply::failure(CmeError::NotAllowed);
        // In the PUK state the first argument is the PUK and the second the new PIN, empty when
        // left out; in every other state, Absent and Blocked included, the lock itself judges the
        // single PIN.
        const SimResult result = sim.status() == SimStatus::PukRequired
            ? sim.enterPuk(cmd.args[0], cmd.args.size() > 1 ? cmd.args[1] : std::string())
            : sim.enterPin(cmd.args[0]);
        m_model.simChanged();
        return replyFor(result);
    }
    case AtForm::Exec: break;
    }
    return CommandReply::error();
}

CommandReply SimCommands::cpinr(const AtCommand& cmd)
{
    const SimLock& sim = m_model.sim();
    // The absent check comes before the form, so even the test form answers SIM not inserted when
    // there is no card.
    if (sim.status() == SimStatus::Absent)
        return CommandReply::failure(CmeError::SimNotInserted);
    const std::string pin = "+CPINR: \"SIM PIN\"," + std::to_string(sim.pinAttemptsLeft()) + ","
        + std::to_string(SimLock::kPinAttempts);
    const std::string puk = "+CPINR: \"SIM PUK\"," + std::to_string(sim.pukAttemptsLeft()) + ","
        + std::to_string(SimLock::kPukAttempts);
    switch (cmd.form) {
    case AtForm::Test: return CommandReply::ok();
    case AtForm::Exec: return CommandReply::ok({pin, puk});
    case AtForm::Write:
        if (cmd.args.size() != 1)
            return CommandReply::failure(CmeError::IncorrectParameters);
        if (equalsIgnoringCase(cmd.args[0], "SIM PIN"))
            return CommandReply::ok({pin});
        if (equalsIgnoringCase(cmd.args[0], "SIM PUK"))
            return CommandReply::ok({puk});
        // An unknown code name is not an error: it answers OK with no lines.
        return CommandReply::ok();
    case AtForm::Read: break;
    }
    return CommandReply::error();
}

CommandReply SimCommands::clck(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CLCK: (\"SC\")"});
    if (cmd.form != AtForm::Write || cmd.args.size() < 2)
        return CommandReply::error();
    if (!equalsIgnoringCase(cmd.args[0], "SC"))
        return CommandReply::failure(CmeError::NotSupported);
    SimLock& sim = m_model.sim();
    // The lock must be ready, so even the query (mode 2) fails while a PIN or PUK is pending.
    if (auto error = simNotReady(sim))
        return CommandReply::failure(*error);
    const auto mode = parseInt(cmd.args[1]);
    if (mode == 2)
        return CommandReply::ok({"+CLCK: " + std::to_string(sim.pinRequestEnabled() ? 1 : 0)});
    // A nullopt mode from unparsable text compares unequal to both 0 and 1 and lands here; setting
    // also needs the password as a third argument.
    if ((mode != 0 && mode != 1) || cmd.args.size() < 3)
        return CommandReply::failure(CmeError::IncorrectParameters);
    const SimResult result = sim.setPinRequest(*mode == 1, cmd.args[2]);
    m_model.simChanged();
    return replyFor(result);
}

CommandReply SimCommands::cpwd(const AtCommand& cmd)
{
    if (cmd.form == AtForm::Test)
        return CommandReply::ok({"+CPWD: (\"SC\",8)"});
    if (cmd.form != AtForm::Write || cmd.args.size() != 3)
        return CommandReply::error();
    if (!equalsIgnoringCase(cmd.args[0], "SC"))
        return CommandReply::failure(CmeError::NotSupported);
    // There is no ready check here: whatever changePin returns, mapped by replyFor, is the answer.
    const SimResult result = m_model.sim().changePin(cmd.args[1], cmd.args[2]);
    m_model.simChanged();
    return replyFor(result);
}

} // namespace modemsim
