// Supplementary services of this build: caller identification and the emergency numbers.
#include "devengine/api/CallGuard.h"
#include "devengine/at/PhonebookParsers.h"
#include "devengine/engine/TextBounds.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace {

// Numbers that are emergency numbers whatever the SIM holds.
constexpr const char* kAlwaysEmergency[] = {"112", "911"};

// Turns caller identification on or off with +CLIP and builds the emergency number list. The list
// starts with 112 and 911 and adds the numbers read from the SIM's "EN" phonebook, skipping
// duplicates, up to MEC_EMERGENCY_ENTRIES. Reading EN selects that phonebook for a moment and then
// selects the earlier one again, even when the read fails.
int readEmergencyNumbers(Engine& e, std::vector<std::string>& numbers)
{
    Reply current = e.send("AT+CPBS?", "+CPBS:");
    const std::string* currentLine = current.status == MEC_OK ? current.line("+CPBS:") : nullptr;
    auto previous = currentLine ? at::parseCpbsReadResponse(*currentLine)
                                : at::ParseResult<std::string>::failure("no line");
    int status = e.send("AT+CPBS=\"EN\"").status;
    if (status == MEC_OK) {
        Reply test = e.send("AT+CPBR=?", "+CPBR:");
        const std::string* testLine = test.status == MEC_OK ? test.line("+CPBR:") : nullptr;
        auto limits = testLine ? at::parseCpbrTestResponse(*testLine)
                               : at::ParseResult<at::PhonebookLimits>::failure("no line");
        // An error status from the test command wins over a parse failure. The listing below can
        // still replace this status.
        status = test.status != MEC_OK ? test.status : limits ? int(MEC_OK) : int(MEC_ERR_BAD_RESPONSE);
        if (limits && at::phonebookCapacity(*limits) > 0) {
            // Reads no more entries than the list holds. For example, firstIndex 1 and lastIndex
            // 50 with MEC_EMERGENCY_ENTRIES at 8 read indexes 1 to 8.
            int last = std::min(limits->lastIndex, limits->firstIndex + MEC_EMERGENCY_ENTRIES - 1);
            Reply list = e.send("AT+CPBR=" + std::to_string(limits->firstIndex) + ","
                                    + std::to_string(last),
                                "+CPBR:", std::chrono::seconds(10));
            status = list.status;
            for (const std::string& line : list.response.lines) {
                // Lines that do not parse or carry an empty number are skipped.
                if (auto entry = at::parseCpbrExecResponse(line, e.charset()); entry && !entry->number.empty())
                    numbers.push_back(entry->number);
            }
        }
    }
    // Restores the earlier phonebook whatever happened above, unless it was EN already.
    if (previous && *previous != "EN")
        e.send("AT+CPBS=\"" + *previous + "\"");
    return status;
}

} // namespace

extern "C" {

int MEC_CallerModeSetCmd(int32_t on)
{
    if (on != 0 && on != 1)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine(
        [on](Engine& e) { return e.send(on ? "AT+CLIP=1" : "AT+CLIP=0").status; });
}

int MEC_GetEmergencyCall(MEC_EmergencyList* list)
{
    if (!list)
        return MEC_ERR_BAD_ARGUMENT;
    devengine::clearOut(list);
    std::vector<std::string> simNumbers;
    // A failed SIM read still leaves the list filled with the fixed numbers, but the call then
    // returns the failure's status.
    int status =
        devengine::withEngine([&](Engine& e) { return readEmergencyNumbers(e, simNumbers); });
    std::vector<std::string> numbers(std::begin(kAlwaysEmergency), std::end(kAlwaysEmergency));
    for (const std::string& number : simNumbers) {
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    std::size_t slot = 0;
    for (const std::string& number : numbers) {
        if (slot == MEC_EMERGENCY_ENTRIES)
            break;
        // Each number is cut to MEC_EMERGENCY_ENTRY_SIZE by copyBounded.
        devengine::copyBounded(list->number[slot++], MEC_EMERGENCY_ENTRY_SIZE, number);
    }
    return status;
}

} // extern "C"
