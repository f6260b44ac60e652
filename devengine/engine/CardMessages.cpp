/*
 * Turns the modem's SMS reports into the program's callbacks and gives the helpers that read from
 * card storage. handleMessageReport sorts each report by kind. A +CMTI index is announced as it
 * stands. A +CMT PDU is decoded: class 0 is shown as a flash message, and any other class is saved
 * to the PC database, then announced. A +CDS report is decoded and announced. For +CDSI, the
 * report is read off the card, announced and then deleted. initMessaging must run first, because
 * the reports must arrive as hex PDUs.
 */
#include "devengine/engine/CardMessages.h"

#include "devengine/db/PcMessages.h"
#include "devengine/engine/EngineHooks.h"
#include "devengine/sms/EngineRecord.h"
#include "devengine/sms/Pdu.h"

#include <cstdio>

namespace devengine {
namespace {

std::string timeText(const sms::Timestamp& t)
{
    // Eighty bytes leave room for fields outside their usual range; snprintf would cut the text
    // rather than overrun it.
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// TP-ST values below 0x20 say the message reached its recipient.
std::uint8_t reportStatusOf(std::uint8_t tpStatus)
{
    // A status such as 0x10 becomes 0. A status such as 0x41 is passed through unchanged.
    return tpStatus < 0x20 ? 0 : tpStatus;
}

void announceReport(const sms::SmsStatusReport& report)
{
    EngineHooks::instance().smsReportArrived(reportStatusOf(report.status), report.recipient.text,
                                             timeText(report.dischargeTime));
}

// A message routed to the program directly: class 0 is shown and not kept; any other is kept
// in the PC storage, so that nothing the network delivered is lost.
void takeRoutedMessage(Engine& engine, const std::string& pduHex)
{
    auto pdu = sms::decodePdu(pduHex, sms::Direction::FromCentre);
    const auto* deliver = pdu ? std::get_if<sms::SmsDeliver>(&*pdu) : nullptr;
    // A PDU that fails to decode, or is not an SMS-DELIVER, is dropped without a callback.
    if (!deliver)
        return;
    if (deliver->messageClass == 0) {
        EngineHooks::instance().flashSmsArrived(deliver->originator.text, deliver->userData.text);
        return;
    }
    MEC_EngineSmsRecord record = sms::recordFromDeliver(*deliver, kPcStorage);
    const int status = engine.withDatabase([&record](EngineDatabase& db) {
        return insertPcMessage(db.handle(), record) ? int(MEC_OK) : int(MEC_ERR_DATABASE);
    });
    // The program hears of a stored message only when the database insert succeeded.
    if (status == MEC_OK)
        EngineHooks::instance().smsArrived(kPcStorage, record.index);
}

void takeStoredReport(Engine& engine, std::string_view line)
{
    auto stored = sms::parseStoredIndication(line);
    const int storage = stored ? storageCodeOf(stored->storage) : -1;
    // Memory names other than SM, ME or MT give -1, and the report is ignored.
    if (storage < 0)
        return;
    sms::ListedPdu listed;
    // If the read fails, the report is neither announced nor deleted.
    if (readCardMessage(engine, std::uint8_t(storage), unsigned(stored->index), listed) != MEC_OK)
        return;
    auto pdu = sms::decodePdu(listed.pdu, sms::Direction::FromCentre);
    if (const auto* report = pdu ? std::get_if<sms::SmsStatusReport>(&*pdu) : nullptr) {
        announceReport(*report);
        // A report read out is of no further use on the card, whose storage is small.
        engine.send("AT+CMGD=" + std::to_string(stored->index));
    }
}

} // namespace

const char* memoryNameOf(std::uint8_t storage)
{
    // The PC storage and unknown codes give nullptr, which selectMemory turns into
    // MEC_ERR_BAD_ARGUMENT.
    return storage == kSimStorage ? "SM" : storage == kModemStorage ? "ME" : nullptr;
}

int storageCodeOf(std::string_view memory)
{
    if (memory == "SM")
        return kSimStorage;
    if (memory == "ME" || memory == "MT")
        return kModemStorage;
    return -1;
}

int selectMemory(Engine& engine, std::uint8_t storage, bool forWriting)
{
    const char* name = memoryNameOf(storage);
    if (!name)
        return MEC_ERR_BAD_ARGUMENT;
    std::string memory = std::string("\"") + name + "\"";
    // For storage 0, a read sends AT+CPMS="SM" and a write sends AT+CPMS="SM","SM". The third
    // memory is never sent.
    return engine.send("AT+CPMS=" + memory + (forWriting ? "," + memory : ""), "+CPMS:").status;
}

int readCardMessage(Engine& engine, std::uint8_t storage, unsigned index, sms::ListedPdu& out)
{
    if (int status = selectMemory(engine, storage, false); status != MEC_OK)
        return status;
    Reply reply = engine.send("AT+CMGR=" + std::to_string(index), "+CMGR:");
    if (reply.status != MEC_OK)
        return reply.status;
    auto listed = sms::parseCmgrPduResponse(reply.response.lines);
    if (!listed)
        return MEC_ERR_BAD_RESPONSE;
    out = *listed;
    // The index requested takes the place of whatever the parsed answer held.
    out.index = int(index);
    return MEC_OK;
}

int initMessaging(Engine& engine)
{
    if (int status = engine.send("AT+CMGF=0").status; status != MEC_OK)
        return status;
    // Sent only after PDU mode was accepted, so the report PDUs are hex that decodePdu can read.
    return engine.send("AT+CNMI=2,1,0,1,0").status;
}

void handleMessageReport(Engine& engine, const at::UnsolicitedReport& report)
{
    using Kind = at::UnsolicitedKind;
    switch (report.kind) {
    case Kind::NewMessageIndex: {
        auto stored = sms::parseStoredIndication(report.line);
        const int storage = stored ? storageCodeOf(stored->storage) : -1;
        // Only the slot is announced; the message itself is not read here.
        if (storage >= 0)
            EngineHooks::instance().smsArrived(std::uint8_t(storage), std::uint32_t(stored->index));
        return;
    }
    case Kind::NewMessage:
        takeRoutedMessage(engine, report.pdu);
        return;
    case Kind::StatusReport: {
        auto pdu = sms::decodePdu(report.pdu, sms::Direction::FromCentre);
        // The report comes inside the line, so nothing is read from or deleted on the card, unlike
        // with +CDSI.
        if (const auto* r = pdu ? std::get_if<sms::SmsStatusReport>(&*pdu) : nullptr)
            announceReport(*r);
        return;
    }
    case Kind::StatusReportIndex:
        takeStoredReport(engine, report.line);
        return;
    default:
        // Kinds that are not SMS reports are left to other handlers.
        return;
    }
}

} // namespace devengine
