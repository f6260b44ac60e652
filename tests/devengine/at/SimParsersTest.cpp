/*
 * Checks the SIM answer parsers against tables of single response lines. Each case compares the
 * parsed value, or its absence, with the expected one. Lines without the exact prefix, lines that
 * end after the colon and lines with an unknown or cut-short code must give no value instead of a
 * guess.
 */
#include "devengine/at/SimParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

// One +CPIN line and the PIN state it must map to; nullopt means the parser must refuse the line.
struct CpinCase {
    const char* line;
    std::optional<at::PinState> expected;
};

class CpinCases : public testing::TestWithParam<CpinCase> {};

TEST_P(CpinCases, ReadsWhatTheSimWaitsFor)
{
    auto state = at::parseCpinReadResponse(GetParam().line);
    // Wraps the parser's result in std::optional<PinState> so it can be compared with expected;
    // the streamed line shows which row failed.
    EXPECT_EQ(state ? std::optional<at::PinState>(*state) : std::nullopt, GetParam().expected)
        << GetParam().line;
}

// Spacing after the colon and quotes around the code are tolerated, and PH-NET PIN falls into
// OtherLock. A code cut short ("SIM P") is refused, not matched by its prefix, and so is a line
// missing the leading plus.
INSTANTIATE_TEST_SUITE_P(
    Answers, CpinCases,
    testing::Values(CpinCase{"+CPIN: READY", at::PinState::Ready},
                    CpinCase{"+CPIN:READY", at::PinState::Ready},
                    CpinCase{"+CPIN: \"READY\"", at::PinState::Ready},
                    CpinCase{"+CPIN: SIM PIN", at::PinState::PinRequired},
                    CpinCase{"+CPIN: SIM PUK", at::PinState::PukRequired},
                    CpinCase{"+CPIN: SIM PIN2", at::PinState::Pin2Required},
                    CpinCase{"+CPIN: PH-NET PIN", at::PinState::OtherLock},
                    CpinCase{"+CPIN: SIM P", std::nullopt},
                    CpinCase{"+CPIN:", std::nullopt},
                    CpinCase{"CPIN: READY", std::nullopt}));

TEST(ClckWrite, ReadsTheLockStatus)
{
    // The first field is the lock status: 1 reads as true and 0 as false. A trailing class field
    // such as ",7" is ignored, while 2 or an empty answer gives no value.
    auto on = at::parseClckWriteResponse("+CLCK: 1");
    ASSERT_TRUE(on);
    EXPECT_TRUE(*on);
    auto offWithClass = at::parseClckWriteResponse("+CLCK: 0,7");
    ASSERT_TRUE(offWithClass);
    EXPECT_FALSE(*offWithClass);
    EXPECT_FALSE(at::parseClckWriteResponse("+CLCK: 2"));
    EXPECT_FALSE(at::parseClckWriteResponse("+CLCK:"));
}

// name becomes the test suffix through the name generator below; expected pairs the facility code
// with the attempts left.
struct CpinrCase {
    const char* name;
    const char* line;
    std::optional<std::pair<std::string, int>> expected;
};

class CpinrCases : public testing::TestWithParam<CpinrCase> {};

TEST_P(CpinrCases, ReadsTheAttemptsLeft)
{
    auto retries = at::parseCpinrLine(GetParam().line);
    // Only the first number after the code is kept, so "3,3" yields 3; a missing, negative or
    // non-numeric count rejects the whole line.
    EXPECT_EQ(retries ? std::optional(std::pair(retries->code, retries->retries)) : std::nullopt,
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CpinrCases,
    testing::Values(CpinrCase{"Standard", "+CPINR: \"SIM PIN\",3,3", std::pair<std::string, int>("SIM PIN", 3)},
                    CpinrCase{"NoDefault", "+CPINR: \"SIM PUK\",10", std::pair<std::string, int>("SIM PUK", 10)},
                    CpinrCase{"Unquoted", "+CPINR:SIM PIN,1,3", std::pair<std::string, int>("SIM PIN", 1)},
                    CpinrCase{"NoRetries", "+CPINR: \"SIM PIN\"", std::nullopt},
                    CpinrCase{"Negative", "+CPINR: \"SIM PIN\",-1,3", std::nullopt},
                    CpinrCase{"NotANumber", "+CPINR: \"SIM PIN\",x,3", std::nullopt},
                    CpinrCase{"OtherPrefix", "+CPIN: \"SIM PIN\",3,3", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
