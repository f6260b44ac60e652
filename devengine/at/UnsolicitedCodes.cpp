#include "devengine/at/UnsolicitedCodes.h"

#include <array>

namespace devengine::at {
namespace {

struct CodeEntry {
    std::string_view text;
    bool wholeLine;  // the line is exactly the text (no parameters)
    UnsolicitedKind kind;
};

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
        bool match = entry.wholeLine ? line == entry.text
                                     : line.substr(0, entry.text.size()) == entry.text;
        if (match)
            return entry.kind;
    }
    return std::nullopt;
}

bool carriesPdu(UnsolicitedKind kind)
{
    return kind == UnsolicitedKind::NewMessage || kind == UnsolicitedKind::StatusReport;
}

} // namespace devengine::at
