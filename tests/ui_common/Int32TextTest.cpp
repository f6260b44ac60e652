/*
 * Table-tests `ParseInt32Text` and `IsInt32Text` together: parsing yields a value or `nullopt`,
 * and the check must agree with `has_value`. The cases cover leading but not trailing blanks,
 * signs, and the decimal limits of a 32-bit int. Hexadecimal with `$` or `0x` may use all 32 bits
 * as two's complement, so `$FFFFFFFF` is -1. The cases also cover negated hex and the rejection of
 * digits from other scripts.
 */
#include "ui_common/Int32Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct ParseCase {
    const char* name;
    const char16_t* text;
    std::optional<int> value;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseInt32TextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32TextTest, ReadsDecimalAndHexadecimalWithin32Bits)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseInt32Text(c.text), c.value);
    EXPECT_EQ(IsInt32Text(c.text), c.value.has_value());
}

// `-2147483647 - 1` is written that way because the literal 2147483648 does not fit in an int.
// `HexDigitWithoutPrefix` shows that hex digits are accepted only after a prefix.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt32TextTest,
    testing::Values(ParseCase{"Decimal", u"1234", 1234},
                    ParseCase{"LeadingBlanks", u"  42", 42},
                    ParseCase{"TrailingBlank", u"42 ", std::nullopt},
                    ParseCase{"Signs", u"-17", -17},
                    ParseCase{"PlusSign", u"+17", 17},
                    ParseCase{"LargestInt", u"2147483647", 2147483647},
                    ParseCase{"PastLargestInt", u"2147483648", std::nullopt},
                    ParseCase{"SmallestInt", u"-2147483648", -2147483647 - 1},
                    ParseCase{"DollarHex", u"$FF", 255},
                    ParseCase{"ZeroXHex", u"0x00ff00", 0xff00},
                    ParseCase{"AllBitsHex", u"$FFFFFFFF", -1},
                    ParseCase{"PastThirtyTwoBits", u"$100000000", std::nullopt},
                    ParseCase{"NegatedHex", u"-$10", -16},
                    ParseCase{"HexDigitWithoutPrefix", u"1F", std::nullopt},
                    ParseCase{"PrefixWithoutDigits", u"0x", std::nullopt},
                    ParseCase{"LoneSign", u"-", std::nullopt},
                    ParseCase{"Empty", u"", std::nullopt},
                    ParseCase{"OtherScriptDigits", u"\u0661\u0662", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& test) { return std::string(test.param.name); });

} // namespace
