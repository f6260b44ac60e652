/*
 * Checks the phonebook parsers: the +CPBR test answer with its index range and length limits,
 * +CPBR entries read strictly and leniently, the +CPBS storage and counts, and the +CSCS charset
 * lists. The table tests compare through std::optional so a refused line meets std::nullopt. The
 * strict entry reader refuses doubtful numbers, while parseCpbrContactLine keeps whatever it can
 * read and fills in defaults.
 */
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

// The first field gives the lowest and highest index and the next two the number and text lengths;
// parentheses, leading zeros and spaces are optional and extra fields are ignored. An empty range,
// (1-0) or index 0 gives first 1 and last 0, meaning no slots, while (250-1) is refused. Missing
// lengths, an unclosed range, letters or a negative length also reject the answer.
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
        CpbrTestCase{"NoParentheses", "+CPBR: 1-250,40,14", at::PhonebookLimits{1, 250, 40, 14}},
        CpbrTestCase{"Spaces", "+CPBR: ( 1 - 250 ) , 40 , 14", at::PhonebookLimits{1, 250, 40, 14}},
        CpbrTestCase{"LengthsInParentheses", "+CPBR: (1-200),(20),(18)",
                     at::PhonebookLimits{1, 200, 20, 18}},
        CpbrTestCase{"EmptyRange", "+CPBR: (),40,14", at::PhonebookLimits{1, 0, 40, 14}},
        CpbrTestCase{"NoSlots", "+CPBR: (1-0),40,14", at::PhonebookLimits{1, 0, 40, 14}},
        CpbrTestCase{"ZeroIndex", "+CPBR: (0),40,14", at::PhonebookLimits{1, 0, 40, 14}},
        CpbrTestCase{"RangeNotClosed", "+CPBR: (1-250,40,14", std::nullopt},
        CpbrTestCase{"LettersInRange", "+CPBR: (a-z),40,14", std::nullopt},
        CpbrTestCase{"NegativeLength", "+CPBR: (1-250),-1,14", std::nullopt},
        CpbrTestCase{"OtherPrefix", "+CPBF: 40,14", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// The strict reader needs index, number and type, refuses a number holding an escaped quote, and
// allows the text field to be absent.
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

struct ContactLineCase {
    const char* name;
    const char* line;
    at::Charset charset;
    std::optional<at::PhonebookEntry> expected;
};

class ContactLines : public testing::TestWithParam<ContactLineCase> {};

TEST_P(ContactLines, KeepWhatCanBeRead)
{
    auto entry = at::parseCpbrContactLine(GetParam().line, GetParam().charset);
    EXPECT_EQ(entry ? std::optional<at::PhonebookEntry>(*entry) : std::nullopt, GetParam().expected);
}

// A missing or unreadable type falls back to 129 and missing text to empty, and type 145 adds '+'
// to a number without one. Under Ucs2 plain digits such as "1234" stay digits and a name that is
// not hex passes through as sent. Control bytes are removed, cut-off text keeps what arrived,
// letters in the number are kept, an Ira byte above 127 is read as Latin-1, and extra fields are
// ignored. The failing rows lack a readable index or number or carry another prefix.
INSTANTIATE_TEST_SUITE_P(
    Answers, ContactLines,
    testing::Values(
        ContactLineCase{"Plain", "+CPBR: 1,\"+491701234567\",145,\"Anna\"", at::Charset::Ira,
                        at::PhonebookEntry{1, "+491701234567", 145, "Anna"}},
        ContactLineCase{"Ucs2Name", "+CPBR: 3,\"+7916\",145,\"041C" "0430" "0440" "0438" "044F\"",
                        at::Charset::Ucs2,
                        at::PhonebookEntry{3, "+7916", 145, "\u041C\u0430\u0440\u0438\u044F"}},
        ContactLineCase{"Ucs2NumberToo", "+CPBR: 2,\"002B00340039\",145,\"0042006F0062\"",
                        at::Charset::Ucs2, at::PhonebookEntry{2, "+49", 145, "Bob"}},
        ContactLineCase{"Ucs2PlainDigitsStayDigits", "+CPBR: 2,\"1234\",129,\"0042\"",
                        at::Charset::Ucs2, at::PhonebookEntry{2, "1234", 129, "B"}},
        ContactLineCase{"Ucs2ModemSentPlainName", "+CPBR: 2,\"1\",129,\"Bob\"", at::Charset::Ucs2,
                        at::PhonebookEntry{2, "1", 129, "Bob"}},
        ContactLineCase{"InternationalTypeWithoutPlus", "+CPBR: 4,\"4930\",145,\"X\"",
                        at::Charset::Ira, at::PhonebookEntry{4, "+4930", 145, "X"}},
        ContactLineCase{"TypeAndTextMissing", "+CPBR: 5,\"112\"", at::Charset::Ira,
                        at::PhonebookEntry{5, "112", 129, ""}},
        ContactLineCase{"UnreadableType", "+CPBR: 5,\"112\",x,\"A\"", at::Charset::Ira,
                        at::PhonebookEntry{5, "112", 129, "A"}},
        ContactLineCase{"TextCutOff", "+CPBR: 6,\"123\",129,\"Bo", at::Charset::Ira,
                        at::PhonebookEntry{6, "123", 129, "Bo"}},
        ContactLineCase{"Latin1Name", "+CPBR: 7,\"123\",129,\"Jos\xE9\"", at::Charset::Ira,
                        at::PhonebookEntry{7, "123", 129, "Jos\u00E9"}},
        ContactLineCase{"GsmName", "+CPBR: 7,\"123\",129,\"a\x02" "b\"", at::Charset::Gsm,
                        at::PhonebookEntry{7, "123", 129, "a$b"}},
        ContactLineCase{"NumberWithLettersKept", "+CPBR: 8,\"0800FLOWERS\",129,\"Shop\"",
                        at::Charset::Ira, at::PhonebookEntry{8, "0800FLOWERS", 129, "Shop"}},
        ContactLineCase{"ControlBytesDropped", "+CPBR: 8,\"12\x01" "3\",129,\"A\x07" "B\"",
                        at::Charset::Ira, at::PhonebookEntry{8, "123", 129, "AB"}},
        ContactLineCase{"ExtraFields", "+CPBR: 9,\"1\",129,\"A\",0,\"grp\"", at::Charset::Ira,
                        at::PhonebookEntry{9, "1", 129, "A"}},
        ContactLineCase{"BadIndex", "+CPBR: x,\"1\",129,\"A\"", at::Charset::Ira, std::nullopt},
        ContactLineCase{"NoNumber", "+CPBR: 1", at::Charset::Ira, std::nullopt},
        ContactLineCase{"OtherPrefix", "+CPBF: 1,\"1\",129,\"A\"", at::Charset::Ira, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Counts are optional, so a storage name alone gives -1 for both, while an answer without a quoted
// name is refused.
TEST(CpbsRead, ReadsTheCountsWhenGiven)
{
    auto counts = at::parseCpbsReadStatus("+CPBS: \"SM\",3,250");
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, (at::PhonebookStorage{"SM", 3, 250}));
    auto bare = at::parseCpbsReadStatus("+CPBS: \"ME\"");
    ASSERT_TRUE(bare);
    EXPECT_EQ(*bare, (at::PhonebookStorage{"ME", -1, -1}));
    EXPECT_FALSE(at::parseCpbsReadStatus("+CPBS: 3,250"));
}

// The test answer lists each offered set quoted inside parentheses, and the read answer must carry
// a name.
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

// Only the quoted storage name is returned, and a name containing an escaped quote is refused.
TEST(CpbsRead, ReadsTheStorageName)
{
    auto storage = at::parseCpbsReadResponse("+CPBS: \"SM\",10,250");
    ASSERT_TRUE(storage);
    EXPECT_EQ(*storage, "SM");
    EXPECT_FALSE(at::parseCpbsReadResponse("+CPBS: \"S\\\"M\""));
}

} // namespace
