#pragma once

#include <string>

namespace modemsim {

// What the SIM lets through right now.
enum class SimStatus { Absent, PinRequired, PukRequired, Ready, Blocked };

// Outcome of a code operation on the SIM.
enum class SimResult { Ok, NotInserted, PinRequired, PukRequired, WrongPassword, Blocked, BadArgument };

// Owns the SIM card's lock: presence, PIN and PUK with their attempt counters, the PIN request.
class SimLock {
public:
    static constexpr int kPinAttempts = 3;
    static constexpr int kPukAttempts = 10;

    SimLock(std::string pin = "1234", std::string puk = "12345678");

    SimStatus status() const { return m_status; }
    int pinAttemptsLeft() const { return m_pinAttempts; }
    int pukAttemptsLeft() const { return m_pukAttempts; }
    bool pinRequestEnabled() const { return m_pinRequest; }
    const std::string& pin() const { return m_pin; }
    const std::string& puk() const { return m_puk; }

    SimResult enterPin(const std::string& pin);
    SimResult enterPuk(const std::string& puk, const std::string& newPin);
    SimResult setPinRequest(bool enabled, const std::string& pin);
    SimResult changePin(const std::string& oldPin, const std::string& newPin);

    // The card is switched on (or the SIM inserted): it asks for the PIN when the request is on.
    void powerOn();
    void remove();
    void insert();
    void setPinRequestEnabled(bool enabled) { m_pinRequest = enabled; }
    // Forces the SIM into the PUK state, as after three wrong PINs.
    void lockWithPuk();

    // A PIN: 4 to 8 digits. A PUK has exactly 8.
    static bool isValidCode(const std::string& code);

private:
    SimResult checkReady() const;
    SimResult verifyPin(const std::string& pin);

    SimStatus m_status = SimStatus::Ready;
    std::string m_pin;
    std::string m_puk;
    int m_pinAttempts = kPinAttempts;
    int m_pukAttempts = kPukAttempts;
    bool m_pinRequest = false;
};

} // namespace modemsim
