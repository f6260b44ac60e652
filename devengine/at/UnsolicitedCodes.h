#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devengine::at {

// The unsolicited result codes the engine listens to.
enum class UnsolicitedKind {
    CircuitRegistration,  // +CREG:
    PacketRegistration,   // +CGREG:
    EpsRegistration,      // +CEREG:
    SimReady,             // *MDSIMREADY
    Radio,                // *MDRADIO:
    Supply,               // *MDSUPPLY:
    Ring,                 // RING
    CellularRing,         // +CRING:
    CallerId,             // +CLIP:
    CallWaiting,          // +CCWA:
    NewMessageIndex,      // +CMTI:
    NewMessage,           // +CMT: (a PDU line follows)
    StatusReport,         // +CDS: (a PDU line follows)
    StatusReportIndex,    // +CDSI:
    Ussd,                 // +CUSD:
    CallEnded,            // NO CARRIER while no command runs
};

// One unsolicited report: its code line and, for codes that carry one, the PDU line after it.
struct UnsolicitedReport {
    UnsolicitedKind kind;
    std::string line;
    std::string pdu;

    bool operator==(const UnsolicitedReport&) const = default;
};

// Recognises an unsolicited code line. "NO CARRIER" is only unsolicited while no command runs,
// which the channel decides; it is not matched here.
std::optional<UnsolicitedKind> matchUnsolicited(std::string_view line);

// True for codes whose PDU comes on the following line.
bool carriesPdu(UnsolicitedKind kind);

} // namespace devengine::at
