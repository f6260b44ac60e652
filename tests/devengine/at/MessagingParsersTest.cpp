/*
 * Checks the SMS parsers for the service centre address (+CSCA) and the message storage counts in
 * +CPMS read and write answers; each table row compares only the parsed number, with std::nullopt
 * for refused answers.
 */
#include "devengine/at/MessagingParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

struct CscaCase {
    const char* name;
    const char* line;
    at::Charset charset;
    std::optional<std::string> number;
};

class CscaCases : public testing::TestWithParam<CscaCase> {};

TEST_P(CscaCases, ReadsTheCentre)
{
    auto centre = at::parseCscaReadResponse(GetParam().line, GetParam().charset);
    EXPECT_EQ(centre ? std::optional<std::string>(centre->number) : std::nullopt,
              GetParam().number);
}

// Ucs2 hex is decoded before the number is checked, a number with characters such as ';' is
// refused, and a present but non-numeric type fails the answer while a missing one does not.
INSTANTIATE_TEST_SUITE_P(
    Answers, CscaCases,
    testing::Values(
        CscaCase{"International", "+CSCA: \"+8613800100500\",145", at::Charset::Ira,
                 "+8613800100500"},
        CscaCase{"NoType", "+CSCA: \"0170\"", at::Charset::Ira, "0170"},
        CscaCase{"Empty", "+CSCA: \"\",129", at::Charset::Ira, ""},
        CscaCase{"Ucs2", "+CSCA: \"002B0034003900310037\",145", at::Charset::Ucs2, "+4917"},
        CscaCase{"NotANumber", "+CSCA: \"+49;AT\",145", at::Charset::Ira, std::nullopt},
        CscaCase{"BadType", "+CSCA: \"+49\",x", at::Charset::Ira, std::nullopt},
        CscaCase{"TruncatedQuote", "+CSCA: \"+4917", at::Charset::Ira, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Each storage is a quoted name followed by used and total counts, and one to three such groups
// are accepted.
TEST(CpmsRead, ReadsOneToThreeStorages)
{
    auto three = at::parseCpmsReadResponse("+CPMS: \"SM\",3,30,\"SM\",3,30,\"ME\",0,100");
    ASSERT_TRUE(three);
    EXPECT_EQ(*three, (std::vector<at::MessageStorage>{{"SM", 3, 30}, {"SM", 3, 30},
                                                       {"ME", 0, 100}}));
    auto one = at::parseCpmsReadResponse("+CPMS: \"MT\",0,255");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
}

// A used count above total, a negative count, a missing name or a missing total each reject the
// answer, e.g. 31 used of 30.
TEST(CpmsRead, RefusesBrokenAnswers)
{
    for (const char* line : {"+CPMS: \"SM\",3", "+CPMS: \"SM\",31,30", "+CPMS: \"SM\",-1,30",
                             "+CPMS: ,3,30", "+CPMS:"})
        EXPECT_FALSE(at::parseCpmsReadResponse(line)) << line;
}

// The write answer carries count pairs without names; the result holds the first pair, so total is
// 50, and a lone count is refused.
TEST(CpmsWrite, ReadsTheFirstStorage)
{
    auto first = at::parseCpmsWriteResponse("+CPMS: 2,50,2,50,0,20");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->total, 50);
    EXPECT_FALSE(at::parseCpmsWriteResponse("+CPMS: 2"));
}

} // namespace
