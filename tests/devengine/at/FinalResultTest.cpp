/*
 * Checks classifyFinalResult, which sorts a modem line into the final-result kinds that end a
 * command, or std::nullopt for any other line; the line is printed when a case fails.
 */
#include "devengine/at/FinalResult.h"

#include <gtest/gtest.h>

using devengine::at::classifyFinalResult;
using devengine::at::FinalResult;
using Kind = FinalResult::Kind;

namespace {

struct FinalCase {
    const char* line;
    std::optional<FinalResult> expected;
};

class FinalResultCases : public testing::TestWithParam<FinalCase> {};

TEST_P(FinalResultCases, Classifies)
{
    EXPECT_EQ(classifyFinalResult(GetParam().line), GetParam().expected) << GetParam().line;
}

// +CME ERROR takes a number with or without a space, or known text that maps to a code; unknown
// text and a number too large to fit both give -1. Matching is on the whole word, so OKAY and
// ERRORS are not results, while CONNECT may carry a speed.
INSTANTIATE_TEST_SUITE_P(
    Lines, FinalResultCases,
    testing::Values(FinalCase{"OK", FinalResult{Kind::Ok}},
                    FinalCase{"ERROR", FinalResult{Kind::Error}},
                    FinalCase{"+CME ERROR: 16", FinalResult{Kind::CmeError, 16}},
                    FinalCase{"+CME ERROR:12", FinalResult{Kind::CmeError, 12}},
                    FinalCase{"+CME ERROR: incorrect password", FinalResult{Kind::CmeError, 16}},
                    FinalCase{"+CME ERROR: SIM busy", FinalResult{Kind::CmeError, 14}},
                    FinalCase{"+CME ERROR: something else", FinalResult{Kind::CmeError, -1}},
                    FinalCase{"+CMS ERROR: 500", FinalResult{Kind::CmsError, 500}},
                    FinalCase{"+CME ERROR: 99999999999999999999", FinalResult{Kind::CmeError, -1}},
                    FinalCase{"NO CARRIER", FinalResult{Kind::NoCarrier}},
                    FinalCase{"BUSY", FinalResult{Kind::Busy}},
                    FinalCase{"NO ANSWER", FinalResult{Kind::NoAnswer}},
                    FinalCase{"CONNECT 7200000", FinalResult{Kind::Connect}},
                    FinalCase{"OKAY", std::nullopt},
                    FinalCase{"+CPIN: READY", std::nullopt},
                    FinalCase{"ERRORS", std::nullopt}));

} // namespace
