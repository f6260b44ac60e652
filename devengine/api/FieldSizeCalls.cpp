// Field sizes per storage: phonebook and message capacities, text lengths and encodings.
#include "devengine/api/CallGuard.h"
#include "devengine/at/MessagingParsers.h"
#include "devengine/at/PhonebookParsers.h"
#include "devengine/at/VendorParsers.h"
#include "devengine/engine/FieldSizes.h"

#include <algorithm>

using devengine::Engine;
using devengine::Reply;
namespace at = devengine::at;

namespace {

// Fills the caller's MEC_EngineFieldSizes for one storage id. Id 2 is answered from defaults and
// the number characters, while ids 0 and 1 map to "SM" or "ME" and query the modem. For ids 0 and
// 1 the modem is asked for phonebook limits (+CPBS, +CPBR=?), message capacity (+CPMS), UCS2
// support (+CSCS=?) and the number characters (*MDNUMCHARS?). These answers are gathered in a
// StorageFacts and handed to fillCardStorageSizes. phonebookLimits and messageCapacity may switch
// the modem's selected storage for a moment, then send a command that selects the earlier one
// again.
std::string numberCharacters(Engine& e)
{
    // Every failure falls through to kDefaultNumberCharacters: a non-OK status, a missing
    // *MDNUMCHARS: line or an unparsable one. The caller never sees an error from this query.
    Reply reply = e.send("AT*MDNUMCHARS?", "*MDNUMCHARS:");
    if (const std::string* line = reply.status == MEC_OK ? reply.line("*MDNUMCHARS:") : nullptr) {
        if (auto chars = at::parseMdNumCharsReadResponse(*line))
            return *chars;
    }
    return devengine::kDefaultNumberCharacters;
}

bool offersUcs2(Engine& e)
{
    // UCS2 counts only as an exact name in the parsed list. An error status, a missing line or a
    // parse failure all give false.
    Reply reply = e.send("AT+CSCS=?", "+CSCS:");
    const std::string* line = reply.status == MEC_OK ? reply.line("+CSCS:") : nullptr;
    auto names = line ? at::parseCscsTestResponse(*line)
                      : at::ParseResult<std::vector<std::string>>::failure("no line");
    return names && std::find(names->begin(), names->end(), "UCS2") != names->end();
}

// The modem may report "MT" for our "ME". For example sameStorage("MT","ME") is true, while
// sameStorage("ME","MT") is false.
bool sameStorage(const std::string& modemName, const char* ours)
{
    return modemName == ours || (std::string(ours) == "ME" && modemName == "MT");
}

// Messages the storage holds: from +CPMS? when it is one of the selected storages, else by
// selecting it as first storage for a moment.
int messageCapacity(Engine& e, const char* storage, int& capacity)
{
    // The totals of the currently selected storages answer directly when ours is among them, so no
    // switch is needed.
    Reply read = e.send("AT+CPMS?", "+CPMS:");
    if (read.status != MEC_OK)
        return read.status;
    const std::string* line = read.line("+CPMS:");
    auto storages = line ? at::parseCpmsReadResponse(*line)
                         : at::ParseResult<std::vector<at::MessageStorage>>::failure("no line");
    if (!storages)
        return MEC_ERR_BAD_RESPONSE;
    for (const at::MessageStorage& s : *storages) {
        if (sameStorage(s.name, storage)) {
            capacity = s.total;
            return MEC_OK;
        }
    }
    // Ours is not among the selected storages, so it is selected as first storage and the write
    // response carries its counts.
    Reply select = e.send(std::string("AT+CPMS=\"") + storage + "\"", "+CPMS:");
    const std::string* selected = select.status == MEC_OK ? select.line("+CPMS:") : nullptr;
    auto first = selected ? at::parseCpmsWriteResponse(*selected)
                          : at::ParseResult<at::MessageStorage>::failure("no line");
    // The earlier first storage is selected again before the result is checked, so the switch is
    // undone even when the select or its parse failed.
    e.send("AT+CPMS=\"" + storages->front().name + "\"", "+CPMS:");
    // An error status from the select wins. Only an OK select with an unusable line becomes
    // MEC_ERR_BAD_RESPONSE.
    if (!first)
        return select.status != MEC_OK ? select.status : int(MEC_ERR_BAD_RESPONSE);
    capacity = first->total;
    return MEC_OK;
}

int phonebookLimits(Engine& e, const char* storage, at::PhonebookLimits& limits)
{
    // The selected phonebook is remembered so it can be put back at the end. If this read fails,
    // previous is empty and no restore is sent.
    Reply current = e.send("AT+CPBS?", "+CPBS:");
    const std::string* currentLine = current.status == MEC_OK ? current.line("+CPBS:") : nullptr;
    auto previous = currentLine ? at::parseCpbsReadResponse(*currentLine)
                                : at::ParseResult<std::string>::failure("no line");
    int status = e.send(std::string("AT+CPBS=\"") + storage + "\"").status;
    if (status == MEC_OK) {
        // The test form reports the index range and text lengths, and it gets a 10 s timeout.
        Reply test = e.send("AT+CPBR=?", "+CPBR:", std::chrono::seconds(10));
        status = test.status;
        if (status == MEC_OK) {
            const std::string* line = test.line("+CPBR:");
            auto parsed = line ? at::parseCpbrTestResponse(*line)
                               : at::ParseResult<at::PhonebookLimits>::failure("no line");
            if (parsed)
                limits = *parsed;
            else
                status = MEC_ERR_BAD_RESPONSE;
        }
    }
    // Runs whatever happened above, so a failed select or query still returns the modem to its
    // earlier phonebook. It is skipped when that phonebook was ours already.
    if (previous && *previous != storage)
        e.send("AT+CPBS=\"" + *previous + "\"");
    return status;
}

} // namespace

extern "C" {

int MEC_GetFieldSizes(MEC_EngineFieldSizes* sizes)
{
    // storageId must be 0 (SIM), 1 (modem memory) or 2 (PC). size must equal this struct's size
    // exactly.
    if (!sizes || sizes->size != sizeof(MEC_EngineFieldSizes) || sizes->storageId > 2)
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storageId = sizes->storageId;
    // The struct is cleared, so the size and storageId read before are written back afterwards.
    devengine::clearOut(sizes);
    sizes->size = sizeof(MEC_EngineFieldSizes);
    sizes->storageId = storageId;
    return devengine::withEngine([sizes, storageId](Engine& e) {
        if (storageId == 2) {
            // The PC storage needs the modem only for the number characters, and only when a card
            // is present.
            std::string chars = e.cardPresent() ? numberCharacters(e)
                                                : devengine::kDefaultNumberCharacters;
            devengine::fillPcStorageSizes(*sizes, chars);
            return int(MEC_OK);
        }
        const char* storage = storageId == 0 ? "SM" : "ME";
        devengine::StorageFacts facts;
        // Any failing query ends the call with its status, leaving the sizes cleared apart from
        // size and storageId.
        int status = phonebookLimits(e, storage, facts.phonebook);
        if (status != MEC_OK)
            return status;
        status = messageCapacity(e, storage, facts.messageCapacity);
        if (status != MEC_OK)
            return status;
        facts.ucs2 = offersUcs2(e);
        facts.numberCharacters = numberCharacters(e);
        devengine::fillCardStorageSizes(*sizes, facts);
        return int(MEC_OK);
    });
}

} // extern "C"
