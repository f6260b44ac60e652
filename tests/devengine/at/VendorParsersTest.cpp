/*
 * Checks the parsers for vendor *MD answer lines. Valid answers must yield their number, flag or
 * quoted string, and each malformed line in a table must be refused. Every refusal row wraps its
 * parser in a lambda that reduces the result to a bool. That lets parsers returning different
 * value types share one function-pointer field.
 */
#include "devengine/at/VendorParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

TEST(VendorParsers, ReadTheirValues)
{
    // Numbers come back as integers, the *MDSIMREADY and *MDRADIO values as booleans, and the
    // *MDNUMCHARS string without its quotes.
    EXPECT_EQ(*at::parseMdSupplyReadResponse("*MDSUPPLY: 190"), 190);
    EXPECT_EQ(*at::parseMdNetModeReadResponse("*MDNETMODE: 2"), 2);
    EXPECT_TRUE(*at::parseMdSimReadyReadResponse("*MDSIMREADY: 1"));
    EXPECT_FALSE(*at::parseMdRadioUnsolicited("*MDRADIO: 0"));
    EXPECT_EQ(*at::parseMdNumCharsReadResponse("*MDNUMCHARS: \"0123456789+*#\""),
              "0123456789+*#");
}

struct RefusedCase {
    const char* name;
    // Captureless lambdas convert to this plain function pointer; each returns whether the line
    // parsed.
    bool (*parses)(std::string_view);
    const char* line;
};

class RefusedCases : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCases, Refuse)
{
    EXPECT_FALSE(GetParam().parses(GetParam().line)) << GetParam().line;
}

// Refused lines include a negative value, an extra value, net mode 3 outside the known modes, and
// a SIMREADY flag other than 0 or 1. A character list that is unquoted, holds a space or is too
// long is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedCases,
    testing::Values(
        RefusedCase{"SupplyNegative",
                    [](std::string_view l) { return bool(at::parseMdSupplyReadResponse(l)); },
                    "*MDSUPPLY: -3"},
        RefusedCase{"SupplyTwoValues",
                    [](std::string_view l) { return bool(at::parseMdSupplyReadResponse(l)); },
                    "*MDSUPPLY: 190,1"},
        RefusedCase{"NetModeUnknown",
                    [](std::string_view l) { return bool(at::parseMdNetModeReadResponse(l)); },
                    "*MDNETMODE: 3"},
        RefusedCase{"SimReadyTwo",
                    [](std::string_view l) { return bool(at::parseMdSimReadyReadResponse(l)); },
                    "*MDSIMREADY: 2"},
        RefusedCase{"NumCharsUnquoted",
                    [](std::string_view l) { return bool(at::parseMdNumCharsReadResponse(l)); },
                    "*MDNUMCHARS: 0123"},
        RefusedCase{"NumCharsTooLong",
                    [](std::string_view l) { return bool(at::parseMdNumCharsReadResponse(l)); },
                    "*MDNUMCHARS: \"0123456789012345678901234567890123\""},
        RefusedCase{"NumCharsSpace",
                    [](std::string_view l) { return bool(at::parseMdNumCharsReadResponse(l)); },
                    "*MDNUMCHARS: \"0 1\""}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
