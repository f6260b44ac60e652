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
    CallEnded,            // NO CARRIER while no command runs that may end so
    LineBusy,             // BUSY, likewise
    NoAnswer,             // NO ANSWER, likewise
};

// One unsolicited report: its code line and, for codes that carry one, the PDU line after it.
struct UnsolicitedReport {
    UnsolicitedKind kind;
    std::string line;
    std::string pdu;

    bool operator==(const UnsolicitedReport&) const = default;
};

// Recognises an unsolicited code line. "NO CARRIER", "BUSY" and "NO ANSWER" are final results
// as well; the channel decides when they are unsolicited (callEndKind), they are not matched here.
std::optional<UnsolicitedKind> matchUnsolicited(std::string_view line);

// The call report a "NO CARRIER", "BUSY" or "NO ANSWER" line is when it is no command's answer.
std::optional<UnsolicitedKind> callEndKind(std::string_view line);

// Whether a command may end with one of those lines as its own final result: a dial or an
// answer (ATD..., ATA). Any other command never does, so such a line in its answer is a call
// ending at that moment.
bool mayEndWithCallResult(std::string_view command);

// True for codes whose PDU comes on the following line.
bool carriesPdu(UnsolicitedKind kind);

} // namespace devengine::at
