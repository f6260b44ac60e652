/*
 * Converts between the engine's flat MEC_EngineSmsRecord and the SMS PDUs the card lists, stores
 * and sends. Decoded listings and arrived deliveries are flattened into fixed-size fields: sender
 * or recipient, a six-field time, bounded text and concatenation numbers, with the card's stat
 * mapped to the engine's. Going the other way, userDataOf rebuilds UserData from a record. That
 * UserData goes to encodeDeliver or encodeSubmit: storing picks the PDU type by stat, and sending
 * always builds a submit.
 */
#include "devengine/sms/EngineRecord.h"

#include "devengine/engine/TextBounds.h"
#include "devengine/sms/GsmCharset.h"

#include <cstring>

namespace devengine::sms {
namespace {

using at::ParseResult;

// Writes only the first six slots; the zone offset is dropped, so readTime returns zone 0.
void writeTime(std::uint16_t (&out)[9], const Timestamp& t)
{
    const int fields[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (int i = 0; i < 6; ++i)
        out[i] = std::uint16_t(fields[i]);
}

Timestamp readTime(const std::uint16_t (&in)[9])
{
    return {in[0], in[1], in[2], in[3], in[4], in[5], 0};
}

void writeText(MEC_EngineSmsRecord& r, const UserData& ud)
{
    // UCS-2 and 8-bit data both become MEC_SMS_CODING_TEXT, which userDataOf reads back as UCS-2.
    r.coding = ud.alphabet == Alphabet::Gsm7 ? MEC_SMS_CODING_GSM7 : MEC_SMS_CODING_TEXT;
    copyBounded(reinterpret_cast<char*>(r.text), sizeof r.text, ud.text);
    const std::size_t n = strnlen(reinterpret_cast<const char*>(r.text), sizeof r.text);
    // Bytes up to the first zero, capped at 255 for the octet field.
    r.length = std::uint8_t(n > 255 ? 255 : n);
    if (ud.concatenation) {
        r.isLongMessage = 1;
        r.reference = ud.concatenation->reference;
        r.totalParts = ud.concatenation->total;
        r.partNumber = ud.concatenation->part;
    }
}

// '+4912' is International, '12*#' Unknown, 'Bank' (any other character) Alphanumeric; empty is
// Unknown.
Address addressOf(std::string_view number)
{
    if (!number.empty() && number.front() == '+')
        return {Address::Kind::International, std::string(number)};
    for (char c : number) {
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#'))
            return {Address::Kind::Alphanumeric, std::string(number)};
    }
    return {Address::Kind::Unknown, std::string(number)};
}

std::string fieldText(const char* field, std::size_t width)
{
    return std::string(field, strnlen(field, width));
}

ParseResult<UserData> userDataOf(const MEC_EngineSmsRecord& r)
{
    UserData ud;
    const std::string_view text = recordText(r);
    if (r.coding == MEC_SMS_CODING_GSM7) {
        ud.alphabet = Alphabet::Gsm7;
        // Each text byte becomes one septet (its low 7 bits); writeUserData prefers septets over
        // text.
        for (char c : text)
            ud.septets.push_back(std::uint8_t(c) & 0x7F);
    } else if (r.coding == MEC_SMS_CODING_TEXT) {
        ud.alphabet = Alphabet::Ucs2;
        ud.text = std::string(text);
    } else {
        return ParseResult<UserData>::failure("unknown coding");
    }
    // A reference above 0xFF needs the 16-bit element, e.g. 300 sets wideReference.
    if (r.isLongMessage && r.totalParts > 0 && r.partNumber > 0 && r.partNumber <= r.totalParts)
        ud.concatenation = Concatenation{r.reference, r.totalParts, r.partNumber, r.reference > 0xFF};
    return ud;
}

} // namespace

std::uint8_t engineStatOf(int pduStat)
{
    switch (pduStat) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 4;
    case 3: return 3;
    default: return 5;
    }
}

// Not the inverse for every value: 4, 5 and unknown stats all give 2 (stored unsent).
int pduStatOf(std::uint8_t engineStat)
{
    switch (engineStat) {
    case 1: return 1;
    case 2: return 0;
    case 3: return 3;
    default: return 2;
    }
}

std::string_view recordText(const MEC_EngineSmsRecord& r)
{
    const char* text = reinterpret_cast<const char*>(r.text);
    // 7-bit text outside storage 2 takes the length field, keeping any zero bytes; the rest stops
    // at the first zero.
    if (r.coding == MEC_SMS_CODING_GSM7 && r.storage != 2)
        return std::string_view(text, r.length);
    return std::string_view(text, strnlen(text, sizeof r.text));
}

MEC_EngineSmsRecord recordFromPdu(const ListedPdu& listed, std::uint8_t storage)
{
    MEC_EngineSmsRecord r{};
    r.size = sizeof r;
    // +CMGR listings carry index -1, which becomes 0.
    r.index = std::uint16_t(listed.index < 0 ? 0 : listed.index);
    r.storage = storage;
    r.stat = engineStatOf(listed.stat);
    const Direction direction = listed.stat <= 1 ? Direction::FromCentre : Direction::ToCentre;
    auto pdu = decodePdu(listed.pdu, direction);
    // An undecodable PDU still gives a record, with empty text and coding marked unreadable.
    if (!pdu) {
        r.coding = MEC_SMS_CODING_UNREADABLE;
        return r;
    }
    if (const auto* d = std::get_if<SmsDeliver>(&*pdu)) {
        copyBounded(r.sender, sizeof r.sender, d->originator.text);
        writeTime(r.receivedTime, d->serviceCentreTime);
        writeText(r, d->userData);
    } else if (const auto* s = std::get_if<SmsSubmit>(&*pdu)) {
        copyBounded(r.recipient, sizeof r.recipient, s->destination.text);
        writeText(r, s->userData);
    } else {
        // A delivery report kept on the card is no message of any box.
        const auto& report = std::get<SmsStatusReport>(*pdu);
        // A report fills sender with its recipient and time with its discharge time; stat 5 keeps
        // it out of every box.
        copyBounded(r.sender, sizeof r.sender, report.recipient.text);
        writeTime(r.receivedTime, report.dischargeTime);
        r.coding = MEC_SMS_CODING_TEXT;
        r.stat = 5;
    }
    return r;
}

MEC_EngineSmsRecord recordFromDeliver(const SmsDeliver& d, std::uint8_t storage)
{
    MEC_EngineSmsRecord r{};
    r.size = sizeof r;
    r.storage = storage;
    r.stat = 2;
    copyBounded(r.sender, sizeof r.sender, d.originator.text);
    writeTime(r.receivedTime, d.serviceCentreTime);
    writeText(r, d.userData);
    return r;
}

ParseResult<EncodedPdu> storedPduOf(const MEC_EngineSmsRecord& r)
{
    auto ud = userDataOf(r);
    if (!ud)
        return ParseResult<EncodedPdu>::failure(ud.error());
    // Stats 1 and 2 (read, unread) go back as a deliver with an empty centre (one 00 octet); any
    // other stat as a submit.
    if (r.stat == 1 || r.stat == 2) {
        SmsDeliver d;
        d.originator = addressOf(fieldText(r.sender, sizeof r.sender));
        d.serviceCentreTime = readTime(r.receivedTime);
        d.userData = *ud;
        return encodeDeliver(d);
    }
    SmsSubmit s;
    s.destination = addressOf(fieldText(r.recipient, sizeof r.recipient));
    s.userData = *ud;
    return encodeSubmit(s);
}

ParseResult<EncodedPdu> submitPduOf(const MEC_EngineSmsRecord& r, const SubmitOptions& options)
{
    auto ud = userDataOf(r);
    if (!ud)
        return ParseResult<EncodedPdu>::failure(ud.error());
    SmsSubmit s;
    s.destination = addressOf(fieldText(r.recipient, sizeof r.recipient));
    // An alphanumeric or empty recipient fails before encoding; validity is always relative.
    if (s.destination.kind == Address::Kind::Alphanumeric || s.destination.text.empty())
        return ParseResult<EncodedPdu>::failure("not a phone number");
    s.statusReportRequest = options.statusReport;
    s.validity = {Validity::Format::Relative, options.validity, {}};
    s.userData = *ud;
    return encodeSubmit(s);
}

} // namespace devengine::sms
