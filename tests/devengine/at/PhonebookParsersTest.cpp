#include "devengine/at/PhonebookParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

struct CpbrTestCase {
    const char* name;
    const char* line;
    std::optional<at::PhonebookLimits> expected;
};

class CpbrTestCases : public testing::TestWithParam<CpbrTestCase> {};

TEST_P(CpbrTestCases, ReadsTheLimits)
{
    auto limits = at::parseCpbrTestResponse(GetParam().line);
    EXPECT_EQ(limits ? std::optional<at::PhonebookLimits>(*limits) : std::nullopt,
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CpbrTestCases,
    testing::Values(
        CpbrTestCase{"Plain", "+CPBR: (1-250),40,14", at::PhonebookLimits{1, 250, 40, 14}},
        CpbrTestCase{"LeadingZeros", "+CPBR: (001-250),20,18", at::PhonebookLimits{1, 250, 20, 18}},
        CpbrTestCase{"ExtraFields", "+CPBR: (1-100),40,14,0,0,20",
                     at::PhonebookLimits{1, 100, 40, 14}},
        CpbrTestCase{"SingleIndex", "+CPBR: (1),40,14", at::PhonebookLimits{1, 1, 40, 14}},
        CpbrTestCase{"LengthsMissing", "+CPBR: (1-250)", std::nullopt},
        CpbrTestCase{"RangeBackwards", "+CPBR: (250-1),40,14", std::nullopt},
        CpbrTestCase{"NoParentheses", "+CPBR: 1-250,40,14", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CpbrExec, ReadsAnEntryAndRefusesUnsafeNumbers)
{
    auto entry = at::parseCpbrExecResponse("+CPBR: 1,\"112\",129,\"SOS\"", at::Charset::Ira);
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, (at::PhonebookEntry{1, "112", 129, "SOS"}));
    auto noText = at::parseCpbrExecResponse("+CPBR: 2,\"911\",129", at::Charset::Ira);
    ASSERT_TRUE(noText);
    EXPECT_EQ(noText->number, "911");
    EXPECT_FALSE(at::parseCpbrExecResponse("+CPBR: 3,\"11\\\"2\",129", at::Charset::Ira));
    EXPECT_FALSE(at::parseCpbrExecResponse("+CPBR: 3,\"112\"", at::Charset::Ira));
}

TEST(Cscs, ReadsOfferedAndCurrentSets)
{
    auto offered = at::parseCscsTestResponse("+CSCS: (\"IRA\",\"GSM\",\"UCS2\")");
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, (std::vector<std::string>{"IRA", "GSM", "UCS2"}));
    auto current = at::parseCscsReadResponse("+CSCS: \"UCS2\"");
    ASSERT_TRUE(current);
    EXPECT_EQ(*current, "UCS2");
    EXPECT_FALSE(at::parseCscsReadResponse("+CSCS:"));
}

TEST(CpbsRead, ReadsTheStorageName)
{
    auto storage = at::parseCpbsReadResponse("+CPBS: \"SM\",10,250");
    ASSERT_TRUE(storage);
    EXPECT_EQ(*storage, "SM");
    EXPECT_FALSE(at::parseCpbsReadResponse("+CPBS: \"S\\\"M\""));
}

} // namespace
