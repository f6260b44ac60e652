// Messages of the three storages: SIM and modem memory over AT in PDU mode, PC in db.dat.
#include "devengine/api/CallGuard.h"
#include "devengine/api/SmsSettings.h"
#include "devengine/db/PcMessages.h"
#include "devengine/engine/CardMessages.h"
#include "devengine/engine/EngineSettings.h"
#include "devengine/sms/EngineRecord.h"

using devengine::Engine;
using devengine::Reply;
namespace sms = devengine::sms;

namespace devengine {
namespace {

// Loads, walks, reads, stores, sends, deletes and marks messages, with card storages below
// kPcStorage reached over AT and kPcStorage in the database. A card load selects the memory, lists
// every message with AT+CMGL=4, turns each listed PDU into a record and replaces the engine's
// message list. MEC_GetFirstMessage and MEC_GetNextMessage then walk that list, and a PC load
// fills it from the database instead. Saving and sending encode the record into a PDU first and
// write it after the prompt with +CMGW or +CMGS, with send options taken from the engine's SMS
// settings. Single reads, deletes and status changes go straight to the card or database.
constexpr auto kListTimeout = std::chrono::milliseconds(30000);
// The network may take its time to accept a message.
constexpr auto kSendTimeout = std::chrono::milliseconds(60000);

// The SubmitOptions defaults hold when no SMS configuration exists. Otherwise a non-zero
// statusReport asks for a report and the stored validity becomes a relative validity.
sms::SubmitOptions submitOptions()
{
    sms::SubmitOptions options;
    if (auto config = EngineSettings::instance().smsConfig()) {
        options.statusReport = config->statusReport != 0;
        options.validity = relativeValidityOf(config->validity);
    }
    return options;
}

int loadCard(Engine& e, std::uint8_t storage)
{
    // The storage is selected before listing, so that +CMGL lists that storage.
    if (int status = selectMemory(e, storage, false); status != MEC_OK)
        return status;
    // Status 4 lists all messages in PDU mode, and a full store may take up to the 30 s limit.
    Reply reply = e.send("AT+CMGL=4", "+CMGL:", kListTimeout);
    if (reply.status != MEC_OK)
        return reply.status;
    std::vector<MEC_EngineSmsRecord> records;
    for (const sms::ListedPdu& listed : sms::parseCmglPduResponse(reply.response.lines))
        records.push_back(sms::recordFromPdu(listed, storage));
    const bool empty = records.empty();
    e.messages().replace(storage, std::move(records));
    // An empty storage still replaces the list, so an earlier load's records are not walked, but
    // the call reports MEC_ERR_NOTHING_STORED.
    return empty ? int(MEC_ERR_NOTHING_STORED) : int(MEC_OK);
}

int loadPc(Engine& e)
{
    std::vector<MEC_EngineSmsRecord> records;
    int status = withDb(e, [&records](sqlite3* db) {
        auto loaded = loadPcMessages(db);
        if (loaded)
            records = std::move(*loaded);
        return loaded.has_value();
    });
    // A failed database read returns before the list is touched, keeping the earlier one.
    if (status != MEC_OK)
        return status;
    const bool empty = records.empty();
    e.messages().replace(kPcStorage, std::move(records));
    return empty ? int(MEC_ERR_NOTHING_STORED) : int(MEC_OK);
}

// Writes the PDU after the "> " prompt; a prompt or answer that does not come is cancelled
// with ESC by the channel.
Reply sendPdu(Engine& e, const std::string& command, const sms::EncodedPdu& pdu,
              const std::string& prefix, std::chrono::milliseconds timeout)
{
    // The command carries the TPDU length, not the length of the hex text: a 23-octet TPDU gives
    // AT+CMGS=23. The hex goes along as the command's data.
    return e.send(at::AtCommand{command + std::to_string(pdu.tpduLength), prefix, timeout, pdu.hex});
}

int saveOnCard(Engine& e, MEC_EngineSmsRecord& record)
{
    // A record that cannot be encoded as a stored PDU is a bad argument, found before the modem is
    // used.
    auto pdu = sms::storedPduOf(record);
    if (!pdu)
        return MEC_ERR_BAD_ARGUMENT;
    if (int status = selectMemory(e, record.storage, true); status != MEC_OK)
        return status;
    Reply reply = sendPdu(e, "AT+CMGW=", *pdu, "+CMGW:", kListTimeout);
    if (reply.status != MEC_OK)
        return reply.status;
    const std::string* line = reply.line("+CMGW:");
    auto index = line ? sms::parseCmgwWriteResponse(*line) : at::ParseResult<int>::failure("none");
    if (!index)
        return MEC_ERR_BAD_RESPONSE;
    // The index the modem stored the message under is written back into the caller's record.
    record.index = std::uint16_t(*index);
    return MEC_OK;
}

bool validStorage(std::uint8_t storage)
{
    return storage <= kPcStorage;
}

} // namespace
} // namespace devengine

