/*
 * Decodes hex PDUs from the modem into SmsDeliver, SmsSubmit or SmsStatusReport and encodes those
 * structs back into hex. Decoding turns the hex into octets and passes one OctetReader through
 * readCentre and then the type's field readers, in TPDU order. Each reader checks that its octets
 * are there before taking them. Encoding appends octets to one vector for the centre and one for
 * the TPDU, and finish joins them as hex and records the TPDU length. readDataCoding and
 * codingSchemeOf read and write the coding scheme.
 */
#include "devengine/at/ModemText.h"
#include "devengine/sms/GsmCharset.h"
#include "devengine/sms/Pdu.h"
#include "devengine/sms/SeptetPacking.h"

#include "platform/core/Utf.h"

namespace devengine::sms {
namespace {

using at::ParseResult;

// Decoding bound only; numericAddress refuses more than 20 digits when encoding.
constexpr std::size_t kMaxAddressDigits = 40;   // more than any network sends (20)
// Length-octet limit: the type octet plus 11 octets of BCD digits.
constexpr std::size_t kMaxCentreOctets = 12;
// One message's user data; for 7-bit text 140*8/7 = 160 septets.
constexpr std::size_t kMaxUserDataOctets = 140;
// Concatenation element ids: 8-bit reference (3 octets) and 16-bit reference (4 octets).
constexpr std::uint8_t kConcat8 = 0x00;
constexpr std::uint8_t kConcat16 = 0x08;

// Reads octets in order; every read is checked, so a short PDU ends as an error, never a
// read past the end.
class OctetReader {
public:
    explicit OctetReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // take, here and skip check nothing; each read below calls has first or stays within
    // remaining, which keeps m_pos at most the size.
    bool has(std::size_t n) const { return m_bytes.size() - m_pos >= n; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    std::uint8_t take() { return m_bytes[m_pos++]; }
    const std::uint8_t* here() const { return m_bytes.data() + m_pos; }
    void skip(std::size_t n) { m_pos += n; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Nibbles 0..14 map to digits, '*', '#' and a..c; 0xF is the filler of an odd digit count and
// gives '\0', which readBcd drops.
char bcdDigit(unsigned nibble)
{
    static const char kDigits[] = "0123456789*#abc";
    return nibble < 15 ? kDigits[nibble] : '\0';
}

std::string readBcd(const std::uint8_t* data, std::size_t digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits; ++i) {
        // Low nibble first: octets 21 F3 with 3 digits read "123".
        const unsigned nibble = (i % 2 == 0) ? data[i / 2] & 0x0F : data[i / 2] >> 4;
        if (char c = bcdDigit(nibble))
            out.push_back(c);
    }
    return out;
}

Address::Kind kindOf(std::uint8_t typeOfAddress)
{
    // Type-of-number bits 4..6: 0x91 gives 1 (International), 0xA1 2 (National), 0xD0 5
    // (Alphanumeric), 0x81 0 (Unknown).
    switch ((typeOfAddress >> 4) & 0x07) {
    case 1: return Address::Kind::International;
    case 2: return Address::Kind::National;
    case 5: return Address::Kind::Alphanumeric;
    default: return Address::Kind::Unknown;
    }
}

Address makeAddress(std::uint8_t typeOfAddress, const std::uint8_t* data, std::size_t octets,
                    std::size_t digits)
{
    Address address;
    address.kind = kindOf(typeOfAddress);
    if (address.kind == Address::Kind::Alphanumeric) {
        // For alphanumeric addresses the digit count is in semi-octets, so it holds digits*4/7
        // septets: 10 semi-octets (40 bits) give 5.
        address.text = gsmSeptetsToUtf8(unpackSeptets(data, octets, digits * 4 / 7));
    } else {
        address.text = readBcd(data, digits);
        // The '+' is added only when there are digits, so an empty international number stays
        // empty.
        if (address.kind == Address::Kind::International && !address.text.empty())
            address.text.insert(0, 1, '+');
    }
    return address;
}

// TP address: length in digits, type, digits.
ParseResult<Address> readAddress(OctetReader& in)
{
    if (!in.has(2))
        return ParseResult<Address>::failure("address cut short");
    const std::size_t digits = in.take();
    const std::uint8_t type = in.take();
    // Digits pack two per octet, rounded up: 11 digits take 6 octets, the last high nibble being
    // filler.
    const std::size_t octets = (digits + 1) / 2;
    if (digits > kMaxAddressDigits || !in.has(octets))
        return ParseResult<Address>::failure("address longer than the PDU allows");
    Address address = makeAddress(type, in.here(), octets, digits);
    in.skip(octets);
    return address;
}

// SMSC address: length in octets (type included), type, digits.
ParseResult<Address> readCentre(OctetReader& in)
{
    if (!in.has(1))
        return ParseResult<Address>::failure("empty PDU");
    const std::size_t octets = in.take();
    // A zero length means no centre address; the result is an empty Unknown address.
    if (octets == 0)
        return Address{};
    if (octets > kMaxCentreOctets || !in.has(octets))
        return ParseResult<Address>::failure("service centre address cut short");
    const std::uint8_t type = in.take();
    // The length counts the type octet, so 07 91 plus 6 octets give 12 nibbles; a trailing F
    // filler leaves 11 digits.
    Address address = makeAddress(type, in.here(), octets - 1, (octets - 1) * 2);
    in.skip(octets - 1);
    return address;
}

// Semi-octets are swapped: the low nibble holds the tens, so 0x21 reads 12.
int swappedBcd(std::uint8_t octet) { return (octet & 0x0F) * 10 + (octet >> 4); }

ParseResult<Timestamp> readTimestamp(OctetReader& in)
{
    if (!in.has(7))
        return ParseResult<Timestamp>::failure("time stamp cut short");
    Timestamp t;
    const int yy = swappedBcd(in.take());
    // Two-digit years below 70 fall in 2000+, the rest in 1900+: 0x50 reads 5, giving 2000 + 5;
    // 0x58 reads 85, giving 1900 + 85.
    t.year = yy < 70 ? 2000 + yy : 1900 + yy;
    t.month = swappedBcd(in.take());
    t.day = swappedBcd(in.take());
    t.hour = swappedBcd(in.take());
    t.minute = swappedBcd(in.take());
    t.second = swappedBcd(in.take());
    const std::uint8_t zone = in.take();
    // The zone is swapped BCD with bit 3 as the sign, leaving 3 bits for the tens: 0x80 is +8
    // quarters, 0x88 is -8.
    const int quarters = (zone & 0x07) * 10 + (zone >> 4);
    t.zoneQuarters = (zone & 0x08) ? -quarters : quarters;
    return t;
}

// Reads the information elements of a user-data header; a header whose elements run past it
// is refused, an element that is not understood is passed over.
bool readHeader(const std::uint8_t* data, std::size_t length, UserData& ud)
{
    std::size_t pos = 0;
    while (pos < length) {
        // Each element needs its id and length octets and then its whole body inside the header,
        // or the header is refused.
        if (length - pos < 2)
            return false;
        const std::uint8_t id = data[pos];
        const std::size_t size = data[pos + 1];
        pos += 2;
        if (length - pos < size)
            return false;
        const std::uint8_t* e = data + pos;
        Concatenation c;
        bool concat = false;
        // Concatenation elements of the wrong size are passed over like unknown ones; a later
        // valid one replaces an earlier one.
        if (id == kConcat8 && size == 3) {
            c = {e[0], e[1], e[2], false};
            concat = true;
        } else if (id == kConcat16 && size == 4) {
            c = {std::uint16_t(e[0] << 8 | e[1]), e[2], e[3], true};
            concat = true;
        }
        // A part number of 0 or above the total makes no sense as a part: read it alone.
        if (concat && c.total > 0 && c.part > 0 && c.part <= c.total)
            ud.concatenation = c;
        pos += size;
    }
    return true;
}

std::string latin1ToUtf8(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
        platform::appendUtf8(out, data[i]);
    return out;
}

ParseResult<UserData> readUserData(OctetReader& in, bool hasHeader, std::uint8_t scheme)
{
    const DataCoding coding = readDataCoding(scheme);
    if (coding.compressed)
        return ParseResult<UserData>::failure("compressed text");
    if (!in.has(1))
        return ParseResult<UserData>::failure("user data length missing");
    const std::size_t length = in.take();
    const std::size_t available = in.remaining();
    const bool septets = coding.alphabet == Alphabet::Gsm7;
    // For 7-bit data the UDL counts septets and goes through octetsForSeptets; either way the
    // count is cut to the octets left, so an over-long UDL reads what is there.
    const std::size_t octets = std::min(septets ? octetsForSeptets(length) : length, available);

    UserData ud;
    ud.alphabet = coding.alphabet;
    std::size_t headerOctets = 0;
    if (hasHeader) {
        // The UDHL octet plus the header it announces must fit the data: with 10 octets, a UDHL of
        // 9 fits (10 octets) and 10 does not.
        if (octets < 1 || std::size_t(in.here()[0]) + 1 > octets)
            return ParseResult<UserData>::failure("user data header longer than the data");
        headerOctets = std::size_t(in.here()[0]) + 1;
        if (!readHeader(in.here() + 1, headerOctets - 1, ud))
            return ParseResult<UserData>::failure("user data header elements run past it");
    }
    if (septets) {
        // Septets are unpacked from the start of the data, so those the header and its fill bits
        // occupy are dropped from the front; min guards a UDL shorter than the header.
        const std::size_t skip = septetsForOctets(headerOctets);
        std::vector<std::uint8_t> codes = unpackSeptets(in.here(), octets, length);
        codes.erase(codes.begin(), codes.begin() + std::ptrdiff_t(std::min(skip, codes.size())));
        ud.text = gsmSeptetsToUtf8(codes);
        ud.septets = std::move(codes);
    } else if (coding.alphabet == Alphabet::Ucs2) {
        std::u16string units;
        // Big-endian pairs after the header; an odd last octet is dropped.
        for (std::size_t i = headerOctets; i + 1 < octets; i += 2)
            units.push_back(char16_t(in.here()[i] << 8 | in.here()[i + 1]));
        ud.text = platform::utf16ToUtf8(units);
    } else {
        ud.text = latin1ToUtf8(in.here() + headerOctets, octets - headerOctets);
    }
    in.skip(octets);
    return ud;
}

// Carries a failed sub-read's error text into a Pdu result.
template <typename T>
ParseResult<Pdu> fail(const ParseResult<T>& r)
{
    return ParseResult<Pdu>::failure(r.error());
}

ParseResult<Pdu> readDeliver(OctetReader& in, Address centre, std::uint8_t first)
{
    SmsDeliver d;
    d.serviceCentre = std::move(centre);
    // 0x20 is TP-SRI and 0x40 (UDHI, passed to readUserData) says a user-data header comes first;
    // fields follow as OA, PID, DCS, SCTS, UD.
    d.statusReportIndication = first & 0x20;
    auto originator = readAddress(in);
    if (!originator)
        return fail(originator);
    d.originator = *originator;
    if (!in.has(2))
        return ParseResult<Pdu>::failure("protocol and coding cut short");
    d.protocolId = in.take();
    d.codingScheme = in.take();
    d.messageClass = readDataCoding(d.codingScheme).messageClass;
    auto time = readTimestamp(in);
    if (!time)
        return fail(time);
    d.serviceCentreTime = *time;
    auto ud = readUserData(in, first & 0x40, d.codingScheme);
    if (!ud)
        return fail(ud);
    d.userData = *ud;
    return Pdu(std::move(d));
}

ParseResult<Pdu> readSubmit(OctetReader& in, Address centre, std::uint8_t first)
{
    SmsSubmit s;
    s.serviceCentre = std::move(centre);
    // 0x04 is reject-duplicates and 0x20 status-report-request; bits 3..4 (validity format) are
    // used after the coding scheme, where the period sits.
    s.rejectDuplicates = first & 0x04;
    s.statusReportRequest = first & 0x20;
    if (!in.has(1))
        return ParseResult<Pdu>::failure("message reference missing");
    s.messageReference = in.take();
    auto destination = readAddress(in);
    if (!destination)
        return fail(destination);
    s.destination = *destination;
    if (!in.has(2))
        return ParseResult<Pdu>::failure("protocol and coding cut short");
    s.protocolId = in.take();
    s.codingScheme = in.take();
    // Validity format 2 is one relative octet, 3 an absolute 7-octet time stamp, 1 an enhanced
    // 7-octet period skipped unread; 0 has none.
    switch ((first >> 3) & 0x03) {
    case 2:
        if (!in.has(1))
            return ParseResult<Pdu>::failure("validity period cut short");
        s.validity.format = Validity::Format::Relative;
        s.validity.relative = in.take();
        break;
    case 1:
    case 3: {
        const bool absolute = ((first >> 3) & 0x03) == 3;
        s.validity.format = absolute ? Validity::Format::Absolute : Validity::Format::Enhanced;
        if (absolute) {
            auto t = readTimestamp(in);
            if (!t)
                return fail(t);
            s.validity.absolute = *t;
        } else if (!in.has(7)) {
            return ParseResult<Pdu>::failure("validity period cut short");
        } else {
            in.skip(7);
        }
        break;
    }
    default: break;
    }
    auto ud = readUserData(in, first & 0x40, s.codingScheme);
    if (!ud)
        return fail(ud);
    s.userData = *ud;
    return Pdu(std::move(s));
}

ParseResult<Pdu> readStatusReport(OctetReader& in, Address centre)
{
    SmsStatusReport r;
    r.serviceCentre = std::move(centre);
    // First-octet flags are not read for reports; the fields run MR, RA, SCTS, DT, ST.
    if (!in.has(1))
        return ParseResult<Pdu>::failure("message reference missing");
    r.messageReference = in.take();
    auto recipient = readAddress(in);
    if (!recipient)
        return fail(recipient);
    r.recipient = *recipient;
    auto sent = readTimestamp(in);
    if (!sent)
        return fail(sent);
    r.serviceCentreTime = *sent;
    auto discharge = readTimestamp(in);
    if (!discharge)
        return fail(discharge);
    r.dischargeTime = *discharge;
    if (!in.has(1))
        return ParseResult<Pdu>::failure("status missing");
    r.status = in.take();
    return Pdu(std::move(r));  // the optional parameters after the status are not needed
}

// ---- encoding ----

void appendHex(std::string& out, std::uint8_t octet)
{
    static const char kHex[] = "0123456789ABCDEF";
    out.push_back(kHex[octet >> 4]);
    out.push_back(kHex[octet & 0x0F]);
}

bool isBcdText(std::string_view digits)
{
    for (char c : digits) {
        if (!((c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'a' || c == 'b' || c == 'c'))
            return false;
    }
    return true;
}

void appendBcd(std::vector<std::uint8_t>& out, std::string_view digits)
{
    static const std::string_view kDigits = "0123456789*#abc";
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const unsigned low = unsigned(kDigits.find(digits[i]));
        // The first digit goes into the low nibble and an odd count ends with filler 0xF, so "123"
        // gives 21 F3; digits must have passed isBcdText.
        const unsigned high = i + 1 < digits.size() ? unsigned(kDigits.find(digits[i + 1])) : 0x0F;
        out.push_back(std::uint8_t(high << 4 | low));
    }
}

struct AddressDigits {
    std::uint8_t type;
    std::string digits;
};

ParseResult<AddressDigits> numericAddress(const Address& a)
{
    std::string_view text = a.text;
    std::uint8_t type = 0x81;
    // A '+' marks the number international whatever its kind and is stripped: kind Unknown with
    // text "+4917" gives type 0x91 and digits "4917". National gives 0xA1, the rest 0x81.
    if (a.kind == Address::Kind::International || (!text.empty() && text.front() == '+')) {
        type = 0x91;
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
    } else if (a.kind == Address::Kind::National) {
        type = 0xA1;
    }
    // More than 20 digits or any non-BCD character fails; an empty text passes with no digits.
    if (text.size() > 20 || !isBcdText(text))
        return ParseResult<AddressDigits>::failure("not a phone number");
    return AddressDigits{type, std::string(text)};
}

bool writeAddress(std::vector<std::uint8_t>& out, const Address& a)
{
    if (a.kind == Address::Kind::Alphanumeric) {
        auto septets = utf8ToGsmSeptets(a.text);
        if (!septets || septets->size() > 11)
            return false;
        std::vector<std::uint8_t> packed;
        packSeptets(packed, 0, *septets);
        // At most 11 septets; the length counts semi-octets, rounded up: 5 septets are 35 bits,
        // (35+3)/4 = 9; 11 septets give 20.
        out.push_back(std::uint8_t((septets->size() * 7 + 3) / 4));
        out.push_back(0xD0);
        out.insert(out.end(), packed.begin(), packed.end());
        return true;
    }
    auto number = numericAddress(a);
    if (!number)
        return false;
    // For numbers the length counts digits, not octets as the centre address does.
    out.push_back(std::uint8_t(number->digits.size()));
    out.push_back(number->type);
    appendBcd(out, number->digits);
    return true;
}

bool writeCentre(std::vector<std::uint8_t>& out, const Address& a)
{
    if (a.text.empty()) {
        out.push_back(0);
        return true;
    }
    auto number = numericAddress(a);
    if (!number || number->digits.empty())
        return false;
    // Length in octets including the type: 11 digits give 1 + 6 = 7; a bare '+' with no digits is
    // refused.
    out.push_back(std::uint8_t(1 + (number->digits.size() + 1) / 2));
    out.push_back(number->type);
    appendBcd(out, number->digits);
    return true;
}

std::uint8_t toSwappedBcd(int value)
{
    // Keeps the last two digits, negatives as 0, units in the high nibble: 24 gives 0x42.
    value = value < 0 ? 0 : value % 100;
    return std::uint8_t((value % 10) << 4 | value / 10);
}

void writeTimestamp(std::vector<std::uint8_t>& out, const Timestamp& t)
{
    out.push_back(toSwappedBcd(t.year));
    out.push_back(toSwappedBcd(t.month));
    out.push_back(toSwappedBcd(t.day));
    out.push_back(toSwappedBcd(t.hour));
    out.push_back(toSwappedBcd(t.minute));
    out.push_back(toSwappedBcd(t.second));
    const int quarters = t.zoneQuarters < 0 ? -t.zoneQuarters : t.zoneQuarters;
    // The tens digit lands in the low nibble beside the sign bit, so the magnitude is capped at 79
    // quarters (tens 7); -8 quarters writes 0x88.
    std::uint8_t zone = toSwappedBcd(quarters > 79 ? 79 : quarters);
    if (t.zoneQuarters < 0)
        zone |= 0x08;
    out.push_back(zone);
}

std::uint8_t codingSchemeOf(Alphabet alphabet, int messageClass)
{
    // General coding group: 0x00 7-bit, 0x04 8-bit, 0x08 UCS-2; a class 0..3 adds 0x10 and the
    // class, so UCS-2 class 1 gives 0x19, which readDataCoding reads back the same.
    const std::uint8_t bits = alphabet == Alphabet::Ucs2 ? 0x08 : alphabet == Alphabet::Data8 ? 0x04 : 0x00;
    if (messageClass < 0 || messageClass > 3)
        return bits;
    return std::uint8_t(0x10 | bits | messageClass);
}

std::vector<std::uint8_t> headerOf(const UserData& ud)
{
    std::vector<std::uint8_t> header;
    if (!ud.concatenation)
        return header;
    const Concatenation& c = *ud.concatenation;
    if (c.wideReference)
        header = {6, kConcat16, 4, std::uint8_t(c.reference >> 8), std::uint8_t(c.reference), c.total, c.part};
    else
        header = {5, kConcat8, 3, std::uint8_t(c.reference), c.total, c.part};
    return header;
}

// Appends UDL and UD; false when the text does not fit one message or has no 7-bit code.
bool writeUserData(std::vector<std::uint8_t>& out, const UserData& ud)
{
    std::vector<std::uint8_t> data = headerOf(ud);
    std::size_t length = 0;
    if (ud.alphabet == Alphabet::Gsm7) {
        // Septets win when present; otherwise the text is encoded, and one character without a
        // code fails the message.
        std::vector<std::uint8_t> septets = ud.septets;
        if (septets.empty() && !ud.text.empty()) {
            auto encoded = utf8ToGsmSeptets(ud.text);
            if (!encoded)
                return false;
            septets = std::move(*encoded);
        }
        // UDL counts the septets the header and its fill take, as septetsForOctets gives them,
        // plus the text's; the total is held to 140*8/7 = 160.
        const std::size_t first = septetsForOctets(data.size());
        length = first + septets.size();
        if (length > kMaxUserDataOctets * 8 / 7)
            return false;
        packSeptets(data, first, septets);
    } else if (ud.alphabet == Alphabet::Ucs2) {
        // Each UTF-16 unit becomes two big-endian octets; the UDL then counts octets, header
        // included.
        for (char16_t unit : platform::utf8ToUtf16(ud.text)) {
            data.push_back(std::uint8_t(unit >> 8));
            data.push_back(std::uint8_t(unit));
        }
        length = data.size();
    } else {
        std::size_t pos = 0;
        while (pos < ud.text.size()) {
            const char32_t cp = platform::nextCodePoint(ud.text, pos);
            // 8-bit data takes code points up to U+00FF, one octet each.
            if (cp > 0xFF)
                return false;
            data.push_back(std::uint8_t(cp));
        }
        length = data.size();
    }
    // The octet bound applies to every alphabet: 70 UCS-2 units fit alone, 67 beside a 6-octet
    // concatenation header.
    if (data.size() > kMaxUserDataOctets)
        return false;
    out.push_back(std::uint8_t(length));
    out.insert(out.end(), data.begin(), data.end());
    return true;
}

ParseResult<EncodedPdu> finish(const std::vector<std::uint8_t>& centre,
                               const std::vector<std::uint8_t>& tpdu)
{
    EncodedPdu pdu;
    for (std::uint8_t o : centre)
        appendHex(pdu.hex, o);
    for (std::uint8_t o : tpdu)
        appendHex(pdu.hex, o);
    pdu.tpduLength = int(tpdu.size());
    return pdu;
}

} // namespace

DataCoding readDataCoding(std::uint8_t scheme)
{
    DataCoding c;
    const unsigned group = scheme >> 4;
    // Groups 0..7: bit 5 compression, bits 2..3 alphabet (the reserved 3 reads as 7-bit), and bit
    // 4 says bits 0..1 carry a class; groups not listed stay 7-bit without class.
    if (group <= 0x07) {  // general data coding, also with automatic deletion
        c.compressed = scheme & 0x20;
        switch ((scheme >> 2) & 0x03) {
        case 1: c.alphabet = Alphabet::Data8; break;
        case 2: c.alphabet = Alphabet::Ucs2; break;
        default: c.alphabet = Alphabet::Gsm7; break;
        }
        if (scheme & 0x10)
            c.messageClass = scheme & 0x03;
    } else if (group == 0x0E) {  // message waiting, UCS-2 text
        c.alphabet = Alphabet::Ucs2;
    } else if (group == 0x0F) {  // message class with 7-bit or 8-bit data
        // 0xF1 is 7-bit class 1, 0xF6 8-bit class 2.
        c.alphabet = (scheme & 0x04) ? Alphabet::Data8 : Alphabet::Gsm7;
        c.messageClass = scheme & 0x03;
    }
    return c;
}

ParseResult<Pdu> decodePdu(std::string_view hex, Direction direction)
{
    // Only trailing spaces, CR and LF are trimmed.
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\r' || hex.back() == '\n'))
        hex.remove_suffix(1);
    // Two hex digits per octet, so an odd count is refused before any parsing.
    if (hex.empty() || hex.size() % 2 != 0)
        return ParseResult<Pdu>::failure("not an even number of hex digits");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = at::hexDigitValue(hex[i]);
        const int low = at::hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return ParseResult<Pdu>::failure("not hex");
        bytes.push_back(std::uint8_t(high << 4 | low));
    }
    OctetReader in(std::move(bytes));
    auto centre = readCentre(in);
    if (!centre)
        return fail(centre);
    if (!in.has(1))
        return ParseResult<Pdu>::failure("no message after the centre address");
    const std::uint8_t first = in.take();
    const unsigned type = first & 0x03;
    // Type 0 and 1 read the same both ways: a modem never stores the reports that share their
    // numbers, and some store a message under the stat of the other direction.
    if (type == 0)
        return readDeliver(in, *centre, first);
    if (type == 1)
        return readSubmit(in, *centre, first);
    // Type 2 is read as a status report only from the centre; type 2 going to it, and type 3
    // either way, are refused.
    if (type == 2 && direction == Direction::FromCentre)
        return readStatusReport(in, *centre);
    return ParseResult<Pdu>::failure("message type not readable");
}

ParseResult<EncodedPdu> encodeSubmit(const SmsSubmit& s)
{
    std::vector<std::uint8_t> centre;
    if (!writeCentre(centre, s.serviceCentre))
        return ParseResult<EncodedPdu>::failure("bad service centre");
    std::vector<std::uint8_t> tpdu;
    // Type 1 (submit). Validity format bits 3..4 become 2 (0x10) for relative or 3 (0x18) for
    // absolute; any other format, Enhanced included, writes no bits and no period.
    std::uint8_t first = 0x01;
    if (s.rejectDuplicates)
        first |= 0x04;
    if (s.validity.format == Validity::Format::Relative)
        first |= 0x10;
    else if (s.validity.format == Validity::Format::Absolute)
        first |= 0x18;
    if (s.statusReportRequest)
        first |= 0x20;
    // UDHI follows the concatenation, matching headerOf, which writes a header only for it.
    if (s.userData.concatenation)
        first |= 0x40;
    tpdu.push_back(first);
    tpdu.push_back(s.messageReference);
    if (!writeAddress(tpdu, s.destination))
        return ParseResult<EncodedPdu>::failure("bad destination");
    tpdu.push_back(s.protocolId);
    tpdu.push_back(codingSchemeOf(s.userData.alphabet, -1));
    if (s.validity.format == Validity::Format::Relative)
        tpdu.push_back(s.validity.relative);
    else if (s.validity.format == Validity::Format::Absolute)
        writeTimestamp(tpdu, s.validity.absolute);
    if (!writeUserData(tpdu, s.userData))
        return ParseResult<EncodedPdu>::failure("text does not fit one message");
    return finish(centre, tpdu);
}

ParseResult<EncodedPdu> encodeDeliver(const SmsDeliver& d)
{
    std::vector<std::uint8_t> centre;
    if (!writeCentre(centre, d.serviceCentre))
        return ParseResult<EncodedPdu>::failure("bad service centre");
    std::vector<std::uint8_t> tpdu;
    std::uint8_t first = 0x04;  // no more messages waiting
    if (d.statusReportIndication)
        first |= 0x20;
    if (d.userData.concatenation)
        first |= 0x40;
    tpdu.push_back(first);
    if (!writeAddress(tpdu, d.originator))
        return ParseResult<EncodedPdu>::failure("bad originator");
    tpdu.push_back(d.protocolId);
    tpdu.push_back(codingSchemeOf(d.userData.alphabet, d.messageClass));
    writeTimestamp(tpdu, d.serviceCentreTime);
    if (!writeUserData(tpdu, d.userData))
        return ParseResult<EncodedPdu>::failure("text does not fit one message");
    return finish(centre, tpdu);
}

ParseResult<EncodedPdu> encodeStatusReport(const SmsStatusReport& r)
{
    std::vector<std::uint8_t> centre;
    if (!writeCentre(centre, r.serviceCentre))
        return ParseResult<EncodedPdu>::failure("bad service centre");
    // 0x06 is type 2 with the more-messages bit; no parameter indicator or user data follows the
    // status.
    std::vector<std::uint8_t> tpdu{0x06, r.messageReference};
    if (!writeAddress(tpdu, r.recipient))
        return ParseResult<EncodedPdu>::failure("bad recipient");
    writeTimestamp(tpdu, r.serviceCentreTime);
    writeTimestamp(tpdu, r.dischargeTime);
    tpdu.push_back(r.status);
    return finish(centre, tpdu);
}

} // namespace devengine::sms
