#pragma once

#include "devengine/devctl.h"
#include "devengine/sms/MessageListing.h"
#include "devengine/sms/Pdu.h"

namespace devengine::sms {

// The engine's stat (1 read, 2 unread, 3 sent, 4 unsent, 5 other) and the card's PDU-mode
// <stat> (0 unread, 1 read, 2 unsent, 3 sent).
std::uint8_t engineStatOf(int pduStat);
int pduStatOf(std::uint8_t engineStat);

// A stored message as the engine hands it out. A PDU that does not decode is still listed
// (coding MEC_SMS_CODING_UNREADABLE, empty text) so it is never lost from view.
MEC_EngineSmsRecord recordFromPdu(const ListedPdu& listed, std::uint8_t storage);

// An arrived SMS-DELIVER as an inbox record (unread), for messages the card did not store.
MEC_EngineSmsRecord recordFromDeliver(const SmsDeliver& deliver, std::uint8_t storage);

// What the SMS settings add to a message that is sent.
struct SubmitOptions {
    bool statusReport = false;
    std::uint8_t validity = 167;  // relative validity period
};

// The PDU that stores the record on the card (+CMGW): an SMS-DELIVER for inbox stats,
// otherwise an SMS-SUBMIT.
at::ParseResult<EncodedPdu> storedPduOf(const MEC_EngineSmsRecord& record);
// The PDU that sends the record to its recipient (+CMGS).
at::ParseResult<EncodedPdu> submitPduOf(const MEC_EngineSmsRecord& record,
                                        const SubmitOptions& options);

// The text bytes of a record handed to save or send: 7-bit codes take the length field; text
// ends at its first zero.
std::string_view recordText(const MEC_EngineSmsRecord& record);

} // namespace devengine::sms