extern "C" {

int MEC_InitSmsSet(void)
{
    return devengine::withEngine([](Engine& e) { return devengine::initMessaging(e); });
}

int MEC_LoadMessages(uint8_t storage)
{
    if (!devengine::validStorage(storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([storage](Engine& e) {
        return storage == devengine::kPcStorage ? devengine::loadPc(e)
                                                : devengine::loadCard(e, storage);
    });
}

int MEC_GetFirstMessage(uint8_t, MEC_EngineSmsRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    // The storage to walk is read from record->storage, and the list walked is the one the last
    // load filled.
    const uint8_t storage = record->storage;
    return devengine::withEngine(
        [&](Engine& e) { return e.messages().first(storage, *record); });
}

int MEC_GetNextMessage(MEC_EngineSmsRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    return devengine::withEngine([&](Engine& e) { return e.messages().next(storage, *record); });
}

int MEC_GetMessage(uint32_t index, MEC_EngineSmsRecord* record)
{
    // Indexes above 0xFFFF are rejected, as a record's index is 16 bits wide.
    if (!record || !devengine::validStorage(record->storage) || index > 0xFFFF)
        return MEC_ERR_BAD_ARGUMENT;
    const uint8_t storage = record->storage;
    return devengine::withEngine([&](Engine& e) {
        // PC messages come from the database by index. Card messages are read from the modem, not
        // from the loaded list.
        if (storage == devengine::kPcStorage) {
            return devengine::withDb(e, [&](sqlite3* db) {
                auto found = devengine::loadPcMessage(db, index);
                if (found)
                    *record = *found;
                return found.has_value();
            });
        }
        sms::ListedPdu listed;
        if (int status = devengine::readCardMessage(e, storage, index, listed); status != MEC_OK)
            return status;
        *record = sms::recordFromPdu(listed, storage);
        return int(MEC_OK);
    });
}

int MEC_SaveMessage(MEC_EngineSmsRecord* record)
{
    if (!record || !devengine::validStorage(record->storage))
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([record](Engine& e) {
        if (record->storage == devengine::kPcStorage)
            return devengine::withDb(e, [record](sqlite3* db) { return devengine::insertPcMessage(db, *record); });
        return devengine::saveOnCard(e, *record);
    });
}

int MEC_SendMessage(MEC_EngineSmsRecord* record)
{
    if (!record)
        return MEC_ERR_BAD_ARGUMENT;
    // Encoding happens before the engine is used, so a record that cannot be encoded never reaches
    // the modem.
    auto pdu = sms::submitPduOf(*record, devengine::submitOptions());
    if (!pdu)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([&](Engine& e) {
        return devengine::sendPdu(e, "AT+CMGS=", *pdu, "+CMGS:", devengine::kSendTimeout).status;
    });
}

int MEC_DeleteMessage(uint32_t index, uint8_t storage)
{
    if (!devengine::validStorage(storage) || index > 0xFFFF)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([=](Engine& e) {
        if (storage == devengine::kPcStorage)
            return devengine::withDb(e, [=](sqlite3* db) { return devengine::deletePcMessage(db, index); });
        // The storage is selected first, because +CMGD deletes from the selected memory.
        if (int status = devengine::selectMemory(e, storage, false); status != MEC_OK)
            return status;
        return e.send("AT+CMGD=" + std::to_string(index)).status;
    });
}

int MEC_SetMessageStatus(uint32_t index, uint8_t read, uint8_t storage)
{
    if (!devengine::validStorage(storage) || index > 0xFFFF)
        return MEC_ERR_BAD_ARGUMENT;
    return devengine::withEngine([=](Engine& e) {
        if (storage == devengine::kPcStorage) {
            // The PC stat is set to 1 for read and 2 for unread.
            return devengine::withDb(
                e, [=](sqlite3* db) { return devengine::setPcMessageStat(db, index, read ? 1 : 2); });
        }
        // A card marks a message read when it is read out; no standard command marks it unread.
        if (!read)
            return int(MEC_ERR_NOT_SUPPORTED);
        sms::ListedPdu listed;
        // Reading the message out is what marks it read on the card; the read PDU itself is not
        // used.
        return devengine::readCardMessage(e, storage, index, listed);
    });
}

} // extern "C"
