#pragma once

#include "devengine/at/ParseResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// SMS transfer-layer PDUs (3GPP TS 23.040) as the modem hands them over in PDU mode
// (3GPP TS 27.005): the SMSC address, then the TPDU. Free functions, no I/O.
namespace devengine::sms {

// An address field: international numbers carry a leading '+', alphanumeric senders their text.
struct Address {
    enum class Kind { Unknown, International, National, Alphanumeric };
    Kind kind = Kind::Unknown;
    std::string text;

    bool operator==(const Address&) const = default;
};

// Service-centre time stamp: local time and the zone's offset from UTC in quarter hours.
struct Timestamp {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zoneQuarters = 0;

    bool operator==(const Timestamp&) const = default;
};

enum class Alphabet { Gsm7, Data8, Ucs2 };

// The information element that makes a message one part of a concatenated message.
struct Concatenation {
    std::uint16_t reference = 0;
    std::uint8_t total = 0;
    std::uint8_t part = 0;  // from 1
    bool wideReference = false;  // 16-bit reference (element 0x08) rather than 8-bit (0x00)

    bool operator==(const Concatenation&) const = default;
};

// The user data: the text in UTF-8 (8-bit data as Latin-1), and what the header said. For
// encoding a 7-bit text, septets (unpacked, one per byte) win over text when not empty.
struct UserData {
    Alphabet alphabet = Alphabet::Gsm7;
    std::string text;
    std::vector<std::uint8_t> septets;
    std::optional<Concatenation> concatenation;

    bool operator==(const UserData&) const = default;
};

// The parts of the data coding scheme the program acts on.
struct DataCoding {
    Alphabet alphabet = Alphabet::Gsm7;
    int messageClass = -1;  // 0..3, or -1 when the scheme names none
    bool compressed = false;
};

struct SmsDeliver {
    Address serviceCentre;
    Address originator;
    std::uint8_t protocolId = 0;
    std::uint8_t codingScheme = 0;
    int messageClass = -1;
    Timestamp serviceCentreTime;
    bool statusReportIndication = false;
    UserData userData;
};

// Validity period of a submitted message: relative (one octet) is what the program sends.
struct Validity {
    enum class Format { None, Relative, Enhanced, Absolute };
    Format format = Format::None;
    std::uint8_t relative = 0;
    Timestamp absolute;
};

struct SmsSubmit {
    Address serviceCentre;  // empty: the modem's default centre (+CSCA)
    std::uint8_t messageReference = 0;
    Address destination;
    std::uint8_t protocolId = 0;
    std::uint8_t codingScheme = 0;
    Validity validity;
    bool statusReportRequest = false;
    bool rejectDuplicates = false;
    UserData userData;
};

struct SmsStatusReport {
    Address serviceCentre;
    std::uint8_t messageReference = 0;
    Address recipient;
    Timestamp serviceCentreTime;
    Timestamp dischargeTime;
    std::uint8_t status = 0;  // TP-ST: 0x00..0x1F delivered, above pending or failed
};

using Pdu = std::variant<SmsDeliver, SmsSubmit, SmsStatusReport>;

// Which way the PDU travels, which decides how its message type reads: messages received
// (+CMT, +CDS, stored with stat 0 or 1) come from the centre; stored outgoing ones go to it.
enum class Direction { FromCentre, ToCentre };

// Decodes a PDU given as hex digits (as +CMGL, +CMGR, +CMT and +CDS carry it). Lenient where
// nothing is lost (a user-data length that runs past the data is cut to the data); refuses a
// PDU whose fields do not fit (truncated, a header longer than the data, unknown type).
at::ParseResult<Pdu> decodePdu(std::string_view hex, Direction direction);

// Reads a data coding scheme octet (3GPP TS 23.038, clause 4).
DataCoding readDataCoding(std::uint8_t scheme);

// Encoders; each returns the PDU as upper-case hex with the SMSC address first (one "00"
// octet for an empty centre) and sets *tpduLength to the octets after it (the length
// +CMGS and +CMGW ask for). The user data must fit one message: 140 octets with its header.
struct EncodedPdu {
    std::string hex;
    int tpduLength = 0;
};
at::ParseResult<EncodedPdu> encodeSubmit(const SmsSubmit& submit);
at::ParseResult<EncodedPdu> encodeDeliver(const SmsDeliver& deliver);
at::ParseResult<EncodedPdu> encodeStatusReport(const SmsStatusReport& report);

} // namespace devengine::sms
