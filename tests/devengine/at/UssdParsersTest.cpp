/*
 * Tests the USSD helpers. +CUSD lines are read into a UssdAnswer holding result, text and coding
 * scheme, and a scheme byte is mapped to an alphabet. Requests are encoded in the modem's
 * character set, and text is converted to and from the hex of 7-bit packed octets. Parameterized
 * rows carry a name that PrintTo and the name generators use, so a failure points at its row.
 */
#include "devengine/at/UssdParsers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace devengine::at {
namespace {

struct CusdCase {
    const char* name;
    const char* line;
    bool ok;
    UssdAnswer expected;
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const CusdCase& c, std::ostream* out)
{
    *out << c.name;
}

class CusdResponseTest : public testing::TestWithParam<CusdCase> {};

TEST_P(CusdResponseTest, Reads)
{
    const CusdCase& c = GetParam();
    const auto answer = parseCusdResponse(c.line);
    // ASSERT stops before a failed answer is dereferenced; the error text is shown when ok()
    // disagrees with the row.
    ASSERT_EQ(answer.ok(), c.ok) << answer.error();
    if (c.ok) {
        EXPECT_EQ(*answer, c.expected);
    }
}

// Parsing is lenient. A missing or out-of-range scheme falls back to 15, and unterminated or
// unquoted text is kept, with inner quotes and commas intact. Only an empty report, a non-numeric
// result or another prefix fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, CusdResponseTest,
    testing::Values(
        CusdCase{"Full", "+CUSD: 0,\"Balance 5.00\",15", true, {0, "Balance 5.00", 15}},
        CusdCase{"NoSpace", "+CUSD:1,\"Menu\",72", true, {1, "Menu", 72}},
        CusdCase{"ResultOnly", "+CUSD: 2", true, {2, "", 15}},
        CusdCase{"NoScheme", "+CUSD: 0,\"Hello\"", true, {0, "Hello", 15}},
        CusdCase{"CommaAndQuoteInside", "+CUSD: 0,\"Say \"hi\", then go\",15", true,
                 {0, "Say \"hi\", then go", 15}},
        CusdCase{"Unterminated", "+CUSD: 0,\"cut off", true, {0, "cut off", 15}},
        CusdCase{"Unquoted", "+CUSD: 0,Balance 5,00,15", true, {0, "Balance 5,00", 15}},
        CusdCase{"SpacesAround", "+CUSD:  0 , \"x\" , 68 ", true, {0, "x", 68}},
        CusdCase{"SchemeOutOfRange", "+CUSD: 0,\"x\",999", true, {0, "x", 15}},
        CusdCase{"EmptyReport", "+CUSD:", false, {}},
        CusdCase{"GarbledResult", "+CUSD: x,\"y\",15", false, {}},
        CusdCase{"OtherCode", "+CREG: 1", false, {}}),
    [](const testing::TestParamInfo<CusdCase>& test) { return test.param.name; });

TEST(UssdAlphabetTest, ByCodingGroup)
{
    // Within one coding group the low bits can change the answer: 0x10 and 0x11, and 0xF0 and
    // 0xF4, each pick different alphabets.
    EXPECT_EQ(ussdAlphabet(0x0F), UssdAlphabet::Gsm7);
    EXPECT_EQ(ussdAlphabet(0x10), UssdAlphabet::Gsm7);
    EXPECT_EQ(ussdAlphabet(0x11), UssdAlphabet::Ucs2);
    EXPECT_EQ(ussdAlphabet(0x48), UssdAlphabet::Ucs2);
    EXPECT_EQ(ussdAlphabet(0x44), UssdAlphabet::EightBit);
    EXPECT_EQ(ussdAlphabet(0xF0), UssdAlphabet::Gsm7);
    EXPECT_EQ(ussdAlphabet(0xF4), UssdAlphabet::EightBit);
}

TEST(UssdRequestTest, EncodedInTheCharacterSet)
{
    // IRA and GSM leave the ASCII request as it is; UCS2 writes each character as four hex digits.
    EXPECT_EQ(encodeUssdRequest("*111#", Charset::Ira), "*111#");
    EXPECT_EQ(encodeUssdRequest("*111#", Charset::Gsm), "*111#");
    EXPECT_EQ(encodeUssdRequest("*1#", Charset::Ucs2), "002A00310023");
}

// text is UTF-8 and packed is the upper-case hex of its packed octets; every row is checked in
// both directions.
struct PackedCase {
    const char* name;
    const char* text;
    const char* packed;
};

void PrintTo(const PackedCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackedUssdTest : public testing::TestWithParam<PackedCase> {};

TEST_P(PackedUssdTest, PacksAndUnpacks)
{
    const PackedCase& c = GetParam();
    EXPECT_EQ(encodePackedUssd(c.text), c.packed);
    // Unpacking the encoder's output must give back the input exactly, so padding added when
    // packing is dropped when unpacking.
    EXPECT_EQ(decodePackedUssd(c.packed), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PackedUssdTest,
    testing::Values(PackedCase{"ServiceCode", "*100#", "AA180C3602"},
                    // Seven characters leave seven spare bits: a carriage return fills them.
                    PackedCase{"SevenCharactersPaddedWithCarriageReturn", "*123*4#", "AA986CA6A28D1A"},
                    PackedCase{"EightCharactersFillWholeOctets", "12345678", "31D98C56B3DD70"},
                    PackedCase{"ExtensionCharacter", "\xE2\x82\xAC" "5", "9B720D"},
                    PackedCase{"LineBreaks", "Menu\n1 Yes", "CDB2BBAE8881B2E539"}),
    [](const testing::TestParamInfo<PackedCase>& test) { return test.param.name; });

TEST(PackedUssdTest, WhatIsNotPackedHexIsNotRead)
{
    EXPECT_EQ(decodePackedUssd("AA986CA6A28D00"), "*123*4#");  // zero padding of some networks
    // Lower-case hex reads the same. An odd number of digits, non-hex characters or an empty
    // string give nullopt.
    EXPECT_EQ(decodePackedUssd("aa180c3602"), "*100#");
    EXPECT_EQ(decodePackedUssd("AA180C360"), std::nullopt);
    EXPECT_EQ(decodePackedUssd("AA18ZZ"), std::nullopt);
    EXPECT_EQ(decodePackedUssd(""), std::nullopt);
    EXPECT_EQ(encodePackedUssd("\xD0\x96"), std::nullopt);  // no 7-bit code
    // Empty text has nothing to pack and is refused, not encoded as empty hex.
    EXPECT_EQ(encodePackedUssd(""), std::nullopt);

    // looksLikePackedUssd is stricter than decoding: all-digit strings, an odd digit count and
    // plain text are rejected, and so is ABCDEF even though it is valid hex.
    EXPECT_TRUE(looksLikePackedUssd("AA180C3602"));
    EXPECT_FALSE(looksLikePackedUssd("12345678"));    // plain digits stay plain
    EXPECT_FALSE(looksLikePackedUssd("C8329BFD0"));   // half an octet
    EXPECT_FALSE(looksLikePackedUssd("Balance 5.00"));
    EXPECT_FALSE(looksLikePackedUssd("ABCDEF"));
}

} // namespace
} // namespace devengine::at
