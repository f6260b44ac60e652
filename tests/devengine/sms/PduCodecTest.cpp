/*
 * Checks the SMS PDU codec. decodePdu reads hex text into an SMS-DELIVER, SMS-SUBMIT or
 * SMS-STATUS-REPORT according to its type field and the given Direction, and encodeSubmit,
 * encodeDeliver and encodeStatusReport turn those structures back into hex. Table tests compare
 * decoded fields with expected values and expect malformed input to be refused. Round trips feed
 * each encoder's output back to the decoder, so the two must agree field by field. A last test
 * calls the GSM 7-bit charset helpers directly.
 */
#include "devengine/sms/GsmCharset.h"
#include "devengine/sms/Pdu.h"

#include <gtest/gtest.h>

namespace devengine::sms {
namespace {

// PDU hex joined from annotated pieces, one field per piece.
std::string pdu(std::initializer_list<const char*> fields)
{
    // The fields are joined without separators; splitting them into pieces only makes room for the
    // annotations.
    std::string out;
    for (const char* f : fields)
        out += f;
    return out;
}

struct DeliverCase {
    const char* name;
    std::string hex;
    std::string centre;
    std::string sender;
    Address::Kind senderKind;
    std::string text;
    // The last Timestamp member is the zone offset in quarter hours, so +02:00 is 8 and -01:00 is
    // -4.
    Timestamp time;
    // -1 in the rows whose coding gives no class, and 0 for the flash row.
    int messageClass;
    // Holds the reference, the part count, the part number and whether the reference is 16-bit, so
    // {42, 3, 2, false} is part 2 of 3 with reference 42.
    std::optional<Concatenation> concatenation;
};

class DeliverTable : public testing::TestWithParam<DeliverCase> {};

TEST_P(DeliverTable, Reads)
{
    const DeliverCase& c = GetParam();
    auto decoded = decodePdu(c.hex, Direction::FromCentre);
    // ASSERT_TRUE stops the test on an error, so *decoded below is reached only when a message was
    // read.
    ASSERT_TRUE(decoded) << decoded.error();
    // get_if gives null when the PDU decoded as another message type, and the next assertion turns
    // that into a failure.
    const auto* d = std::get_if<SmsDeliver>(&*decoded);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->serviceCentre.text, c.centre);
    EXPECT_EQ(d->originator.text, c.sender);
    EXPECT_EQ(d->originator.kind, c.senderKind);
    EXPECT_EQ(d->userData.text, c.text);
    EXPECT_EQ(d->serviceCentreTime, c.time);
    EXPECT_EQ(d->messageClass, c.messageClass);
    EXPECT_EQ(d->userData.concatenation, c.concatenation);
}

// Rows that start with "00" carry no centre address and expect an empty centre text.
INSTANTIATE_TEST_SUITE_P(
    Pdus, DeliverTable,
    testing::Values(
        // The textbook SMS-DELIVER of 3GPP TS 23.040's worked examples.
        DeliverCase{"HelloHello",
                    pdu({"07", "91", "7283010010F5",  // SMSC: 7 octets, international, +27381000015
                         "04",                        // DELIVER, no more messages
                         "0B", "C8", "7238880900F1",  // sender: 11 digits, abbreviated
                         "00", "00",                  // PID, DCS 7-bit
                         "99309251619580",            // 1999-03-29 15:16:59 +02:00
                         "0A", "E8329BFD4697D9EC37"}), // 10 septets "hellohello"
                    "+27381000015", "27838890001", Address::Kind::Unknown, "hellohello",
                    {1999, 3, 29, 15, 16, 59, 8}, -1, std::nullopt},
        // A real phone's message; the time zone west of UTC is written with the sign bit.
        DeliverCase{"HowAreYou",
                    pdu({"07", "91", "1326040000F0", "04", "0B", "91", "3146610089F6", "00", "00",
                         "20806291731448",            // 2002-08-26 19:37:41 -01:00 (0x48: sign, 4 quarters)
                         "0C", "C8F71D14969741F977FD07"}),
                    "+31624000000", "+13641600986", Address::Kind::International, "How are you?",
                    {2002, 8, 26, 19, 37, 41, -4}, -1, std::nullopt},
        // Alphanumeric sender "Bank", UCS-2 text with a surrogate pair.
        DeliverCase{"AlphanumericUcs2",
                    pdu({"00",                        // no SMSC address
                         "04", "07", "D0", "C2B07B0D",  // sender: 7 semi-octets, alphanumeric "Bank"
                         "00", "08",                  // UCS-2
                         "52011121000000",            // 2025-10-11 12:00:00 UTC
                         "08", "4F60", "597D", "D83D", "DE00"}),  // "你好😀"
                    "", "Bank", Address::Kind::Alphanumeric, "你好😀",
                    {2025, 10, 11, 12, 0, 0, 0}, -1, std::nullopt},
        // Part 2 of 3 with an 8-bit reference: 6 header octets, then one fill bit.
        DeliverCase{"ConcatenatedEightBitReference",
                    pdu({"00", "44",                  // DELIVER with a user-data header
                         "0B", "91", "5121436587F9", "00", "00", "52011121000000",
                         "0B",                        // 11 septets: 7 for the header, 4 of text
                         "050003", "2A", "03", "02",  // concatenation: ref 42, 3 parts, part 2
                         "C2E23119"}),                // "abcd" from septet 7
                    "", "+15123456789", Address::Kind::International, "abcd",
                    {2025, 10, 11, 12, 0, 0, 0}, -1, Concatenation{42, 3, 2, false}},
        // A 16-bit reference: 7 header octets, so the text starts at septet 8 with no fill.
        DeliverCase{"ConcatenatedSixteenBitReference",
                    pdu({"00", "40", "04", "81", "2143", "00", "00", "52011121000000",
                         "0A",                        // 10 septets: 8 for the header, 2 of text
                         "060804", "1234", "02", "01", // ref 0x1234, 2 parts, part 1
                         "E834"}),                    // "hi"
                    "", "1234", Address::Kind::Unknown, "hi",
                    {2025, 10, 11, 12, 0, 0, 0}, -1, Concatenation{0x1234, 2, 1, true}},
        // Class 0 (flash) through the 1111 coding group; escape pair for the euro sign.
        DeliverCase{"FlashWithEuro",
                    pdu({"00", "04", "04", "81", "2143", "00", "F0", "52011121000000",
                         "03", "9BB20C"}),            // ESC 0x65 '2' -> "€2"
                    "", "1234", Address::Kind::Unknown, "€2",
                    {2025, 10, 11, 12, 0, 0, 0}, 0, std::nullopt},
        // A part number above the total is no part at all: the text is kept as one message.
        DeliverCase{"PartAboveTotalReadAlone",
                    pdu({"00", "44", "04", "81", "2143", "00", "00", "52011121000000",
                         "0B", "050003", "2A", "02", "05", "C2E23119"}),
                    "", "1234", Address::Kind::Unknown, "abcd",
                    {2025, 10, 11, 12, 0, 0, 0}, -1, std::nullopt},
        // The length promises more septets than the data holds: what is there is read.
        DeliverCase{"LengthRunsPastData",
                    pdu({"00", "04", "04", "81", "2143", "00", "00", "52011121000000",
                         "A0", "E8329BFD4697D9EC37"}),
                    "", "1234", Address::Kind::Unknown, "hellohello",
                    {2025, 10, 11, 12, 0, 0, 0}, -1, std::nullopt}),
    [](const auto& test) { return test.param.name; });

struct BadCase {
    const char* name;
    std::string hex;
};

class BadPduTable : public testing::TestWithParam<BadCase> {};

TEST_P(BadPduTable, IsRefusedWithoutCrash)
{
    // Each malformed row must yield an error rather than a message; reaching this check at all
    // shows the decoder returned.
    EXPECT_FALSE(decodePdu(GetParam().hex, Direction::FromCentre));
}

// CentreLongerThanPdu declares a centre length of 0x0F with only one octet after it.
// AddressOfFortyOneDigits declares 0x29 digits, one more than the 40 that
// FortyDigitSenderIsReadWhole reads.
INSTANTIATE_TEST_SUITE_P(
    Pdus, BadPduTable,
    testing::Values(
        BadCase{"Empty", ""},
        BadCase{"OddDigits", "07917"},
        BadCase{"NotHex", "0004ZZ"},
        BadCase{"CentreLongerThanPdu", "0F91"},
        BadCase{"CutInTimeStamp", pdu({"00", "04", "04", "81", "2143", "00", "00", "520111"})},
        BadCase{"NoUserDataLength", pdu({"00", "04", "04", "81", "2143", "00", "00", "52011121000000"})},
        BadCase{"HeaderLongerThanData",
                pdu({"00", "44", "04", "81", "2143", "00", "00", "52011121000000", "0B", "2A0003"})},
        BadCase{"HeaderElementRunsPastHeader",
                pdu({"00", "44", "04", "81", "2143", "00", "00", "52011121000000", "0B",
                     "050009", "2A0302", "C2E1311B"})},
        BadCase{"AddressOfFortyOneDigits", pdu({"00", "04", "29", "91", "1122"})},
        BadCase{"Compressed", pdu({"00", "04", "04", "81", "2143", "00", "20", "52011121000000",
                                   "01", "41"})},
        BadCase{"SubmitReportType", pdu({"00", "03", "00"})}),
    [](const auto& test) { return test.param.name; });

TEST(PduCodec, FortyDigitSenderIsReadWhole)
{
    const std::string digits(40, '7');
    // 40 semi-octets fill exactly 20 octets, matching the address length 0x28; one septet of user
    // data follows, so the PDU is complete after the long address.
    std::string hex = pdu({"00", "04", "28", "81"}) + std::string(40, '7')
                      + pdu({"00", "00", "52011121000000", "01", "41"});
    auto decoded = decodePdu(hex, Direction::FromCentre);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(std::get<SmsDeliver>(*decoded).originator.text, digits);
}

TEST(PduCodec, ReadsTextbookSubmitWithValidity)
{
    // Direction::ToCentre makes the decoder read this PDU as a SUBMIT.
    auto decoded = decodePdu(pdu({"00",               // default SMSC
                                  "11",               // SUBMIT, relative validity
                                  "00",               // message reference
                                  "0B", "91", "6407281553F8",  // +46708251358
                                  "00", "00", "AA",   // PID, DCS, validity 4 days
                                  "0A", "E8329BFD4697D9EC37"}),
                             Direction::ToCentre);
    ASSERT_TRUE(decoded) << decoded.error();
    const auto& s = std::get<SmsSubmit>(*decoded);
    EXPECT_EQ(s.destination.text, "+46708251358");
    EXPECT_EQ(s.validity.format, Validity::Format::Relative);
    // The relative validity is kept as its raw octet 0xAA, not converted into a duration.
    EXPECT_EQ(s.validity.relative, 0xAA);
    EXPECT_FALSE(s.statusReportRequest);
    EXPECT_EQ(s.userData.text, "hellohello");
}

TEST(PduCodec, ReadsStatusReport)
{
    auto decoded = decodePdu(pdu({"07", "91", "2143658709F1",  // SMSC +12345678901
                                  "06", "2A",                   // STATUS-REPORT, reference 42
                                  "0B", "91", "5121436587F9",   // recipient +15123456789
                                  "52011121000080",             // sent 2025-10-11 12:00:00 +02:00
                                  "52011121300580",             // delivered 12:03:50
                                  "00"}),                       // received by the recipient
                             Direction::FromCentre);
    ASSERT_TRUE(decoded) << decoded.error();
    const auto& r = std::get<SmsStatusReport>(*decoded);
    EXPECT_EQ(r.messageReference, 42);
    EXPECT_EQ(r.recipient.text, "+15123456789");
    EXPECT_EQ(r.dischargeTime, (Timestamp{2025, 10, 11, 12, 3, 50, 8}));
    EXPECT_EQ(r.status, 0);
}

TEST(PduCodec, EncodesTextbookSubmit)
{
    SmsSubmit s;
    s.destination = {Address::Kind::International, "+46708251358"};
    s.validity = {Validity::Format::Relative, 0xAA, {}};
    s.userData.text = "hellohello";
    auto encoded = encodeSubmit(s);
    ASSERT_TRUE(encoded) << encoded.error();
    // The hex is 24 octets, and tpduLength 23 leaves out only the single "00" centre octet in
    // front.
    EXPECT_EQ(encoded->hex, "0011000B916407281553F80000AA0AE8329BFD4697D9EC37");
    EXPECT_EQ(encoded->tpduLength, 23);
}

// Every encoder's output decodes back to what went in.
struct RoundTripCase {
    const char* name;
    UserData userData;
    Address address;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, SubmitAndDeliver)
{
    const RoundTripCase& c = GetParam();
    SmsSubmit s;
    s.serviceCentre = {Address::Kind::International, "+8613800100500"};
    s.destination = c.address;
    s.statusReportRequest = true;
    s.validity = {Validity::Format::Relative, 167, {}};
    s.userData = c.userData;
    auto submit = encodeSubmit(s);
    ASSERT_TRUE(submit) << submit.error();
    auto back = decodePdu(submit->hex, Direction::ToCentre);
    ASSERT_TRUE(back) << back.error();
    const auto& s2 = std::get<SmsSubmit>(*back);
    EXPECT_EQ(s2.serviceCentre.text, "+8613800100500");
    EXPECT_EQ(s2.destination, c.address);
    EXPECT_TRUE(s2.statusReportRequest);
    EXPECT_EQ(s2.validity.relative, 167);
    EXPECT_EQ(s2.userData.text, c.userData.text);
    EXPECT_EQ(s2.userData.concatenation, c.userData.concatenation);
    // "+8613800100500" has 13 digits, which need 7 octets with a fill nibble.
    EXPECT_EQ(submit->hex.size() / 2, std::size_t(submit->tpduLength) + 9);  // centre: length, type, 7 octets

    SmsDeliver d;
    d.originator = c.address;
    // An offset of -20 quarter hours lies west of UTC, and 29 February checks that a leap day
    // survives the round trip.
    d.serviceCentreTime = {2024, 2, 29, 23, 59, 58, -20};
    d.messageClass = 1;
    d.userData = c.userData;
    auto deliver = encodeDeliver(d);
    ASSERT_TRUE(deliver) << deliver.error();
    auto back2 = decodePdu(deliver->hex, Direction::FromCentre);
    ASSERT_TRUE(back2) << back2.error();
    const auto& d2 = std::get<SmsDeliver>(*back2);
    EXPECT_EQ(d2.originator, c.address);
    EXPECT_EQ(d2.serviceCentreTime, d.serviceCentreTime);
    EXPECT_EQ(d2.messageClass, 1);
    EXPECT_EQ(d2.userData.text, c.userData.text);
    EXPECT_EQ(d2.userData.concatenation, c.userData.concatenation);
}

UserData text(Alphabet a, std::string t, std::optional<Concatenation> c = std::nullopt)
{
    UserData ud;
    ud.alphabet = a;
    ud.text = std::move(t);
    ud.concatenation = c;
    return ud;
}

// The lengths reach the limits that TextTooLongForOneMessageIsRefused checks from just past them:
// 153 septets with an 8-bit reference header encode, while 154 are refused.
INSTANTIATE_TEST_SUITE_P(
    Pdus, RoundTrip,
    testing::Values(
        RoundTripCase{"Gsm7Full", text(Alphabet::Gsm7, std::string(160, 'x')),
                      {Address::Kind::International, "+491701234567"}},
        RoundTripCase{"Gsm7Extension", text(Alphabet::Gsm7, "[{€}] ~|^\\ ΔΩ @£$¥ èéùìò"),
                      {Address::Kind::Unknown, "10086"}},
        RoundTripCase{"Gsm7WithHeaderEightBit",
                      text(Alphabet::Gsm7, std::string(153, 'y'), Concatenation{200, 4, 4, false}),
                      {Address::Kind::National, "0301234567"}},
        RoundTripCase{"Gsm7WithHeaderSixteenBit",
                      text(Alphabet::Gsm7, std::string(152, 'z'), Concatenation{65535, 2, 2, true}),
                      {Address::Kind::International, "+1555"}},
        RoundTripCase{"Ucs2SurrogatePairs", text(Alphabet::Ucs2, "😀 grüße 你好 𝄞"),
                      {Address::Kind::International, "+8613912345678"}},
        RoundTripCase{"Ucs2WithHeader",
                      text(Alphabet::Ucs2, std::string(67, 'u'), Concatenation{7, 2, 1, false}),
                      {Address::Kind::Unknown, "*100#"}},
        RoundTripCase{"EightBit", text(Alphabet::Data8, "bin\xC3\xBF"),
                      {Address::Kind::Alphanumeric, "InfoSvc"}}),
    [](const auto& test) { return test.param.name; });

// 154 septets with an 8-bit reference header and 71 UCS-2 characters with no header each go past
// what one message holds.
TEST(PduCodec, TextTooLongForOneMessageIsRefused)
{
    SmsSubmit s;
    s.destination = {Address::Kind::Unknown, "123"};
    s.userData = text(Alphabet::Gsm7, std::string(154, 'x'), Concatenation{1, 2, 1, false});
    EXPECT_FALSE(encodeSubmit(s));
    s.userData = text(Alphabet::Ucs2, std::string(71, 'x'));
    EXPECT_FALSE(encodeSubmit(s));
}

TEST(PduCodec, EncodesStatusReportThatDecodesBack)
{
    SmsStatusReport r;
    r.messageReference = 9;
    r.recipient = {Address::Kind::International, "+4412345"};
    r.dischargeTime = {2030, 1, 2, 3, 4, 5, 4};
    // A nonzero status shows that the value itself is carried through, not a default of 0.
    r.status = 0x46;
    auto encoded = encodeStatusReport(r);
    ASSERT_TRUE(encoded);
    auto back = decodePdu(encoded->hex, Direction::FromCentre);
    ASSERT_TRUE(back) << back.error();
    const auto& r2 = std::get<SmsStatusReport>(*back);
    EXPECT_EQ(r2.recipient, r.recipient);
    EXPECT_EQ(r2.dischargeTime, r.dischargeTime);
    EXPECT_EQ(r2.status, 0x46);
}

TEST(GsmCharset, LoneEscapeAndUnknownExtension)
{
    EXPECT_EQ(gsmSeptetsToUtf8({0x41, kGsmEscape}), "A\x1B");  // a part cut inside an escape pair
    EXPECT_EQ(gsmSeptetsToUtf8({kGsmEscape, 0x41}), "A");  // no extension: the basic character
    // A character with no GSM 7-bit code, such as 中, makes utf8ToGsmSeptets return a failed
    // result.
    EXPECT_FALSE(utf8ToGsmSeptets("中"));
}

} // namespace
} // namespace devengine::sms
