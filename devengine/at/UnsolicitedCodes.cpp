/*
 * Classifies incoming modem lines as unsolicited reports. matchUnsolicited checks a fixed table
 * and returns the first entry that matches. Call-ending final results go through callEndKind
 * instead, together with mayEndWithCallResult, which tells whether the running command could end
 * with such a line itself. carriesPdu marks the kinds whose next line is a PDU.
 */
#include "devengine/at/UnsolicitedCodes.h"

#include <array>

namespace devengine::at {
namespace {

struct CodeEntry {
    std::string_view text;
    bool wholeLine;  // the line is exactly the text (no parameters)
    UnsolicitedKind kind;
};

// No prefix here begins another one (+CMT: and +CMTI: differ at their fifth character, as do +CDS:
// and +CDSI:), so at most one entry matches a line.
constexpr std::array<CodeEntry, 15> kCodes{{
    {"+CREG:", false, UnsolicitedKind::CircuitRegistration},
    {"+CGREG:", false, UnsolicitedKind::PacketRegistration},
    {"+CEREG:", false, UnsolicitedKind::EpsRegistration},
    {"*MDSIMREADY", true, UnsolicitedKind::SimReady},
    {"*MDRADIO:", false, UnsolicitedKind::Radio},
    {"*MDSUPPLY:", false, UnsolicitedKind::Supply},
    {"RING", true, UnsolicitedKind::Ring},
    {"+CRING:", false, UnsolicitedKind::CellularRing},
    {"+CLIP:", false, UnsolicitedKind::CallerId},
    {"+CCWA:", false, UnsolicitedKind::CallWaiting},
    {"+CMTI:", false, UnsolicitedKind::NewMessageIndex},
    {"+CMT:", false, UnsolicitedKind::NewMessage},
    {"+CDSI:", false, UnsolicitedKind::StatusReportIndex},
    {"+CDS:", false, UnsolicitedKind::StatusReport},
    {"+CUSD:", false, UnsolicitedKind::Ussd},
}};

} // namespace

std::optional<UnsolicitedKind> matchUnsolicited(std::string_view line)
{
    for (const CodeEntry& entry : kCodes) {
        // Whole-line entries must match exactly, so the read answer "*MDSIMREADY: 1" is not taken
        // for the unsolicited code.
        bool match = entry.wholeLine ? line == entry.text
                                     : line.substr(0, entry.text.size()) == entry.text;
        if (match)
            return entry.kind;
    }
    return std::nullopt;
}

std::optional<UnsolicitedKind> callEndKind(std::string_view line)
{
    // Only leading spaces are dropped, so any trailing character makes the line no match.
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    if (line == "NO CARRIER")
        return UnsolicitedKind::CallEnded;
    if (line == "BUSY")
        return UnsolicitedKind::LineBusy;
    if (line == "NO ANSWER")
        return UnsolicitedKind::NoAnswer;
    return std::nullopt;
}

bool mayEndWithCallResult(std::string_view command)
{
    if (command.size() < 3)
        return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    // This is a case-insensitive prefix test: "atd123;" and "ATA" count, while "AT+CHUP" does not.
    return upper(command[0]) == 'A' && upper(command[1]) == 'T' && (upper(command[2]) == 'D' || upper(command[2]) == 'A');
}

bool carriesPdu(UnsolicitedKind kind)
{
    return kind == UnsolicitedKind::NewMessage || kind == UnsolicitedKind::StatusReport;
}

} // namespace devengine::at
