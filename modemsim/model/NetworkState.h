#pragma once

#include "modemsim/model/Operator.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

// What the networks around the card offer, before radio and SIM are taken into account.
enum class NetworkCondition { Home, Roaming, Searching, Denied, Limited, NoNetwork };

// The <stat> field of the registration reports.
enum class RegStatus { NotRegistered = 0, Home = 1, Searching = 2, Denied = 3, Unknown = 4, Roaming = 5 };

enum class ServiceDomain { CsOnly, PsOnly, CsPs };

enum class SelectionMode { Automatic = 0, Manual = 1, Deregistered = 2 };

// Entry state of an operator search result, as the operator list reports it.
enum class OperatorState { Unknown = 0, Available = 1, Current = 2, Forbidden = 3 };

// Outcome of a registration request.
enum class RegisterResult { Ok, NoService, NotFound, Forbidden };

// Owns the radio side of the card: radio on/off, the network condition, the operators in
// reach, the selection mode and the registration it leads to, the signal.
class NetworkState {
public:
    NetworkState();

    // Inputs: the world around the card.
    void setRadioOn(bool on) { m_radioOn = on; }
    bool radioOn() const { return m_radioOn; }
    void setSimReady(bool ready) { m_simReady = ready; }
    void setCondition(NetworkCondition c) { m_condition = c; }
    NetworkCondition condition() const { return m_condition; }
    void setDomain(ServiceDomain d) { m_domain = d; }
    ServiceDomain domain() const { return m_domain; }
    void setOperators(std::vector<Operator> operators) { m_operators = std::move(operators); }
    const std::vector<Operator>& operators() const { return m_operators; }
    void setHomeNumeric(std::string numeric) { m_homeNumeric = std::move(numeric); }
    void setRssi(int rssi) { m_rssi = rssi; }
    // Automatic selection modes: plain automatic, preferring 3G, preferring 2G.
    static constexpr int kAutomatic = 5;
    static constexpr int kPrefer3G = 2;
    static constexpr int kPrefer2G = 1;
    void setAutoPreference(int preference) { m_autoPreference = preference; }
    int autoPreference() const { return m_autoPreference; }

    // How long an operator search takes, and whether it ends in a network time-out.
    void setSearchDuration(std::chrono::milliseconds d) { m_searchDuration = d; }
    std::chrono::milliseconds searchDuration() const { return m_searchDuration; }
    void setSearchTimesOut(bool timesOut) { m_searchTimesOut = timesOut; }
    bool searchTimesOut() const { return m_searchTimesOut; }

    // Selection, as +COPS drives it.
    SelectionMode selectionMode() const { return m_mode; }
    void selectAutomatic();
    void deregister();
    RegisterResult selectManual(const std::string& numeric, std::optional<AccessTech> tech);

    // Results.
    RegStatus csStatus() const;
    RegStatus psStatus() const;
    bool registered() const;
    // The operator the card is registered on, when it is.
    const Operator* currentOperator() const;
    std::vector<std::pair<Operator, OperatorState>> searchResults() const;
    // Received signal strength 0..31, 99 when nothing can be measured.
    int rssi() const;
    int lac() const { return 0x2A1F; }
    int cellId() const { return 0x0B3C; }

private:
    RegStatus baseStatus() const;
    const Operator* findOperator(const std::string& numeric, std::optional<AccessTech> tech) const;
    const Operator* automaticChoice() const;
    AccessTech preferredTech() const;

    bool m_radioOn = true;
    bool m_simReady = true;
    NetworkCondition m_condition = NetworkCondition::Home;
    ServiceDomain m_domain = ServiceDomain::CsPs;
    std::vector<Operator> m_operators;
    std::string m_homeNumeric;
    SelectionMode m_mode = SelectionMode::Automatic;
    std::optional<Operator> m_manualChoice;
    int m_rssi = 20;
    int m_autoPreference = kAutomatic;
    std::chrono::milliseconds m_searchDuration{3000};
    bool m_searchTimesOut = false;
};

} // namespace modemsim
