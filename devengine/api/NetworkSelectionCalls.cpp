// Network selection: automatic modes, operator search and manual registration.
#include "devengine/api/CallGuard.h"
#include "devengine/at/NetworkParsers.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/TextBounds.h"

#include <algorithm>
#include <string>

using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace {

// Reads and sets how the modem chooses its network, lists the operators it finds and registers on
// one by numeric id. Reading the mode combines +COPS? with the vendor *MDNETMODE preference. A
// +COPS mode other than 0 reports 0; otherwise the preference value is reported, or 5 when the
// modem rejects *MDNETMODE. Setting modes 1, 2 and 5 first returns the modem to automatic +COPS=0
// and then writes the preference, while mode 4 only checks that the modem answers. Searching and
// registering can take minutes, which the 180 s and 120 s limits allow for.
constexpr std::chrono::seconds kSearchTimeout{180};
constexpr std::chrono::seconds kRegisterTimeout{120};

// Maps the +COPS access technology to text: 0, 1 and 3 give "2G", 2, 4, 5 and 6 give "3G", and no
// value or any other gives "".
const char* technologyText(std::optional<int> act)
{
    if (!act)
        return "";
    switch (*act) {
    case 0:
    case 1:
    case 3: return "2G";
    case 2:
    case 4:
    case 5:
    case 6: return "3G";
    default: return "";
    }
}

// Copies one parsed operator into the caller's fixed-size entry, each text cut to its field by
// copyBounded. An operator without a short name shows its long name there.
void fillEntry(MEC_OperatorEntry& entry, const at::OperatorInfo& info)
{
    entry.state = info.stat;
    devengine::copyBounded(entry.longName, sizeof entry.longName, info.longName);
    devengine::copyBounded(entry.shortName, sizeof entry.shortName,
                           info.shortName.empty() ? info.longName : info.shortName);
    devengine::copyBounded(entry.numericId, sizeof entry.numericId, info.numericId);
    devengine::copyBounded(entry.accessTechnology, sizeof entry.accessTechnology,
                           technologyText(info.accessTechnology));
}

} // namespace

extern "C" {

int MEC_GetNetworkSelectMode(uint8_t* mode)
{
    if (!mode)
        return MEC_ERR_BAD_ARGUMENT;
    *mode = 0;
    return devengine::withEngine([mode](Engine& e) {
        Reply cops = e.send("AT+COPS?", "+COPS:");
        if (cops.status != MEC_OK)
            return cops.status;
        const std::string* line = cops.line("+COPS:");
        auto current = line ? at::parseCopsReadResponse(*line, e.charset())
                            : at::ParseResult<at::CurrentOperator>::failure("no line");
        if (!current)
            return int(MEC_ERR_BAD_RESPONSE);
        // Any +COPS mode other than 0 reports 0 without asking the preference.
        if (current->mode != 0) {
            *mode = 0;
            return int(MEC_OK);
        }
        Reply netMode = e.send("AT*MDNETMODE?", "*MDNETMODE:");
        if (netMode.status == MEC_ERR_MODEM_ERROR) {
            *mode = 5;  // a modem without automatic preferences is simply automatic
            return int(MEC_OK);
        }
        if (netMode.status != MEC_OK)
            return netMode.status;
        const std::string* modeLine = netMode.line("*MDNETMODE:");
        auto preference = modeLine ? at::parseMdNetModeReadResponse(*modeLine)
                                   : at::ParseResult<int>::failure("no line");
        if (!preference)
            return int(MEC_ERR_BAD_RESPONSE);
        *mode = static_cast<uint8_t>(*preference);
        return int(MEC_OK);
    });
}

int MEC_SetNetworkSelectMode(uint8_t mode)
{
    // Only modes 1, 2, 4 and 5 are accepted, so other values never reach the modem.
    if (mode != 4 && mode != 5 && mode != 2 && mode != 1)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([mode](Engine& e) {
        if (mode == 4)
            return e.send("AT").status;  // the search itself runs in MEC_GetOperaterList
        // Automatic registration comes first; when it fails, the preference is not written.
        int status = e.send("AT+COPS=0", {}, kRegisterTimeout).status;
        if (status != MEC_OK)
            return status;
        int preference = e.send("AT*MDNETMODE=" + std::to_string(mode)).status;
        // Mode 5 tolerates a modem error from *MDNETMODE, just as the read side reports 5 for such
        // a modem. Other modes pass the preference status on.
        return mode == 5 && preference == MEC_ERR_MODEM_ERROR ? int(MEC_OK) : preference;
    });
}

int MEC_GetOperaterList(MEC_OperatorEntry** buffer, int* count)
{
    // *buffer must have room for MEC_OPERATOR_LIST_MAX entries, because all of them are zeroed
    // before the search. A failed search therefore leaves an empty list and count 0.
    if (!buffer || !*buffer || !count)
        return MEC_ERR_BAD_ARGUMENT;
    MEC_OperatorEntry* entries = *buffer;
    *count = 0;
    std::memset(static_cast<void*>(entries), 0, sizeof(MEC_OperatorEntry) * MEC_OPERATOR_LIST_MAX);
    return devengine::withEngine([entries, count](Engine& e) {
        Reply reply = e.send("AT+COPS=?", "+COPS:", kSearchTimeout);
        if (reply.status != MEC_OK)
            return reply.status;
        // The list may go on over further lines, with or without the prefix.
        const auto& lines = reply.response.lines;
        // Parsing starts at the first line with the +COPS: prefix, dropping any lines before it.
        // Every line after it goes to the parser.
        auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("+COPS:", 0) == 0;
        });
        // A damaged response is rejected as a whole, even when a +COPS: line was found.
        if (first == lines.end() || reply.response.damaged)
            return int(MEC_ERR_BAD_RESPONSE);
        auto operators = at::parseCopsTestResponse(std::vector<std::string>(first, lines.end()),
                                                   e.charset());
        if (!operators)
            return int(MEC_ERR_BAD_RESPONSE);
        int n = 0;
        // Operators beyond MEC_OPERATOR_LIST_MAX are dropped, and count tells how many entries
        // were filled.
        for (const at::OperatorInfo& info : *operators) {
            if (n == MEC_OPERATOR_LIST_MAX)
                break;
            fillEntry(entries[n++], info);
        }
        *count = n;
        return int(MEC_OK);
    });
}

int MEC_SetOperator(const MEC_SelectOperatorRecord* record)
{
    // Only +COPS mode 1 (manual) with format 2 (numeric) is taken.
    if (!record || record->mode != 1 || record->format != 2)
        return MEC_ERR_BAD_ARGUMENT;
    // operatorId need not be null-terminated, because strnlen stops at the field's end.
    std::string id(record->operatorId, strnlen(record->operatorId, sizeof record->operatorId));
    // The id must be 5 or 6 digits: "12345" passes, while "1234A" and "1234" fail.
    bool numeric = id.size() >= 5 && id.size() <= 6
                   && id.find_first_not_of("0123456789") == std::string::npos;
    // Only access technology 0 or 2 is accepted, the values technologyText reads as 2G and 3G.
    uint32_t act = record->accessTechnology;
    if (!numeric || (act != 0 && act != 2))
        return MEC_ERR_BAD_ARGUMENT;
    // Built from the checked values, so id "12345" with act 2 gives AT+COPS=1,2,"12345",2.
    std::string command = "AT+COPS=1,2,\"" + id + "\"," + std::to_string(act);
    return devengine::withEngine(
        [&](Engine& e) { return e.send(command, {}, kRegisterTimeout).status; });
}

} // extern "C"
