#pragma once

#include "devengine/DeviceSelection.h"
#include "modemsim/card/SimulatedCard.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// A modem that misbehaves: the simulated card behind a link that spoils the Nth answer to a given
// command (drops it, garbles it or turns it into ERROR), stays silent, floods unsolicited reports,
// and vanishes and comes back. Hand Links() to EngineHarness::UseLinks. Thread-safe: the engine's
// threads write through the link while the test changes the script.
class HostileModem {
public:
    enum class Fault { Drop, Garble, Error };

    explicit HostileModem(const std::string& scenario = "ready");
    ~HostileModem();
    HostileModem(const HostileModem&) = delete;
    HostileModem& operator=(const HostileModem&) = delete;

    // The nth time (from 1) command (e.g. "AT+CFUN?") is sent, its answer is spoiled.
    void Spoil(const std::string& command, int nth, Fault fault);
    // While silent the modem takes every command and answers none, and sends no report.
    void SetSilent(bool silent);
    // count copies of report (e.g. "+CREG: 1") arrive at once.
    void Flood(const std::string& report, int count);
    // The modem goes from the USB bus (its port closes) and comes back.
    void Vanish();
    void ComeBack();

    // How often command was sent.
    int Sent(const std::string& command) const;
    // Every command sent with its count, for a failing test to say.
    std::string SentCounts() const;
    // A command went to the card and its final result has not come back yet: the modem is at
    // work in real time, so a test does not move the clock on meanwhile.
    bool Answering() const;
    devengine::LinkFactory Links();
    modemsim::SimulatedCard& Card() { return *m_card; }

    struct Script;

private:
    std::shared_ptr<modemsim::SimulatedCard> m_card;
    std::shared_ptr<Script> m_script;
};
