/*
 * Checks decoding of the GSM default alphabet into UTF-8 and how decodeModemText handles text
 * declared as GSM.
 */
#include "devengine/at/ModemText.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

struct GsmCase {
    const char* name;
    std::string_view bytes;
    std::optional<std::string> utf8;
};

class GsmTextCases : public testing::TestWithParam<GsmCase> {};

// decodeGsmText gives std::nullopt when any byte has its high bit set, and an escape byte followed
// by an unknown code or by nothing reads as a space.
TEST_P(GsmTextCases, ReadsTheDefaultAlphabet)
{
    EXPECT_EQ(at::decodeGsmText(GetParam().bytes), GetParam().utf8);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Texts, GsmTextCases,
    testing::Values(GsmCase{"PlainLetters", "Vodafone"sv, "Vodafone"},
                    GsmCase{"ZeroIsAt", "a\0b"sv, "a@b"},
                    GsmCase{"AtSignIsInvertedExclamation", "@Movil"sv, "\xC2\xA1Movil"},
                    GsmCase{"DollarAndPound", "\x02\x01"sv, "$\xC2\xA3"},
                    GsmCase{"NationalLetters", "\x5B\x7C\x7D\x1E"sv, "\xC3\x84\xC3\xB6\xC3\xB1\xC3\x9F"},
                    GsmCase{"GreekCapitals", "\x10\x15"sv, "\xCE\x94\xCE\xA9"},
                    GsmCase{"EuroThroughEscape", "5\x1B\x65"sv, "5\xE2\x82\xAC"},
                    GsmCase{"UnknownEscapeReadsAsSpace", "a\x1B" "Zb"sv, "a Zb"},
                    GsmCase{"EscapeAtTheEnd", "a\x1B"sv, "a "},
                    GsmCase{"EightBitByteIsNotGsm", "Caf\xC3\xA9"sv, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// When the bytes are not valid GSM text decodeModemText returns them unchanged instead of failing,
// while a byte within the 7-bit range is still mapped through the alphabet.
TEST(ModemText, GsmTextThatIsNotGsmStaysAsItCame)
{
    EXPECT_EQ(at::decodeModemText("Caf\xC3\xA9", at::Charset::Gsm), "Caf\xC3\xA9");
    EXPECT_EQ(at::decodeModemText("Caf\x7F", at::Charset::Gsm), "Caf\xC3\xA0");
}

} // namespace
