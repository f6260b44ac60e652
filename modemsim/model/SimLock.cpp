/*
 * Models the SIM as a status plus PIN and PUK attempt counters. Code operations first consult the
 * status through checkReady. PIN checks go through verifyPin, which refills the counter on success
 * and switches to PukRequired when it runs out. A PUK unblock sets a new PIN, refills both
 * counters and turns the PIN request on. insert rebuilds the status from the counters and the
 * request, so a card pulled while locked comes back locked.
 */
#include "modemsim/model/SimLock.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace modemsim {

SimLock::SimLock(std::string pin, std::string puk) : m_pin(std::move(pin)), m_puk(std::move(puk)) {}

bool SimLock::isValidCode(const std::string& code)
{
    // The length check allows 4 to 8 characters, and all of them must be ASCII digits.
    return code.size() >= 4 && code.size() <= 8
        && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
}

SimResult SimLock::checkReady() const
{
    switch (m_status) {
    case SimStatus::Absent: return SimResult::NotInserted;
    case SimStatus::PinRequired: return SimResult::PinRequired;
    case SimStatus::PukRequired: return SimResult::PukRequired;
    case SimStatus::Blocked: return SimResult::Blocked;
    case SimStatus::Ready: return SimResult::Ok;
    }
    // Reached only for a status value outside the enumerators.
    return SimResult::Blocked;
}

// A wrong PIN costs one attempt; the last one locks the PIN behind the PUK (the answer is still
// "incorrect password", as real cards give it; the next command meets the PUK).
SimResult SimLock::verifyPin(const std::string& pin)
{
    if (pin == m_pin) {
        m_pinAttempts = kPinAttempts;
        return SimResult::Ok;
    }
    // Example: from 3, wrong PINs leave 2, then 1, then 0; the third one switches the status.
    if (--m_pinAttempts <= 0) {
        m_pinAttempts = 0;
        m_status = SimStatus::PukRequired;
    }
    return SimResult::WrongPassword;
}

SimResult SimLock::enterPin(const std::string& pin)
{
    if (m_status == SimStatus::Ready)
        return SimResult::Ok;
    // PukRequired, Blocked and Absent report their own state without spending an attempt.
    if (m_status != SimStatus::PinRequired)
        return checkReady();
    // A malformed PIN is rejected before verifyPin, so it costs no attempt.
    if (!isValidCode(pin))
        return SimResult::BadArgument;
    const SimResult result = verifyPin(pin);
    if (result == SimResult::Ok)
        m_status = SimStatus::Ready;
    return result;
}

SimResult SimLock::enterPuk(const std::string& puk, const std::string& newPin)
{
    // Outside the PUK state, the first argument is treated as a PIN entry and newPin is ignored.
    if (m_status != SimStatus::PukRequired)
        return m_status == SimStatus::PinRequired ? enterPin(puk) : checkReady();
    // Format errors cost no PUK attempt.
    if (puk.size() != 8 || !isValidCode(puk) || !isValidCode(newPin))
        return SimResult::BadArgument;
    if (puk != m_puk) {
        // After ten wrong PUKs the card is Blocked; since the counter stays 0, insert restores
        // Blocked as well.
        if (--m_pukAttempts <= 0) {
            m_pukAttempts = 0;
            m_status = SimStatus::Blocked;
        }
        return SimResult::WrongPassword;
    }
    m_pin = newPin;
    m_pinAttempts = kPinAttempts;
    m_pukAttempts = kPukAttempts;
    // Unblocking always leaves the PIN request on, so the next powerOn asks for the new PIN.
    m_pinRequest = true;
    m_status = SimStatus::Ready;
    return SimResult::Ok;
}

SimResult SimLock::setPinRequest(bool enabled, const std::string& pin)
{
    if (const SimResult ready = checkReady(); ready != SimResult::Ok)
        return ready;
    if (!isValidCode(pin))
        return SimResult::BadArgument;
    // Shares the counter with enterPin, so three wrong PINs here lock a Ready card behind the PUK.
    const SimResult result = verifyPin(pin);
    if (result == SimResult::Ok)
        m_pinRequest = enabled;
    return result;
}

SimResult SimLock::changePin(const std::string& oldPin, const std::string& newPin)
{
    if (const SimResult ready = checkReady(); ready != SimResult::Ok)
        return ready;
    if (!isValidCode(oldPin) || !isValidCode(newPin))
        return SimResult::BadArgument;
    const SimResult result = verifyPin(oldPin);
    if (result == SimResult::Ok)
        m_pin = newPin;
    return result;
}

void SimLock::powerOn()
{
    // Only Ready moves back to PinRequired; other states are left as they are.
    if (m_status == SimStatus::Ready && m_pinRequest)
        m_status = SimStatus::PinRequired;
}

void SimLock::remove()
{
    m_status = SimStatus::Absent;
}

void SimLock::insert()
{
    if (m_status != SimStatus::Absent)
        return;
    m_status = m_pinAttempts == 0 ? SimStatus::PukRequired
        : m_pinRequest           ? SimStatus::PinRequired
                                 : SimStatus::Ready;
    // Checked last so that a spent PUK counter overrides the choice above.
    if (m_pukAttempts == 0)
        m_status = SimStatus::Blocked;
}

void SimLock::lockWithPuk()
{
    m_pinRequest = true;
    m_pinAttempts = 0;
    m_status = m_pukAttempts == 0 ? SimStatus::Blocked : SimStatus::PukRequired;
}

} // namespace modemsim
