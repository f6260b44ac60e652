#pragma once

#include "modemsim/model/CallTable.h"
#include "modemsim/model/MessageStore.h"
#include "modemsim/model/NetworkState.h"
#include "modemsim/model/PhonebookStore.h"
#include "modemsim/model/SimLock.h"

#include <chrono>
#include <deque>
#include <map>
#include <string>

namespace modemsim {

// Functional level of the card, as +CFUN numbers it.
enum class RadioMode { Minimum = 0, Full = 1, Offline = 4 };

// How much of the card's own dialect it speaks. A card of another make answers the standard
// commands only, and may take fewer forms of them.
struct CardDialect {
    bool vendorCommands = true;       // the *MD commands and their reports
    int highestRegistrationReports = 2;  // the highest <n> +CREG= and +CGREG= take
    bool packedUssd = false;          // USSD strings as packed GSM 7-bit hex, both ways

    bool operator==(const CardDialect&) const = default;
};

// A packet data context the host defined with +CGDCONT.
struct PdpContext {
    std::string type;
    std::string apn;
    std::string address;
};
// The card's contexts by context id; a fresh card has context 1 with no access point name.
using PdpContexts = std::map<int, PdpContext>;

// Owns everything a simulated card knows: its SIM, its radio and network, its supply level and
// the settings the host stores in it. No I/O; the AT server reads and drives it.
class CardModel {
public:
    explicit CardModel(std::string pin = "1234", std::string puk = "12345678");

    SimLock& sim() { return m_sim; }
    const SimLock& sim() const { return m_sim; }
    NetworkState& network() { return m_network; }
    const NetworkState& network() const { return m_network; }

    const CardDialect& dialect() const { return m_dialect; }
    void setDialect(const CardDialect& dialect) { m_dialect = dialect; }

    RadioMode radioMode() const { return m_radioMode; }
    void setRadioMode(RadioMode mode);

    // Supply level as the host's supply gauge reads it (0 means no supply).
    int supplyLevel() const { return m_supplyLevel; }
    void setSupplyLevel(int level) { m_supplyLevel = level; }

    const std::string& smsCentre() const { return m_smsCentre; }
    int smsCentreType() const { return m_smsCentreType; }
    void setSmsCentre(std::string number, int type);

    // Short messages: the two memories, what the network delivers next (PDUs, flash or not),
    // delivery reports to pass on, and a send the network will refuse.
    MessageStore& messages() { return m_messages; }
    const MessageStore& messages() const { return m_messages; }
    struct Arrival {
        std::string pdu;
        bool flash = false;
    };
    std::deque<Arrival>& arrivals() { return m_arrivals; }
    std::deque<std::string>& deliveryReports() { return m_deliveryReports; }
    bool failNextSend() const { return m_failNextSend; }
    void setFailNextSend(bool fail) { m_failNextSend = fail; }
    int nextMessageReference() { return m_messageReference = (m_messageReference + 1) % 256; }

    // Contacts of the SIM's and the modem's phonebooks.
    PhonebookStore& phonebook() { return m_phonebook; }
    const PhonebookStore& phonebook() const { return m_phonebook; }

    CallTable& calls() { return m_calls; }
    const CallTable& calls() const { return m_calls; }

    PdpContexts& contexts() { return m_contexts; }
    const PdpContexts& contexts() const { return m_contexts; }

    // Keeps the network's view of the SIM in step after every SIM change.
    void simChanged();

    // A SIM that has just become ready still loads its files for a while before it is
    // initialised; the card finishes that with finishSimInit().
    bool simInitialised() const { return m_simInitialised; }
    bool simInitPending() const { return m_sim.status() == SimStatus::Ready && !m_simInitialised; }
    void finishSimInit();
    // Switched off and on again: radio on, the SIM locked again when its PIN request is on and
    // loading its files anew.
    void powerCycle();
    std::chrono::milliseconds simInitDuration() const { return m_simInitDuration; }
    void setSimInitDuration(std::chrono::milliseconds d) { m_simInitDuration = d; }

private:
    SimLock m_sim;
    NetworkState m_network;
    CardDialect m_dialect;
    RadioMode m_radioMode = RadioMode::Full;
    int m_supplyLevel = 200;
    std::string m_smsCentre = "+8613800100500";
    int m_smsCentreType = 145;
    bool m_simInitialised = false;
    MessageStore m_messages;
    std::deque<Arrival> m_arrivals;
    std::deque<std::string> m_deliveryReports;
    bool m_failNextSend = false;
    int m_messageReference = 0;
    PhonebookStore m_phonebook;
    CallTable m_calls;
    PdpContexts m_contexts{{1, {"IP", "", ""}}};
    std::chrono::milliseconds m_simInitDuration{1500};
};

} // namespace modemsim
