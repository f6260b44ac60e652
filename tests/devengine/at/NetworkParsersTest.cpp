/*
 * Checks the network parsers: signal quality (+CSQ), circuit, packet and LTE registration reports
 * (+CREG, +CGREG, +CEREG) in query and unsolicited form, the current operator (+COPS?), the
 * operator scan (+COPS=?) and the function level (+CFUN?). Table rows hold a raw line, the parser
 * or charset to use and the expected value, with std::nullopt for answers that must be refused.
 * valueOf folds ParseResult into std::optional so one EXPECT_EQ covers success and failure. The
 * scan case first splits a multi-line answer on '\n', because that parser takes a vector of lines.
 */
#include "devengine/at/NetworkParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

// Success gives the value and failure gives std::nullopt, so refused lines compare against the
// table's std::nullopt.
template <typename T>
std::optional<T> valueOf(const at::ParseResult<T>& result)
{
    return result ? std::optional<T>(*result) : std::nullopt;
}

// ---- +CSQ -------------------------------------------------------------------------------

struct CsqCase {
    const char* name;
    const char* line;
    std::optional<int> rssi;
};

class CsqCases : public testing::TestWithParam<CsqCase> {};

// Only rssi is compared, so a missing bit-error field still counts as a successful read.
TEST_P(CsqCases, ReadsTheRssi)
{
    auto q = at::parseCsqExecResponse(GetParam().line);
    EXPECT_EQ(q ? std::optional<int>(q->rssi) : std::nullopt, GetParam().rssi);
}

// The cases accept 31 and 99 but refuse 32 and -1, tolerate spaces around the number and comma,
// and refuse another prefix such as +CESQ.
INSTANTIATE_TEST_SUITE_P(
    Answers, CsqCases,
    testing::Values(CsqCase{"Plain", "+CSQ: 17,99", 17}, CsqCase{"NoSpace", "+CSQ:31,0", 31},
                    CsqCase{"VendorSpacing", "+CSQ:  5 , 99", 5},
                    CsqCase{"Unknown", "+CSQ: 99,99", 99}, CsqCase{"BerMissing", "+CSQ: 12", 12},
                    CsqCase{"OutOfRange", "+CSQ: 32,99", std::nullopt},
                    CsqCase{"Negative", "+CSQ: -1,99", std::nullopt},
                    CsqCase{"Truncated", "+CSQ:", std::nullopt},
                    CsqCase{"Text", "+CSQ: high,99", std::nullopt},
                    CsqCase{"OtherPrefix", "+CESQ: 17,99", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- +CREG / +CGREG ---------------------------------------------------------------------

struct RegCase {
    const char* name;
    // The parser under test; each row names it because the query form starts with a report mode
    // that the unsolicited form lacks.
    at::ParseResult<at::Registration> (*parse)(std::string_view);
    const char* line;
    std::optional<at::Registration> expected;
};

class RegistrationCases : public testing::TestWithParam<RegCase> {};

// "+CREG: 2,1" read as a query is mode 2 with state 1, so the same text gives different results
// depending on the parser in the row.
TEST_P(RegistrationCases, ReadsTheReport)
{
    EXPECT_EQ(valueOf(GetParam().parse(GetParam().line)), GetParam().expected);
}

// Location area, cell and access technology default to absent, e.g. reg(1) for a bare state.
at::Registration reg(int stat, std::optional<long> lac = {}, std::optional<long> ci = {},
                     std::optional<int> act = {})
{
    return at::Registration{stat, lac, ci, act};
}

// Location and cell are read as hex whether quoted or not and with spaces inside, so "1A2B" gives
// 0x1A2B. A garbled location, cell or technology leaves that field absent but keeps the state,
// while a location without a cell, a negative state, a truncated line, an unbalanced quote or
// another prefix reject the line. The unsolicited parsers also accept the query form, where the
// first number is the mode. State 11 reads as 0 while 6, 7, 9 and 10 are kept, and fields after
// the technology are ignored.
INSTANTIATE_TEST_SUITE_P(
    Answers, RegistrationCases,
    testing::Values(
        RegCase{"ReadShort", at::parseCregReadResponse, "+CREG: 0,1", reg(1)},
        RegCase{"ReadFull", at::parseCregReadResponse, "+CREG: 2,5,\"1A2B\",\"01C3D4\",2",
                reg(5, 0x1A2B, 0x01C3D4, 2)},
        RegCase{"ReadUnquotedHex", at::parseCregReadResponse, "+CREG: 2,1, 1A2B, 3C4D",
                reg(1, 0x1A2B, 0x3C4D)},
        RegCase{"ReadNotRegisteredNoLocation", at::parseCregReadResponse, "+CREG: 2,0", reg(0)},
        RegCase{"ReadEmptyLocation", at::parseCregReadResponse, "+CREG: 2,2,\"\",\"\"", reg(2)},
        RegCase{"PacketReadWithRac", at::parseCgregReadResponse,
                "+CGREG: 2,1,\"00C3\",\"0000A1B2\",6,\"01\"", reg(1, 0xC3, 0xA1B2, 6)},
        RegCase{"UnsolicitedStatOnly", at::parseCregUnsolicited, "+CREG: 3", reg(3)},
        RegCase{"UnsolicitedFull", at::parseCregUnsolicited, "+CREG: 1,\"1A2B\",\"0001\",0",
                reg(1, 0x1A2B, 1, 0)},
        RegCase{"PacketUnsolicited", at::parseCgregUnsolicited, "+CGREG: 5,\"FFFE\",\"1\",4",
                reg(5, 0xFFFE, 1, 4)},
        RegCase{"LacWithoutCell", at::parseCregUnsolicited, "+CREG: 1,\"1A2B\"", std::nullopt},
        RegCase{"GarbledLacKeepsTheState", at::parseCregReadResponse, "+CREG: 2,1,\"XYZ\",\"01\"",
                reg(1, std::nullopt, 1)},
        RegCase{"GarbledCellKeepsTheState", at::parseCgregUnsolicited,
                "+CGREG: 5,\"00C3\",\"#?!\",2", reg(5, 0xC3, std::nullopt, 2)},
        RegCase{"GarbledAccessTechnologyLeftOut", at::parseCregUnsolicited,
                "+CREG: 1,\"1A2B\",\"0001\",x", reg(1, 0x1A2B, 1)},
        RegCase{"NewerStatReadsNotRegistered", at::parseCregUnsolicited,
                "+CREG: 11,\"1A2B\",\"0001\",2", reg(0, 0x1A2B, 1, 2)},
        RegCase{"NegativeStat", at::parseCregUnsolicited, "+CREG: -1", std::nullopt},
        RegCase{"UnsolicitedInQueryForm", at::parseCregUnsolicited,
                "+CREG: 2,1,\"1A2B\",\"01C3D4\",2", reg(1, 0x1A2B, 0x01C3D4, 2)},
        RegCase{"UnsolicitedInShortQueryForm", at::parseCgregUnsolicited, "+CGREG: 1,5", reg(5)},
        RegCase{"SpacesInsideAndAroundHex", at::parseCregUnsolicited,
                "+CREG: 1, \" 1A 2B \" , \"00 01\" ,2", reg(1, 0x1A2B, 1, 2)},
        RegCase{"ExtraTrailingFields", at::parseCregUnsolicited,
                "+CREG: 5,\"1A2B\",\"0001\",2,0,17,\"x\"", reg(5, 0x1A2B, 1, 2)},
        RegCase{"QueryFormWithRejectCause", at::parseCregReadResponse,
                "+CREG: 3,3,\"1A2B\",\"0001\",0,0,15", reg(3, 0x1A2B, 1, 0)},
        RegCase{"SmsOnlyHome", at::parseCregUnsolicited, "+CREG: 6", reg(6)},
        RegCase{"SmsOnlyRoaming", at::parseCregUnsolicited, "+CREG: 7", reg(7)},
        RegCase{"CsfbNotPreferredHome", at::parseCregReadResponse, "+CREG: 2,9", reg(9)},
        RegCase{"CsfbNotPreferredRoaming", at::parseCregReadResponse, "+CREG: 2,10", reg(10)},
        RegCase{"LteRead", at::parseCeregReadResponse, "+CEREG: 2,1,\"2F01\",\"01A2B3C4\",7",
                reg(1, 0x2F01, 0x01A2B3C4, 7)},
        RegCase{"LteUnsolicited", at::parseCeregUnsolicited, "+CEREG: 5,\"2F01\",\"0A0B0C0D\",7",
                reg(5, 0x2F01, 0x0A0B0C0D, 7)},
        RegCase{"LteUnsolicitedQueryForm", at::parseCeregUnsolicited, "+CEREG: 1,1", reg(1)},
        RegCase{"Truncated", at::parseCregReadResponse, "+CREG: 2,", std::nullopt},
        RegCase{"UnbalancedQuote", at::parseCregReadResponse, "+CREG: 2,1,\"1A2B,\"0001\"",
                std::nullopt},
        RegCase{"WrongPrefix", at::parseCregReadResponse, "+CGREG: 0,1", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- +COPS? -----------------------------------------------------------------------------

struct CopsReadCase {
    const char* name;
    const char* line;
    at::Charset charset;
    // std::nullopt marks a refused answer; a bare mode without format or name is accepted and
    // gives an empty name.
    std::optional<at::CurrentOperator> expected;
};

class CopsReadCases : public testing::TestWithParam<CopsReadCase> {};

// The charset decides how the quoted name is decoded, and a numeric operator id under Ucs2 stays
// as digits.
TEST_P(CopsReadCases, ReadsTheOperator)
{
    EXPECT_EQ(valueOf(at::parseCopsReadResponse(GetParam().line, GetParam().charset)),
              GetParam().expected);
}

// A comma inside the quoted name stays part of it, the technology field is optional, and Gsm names
// are decoded from the GSM alphabet. A format without a name, a mode such as 9, or a name missing
// its closing quote makes the answer fail.
INSTANTIATE_TEST_SUITE_P(
    Answers, CopsReadCases,
    testing::Values(
        CopsReadCase{"NotRegistered", "+COPS: 0", at::Charset::Ira, at::CurrentOperator{0, std::nullopt, "", std::nullopt}},
        CopsReadCase{"LongName", "+COPS: 0,0,\"China Mobile\",2", at::Charset::Ira,
                     at::CurrentOperator{0, 0, "China Mobile", 2}},
        CopsReadCase{"NoAccessTechnology", "+COPS: 1,0,\"Vodafone DE\"", at::Charset::Ira,
                     at::CurrentOperator{1, 0, "Vodafone DE", std::nullopt}},
        CopsReadCase{"Ucs2Name", "+COPS: 0,0,\"004F0072006100F1006700650020\",2",
                     at::Charset::Ucs2, at::CurrentOperator{0, 0, "Ora\xC3\xB1ge ", 2}},
        CopsReadCase{"Ucs2CharsetNumericStaysDigits", "+COPS: 0,2,\"46001\",2",
                     at::Charset::Ucs2, at::CurrentOperator{0, 2, "46001", 2}},
        CopsReadCase{"GsmAlphabetName", "+COPS: 0,0,\"E-Plus\x1B\x65\",2", at::Charset::Gsm,
                     at::CurrentOperator{0, 0, "E-Plus\xE2\x82\xAC", 2}},
        CopsReadCase{"SmsOnlyStillNamesTheOperator", "+COPS: 0,0,\"Op\"", at::Charset::Ira,
                     at::CurrentOperator{0, 0, "Op", std::nullopt}},
        CopsReadCase{"CommaInName", "+COPS: 0,0,\"T-Mobile, Inc\",7", at::Charset::Ira,
                     at::CurrentOperator{0, 0, "T-Mobile, Inc", 7}},
        CopsReadCase{"FormatWithoutName", "+COPS: 0,0", at::Charset::Ira, std::nullopt},
        CopsReadCase{"BadMode", "+COPS: 9,0,\"X\"", at::Charset::Ira, std::nullopt},
        CopsReadCase{"TruncatedQuote", "+COPS: 0,0,\"China Mob", at::Charset::Ira,
                     std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- +COPS=? ----------------------------------------------------------------------------

// Rows hold the answer's lines separated by '\n'.
struct CopsTestCase {
    const char* name;
    const char* answer;
    at::Charset charset;
    // std::nullopt means the whole scan answer is refused, while an empty vector means it was read
    // and listed no operators.
    std::optional<std::vector<at::OperatorInfo>> expected;
};

class CopsTestCases : public testing::TestWithParam<CopsTestCase> {};

TEST_P(CopsTestCases, KeepsEveryReadableEntry)
{
    std::vector<std::string> lines;
    std::string_view answer = GetParam().answer;
    // Each pass copies the text before the next '\n' and then drops it together with the newline;
    // the loop ends when no newline is left.
    for (std::size_t end; (end = answer.find('\n')) != std::string_view::npos;
         answer.remove_prefix(end + 1))
        lines.emplace_back(answer.substr(0, end));
    // The text after the last newline, or the whole answer if there was none, is the final line,
    // so "a\nb" gives two lines.
    lines.emplace_back(answer);
    // An answer may span several lines, each with its own prefix or continued without one, but an
    // answer whose first line lacks the prefix or that is cut off inside a quote fails.
    EXPECT_EQ(valueOf(at::parseCopsTestResponse(lines, GetParam().charset)), GetParam().expected);
}

using Ops = std::vector<at::OperatorInfo>;
// Expected entries reused across rows, in the order state, long name, short name, numeric id and
// technology; the third has an empty short name and no technology.
const at::OperatorInfo kMobile{2, "China Mobile", "CMCC", "46000", 2};
const at::OperatorInfo kUnicom{1, "China Unicom", "UNICOM", "46001", 0};
const at::OperatorInfo kTelecom{3, "CHN-CT", "", "46003", std::nullopt};

// The supported-mode lists such as (0-4) that follow the entries are not returned as entries.
// Reading survives a group missing its opening or closing parenthesis, stray parentheses, empty
// groups and a trailing comma, and an entry may lack its technology or short name. Under Ucs2
// names and ids are hex-decoded; under Gsm names are decoded from the GSM alphabet. An entry with
// an unreadable state is skipped, an unknown state such as 7 is kept as 0, and ids of any length
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Answers, CopsTestCases,
    testing::Values(
        CopsTestCase{"EntriesAndSupportedLists",
                     "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2),(1,\"China Unicom\",\"UNICOM\","
                     "\"46001\",0),(3,\"CHN-CT\",\"\",\"46003\"),,(0,1,2,3,4),(0,1,2)",
                     at::Charset::Ira, Ops{kMobile, kUnicom, kTelecom}},
        CopsTestCase{"NothingFound", "+COPS: ,,(0-4),(0-2)", at::Charset::Ira, Ops{}},
        CopsTestCase{"Ucs2Names", "+COPS: (1,\"004100420043\",\"0041\",\"26201\",2)",
                     at::Charset::Ucs2, Ops{{1, "ABC", "A", "26201", 2}}},
        CopsTestCase{"Ucs2Ids", "+COPS: (1,\"004100420043\",\"\",\"00320036003200300031\",2)",
                     at::Charset::Ucs2, Ops{{1, "ABC", "", "26201", 2}}},
        CopsTestCase{"GsmAlphabetNames", "+COPS: (1,\"@Movil\",\"\x5D" "a\",\"33402\",0)",
                     at::Charset::Gsm, Ops{{1, "\xC2\xA1Movil", "\xC3\x91" "a", "33402", 0}}},
        CopsTestCase{"VendorSpacing", "+COPS: ( 1 , \"Op\" , \"O\" , \"23415\" , 2 )",
                     at::Charset::Ira, Ops{{1, "Op", "O", "23415", 2}}},
        CopsTestCase{"ExtraFields", "+COPS: (1,\"Op\",\"O\",\"23415\",2,\"x\",9)",
                     at::Charset::Ira, Ops{{1, "Op", "O", "23415", 2}}},
        CopsTestCase{"MissingClosingParenthesis",
                     "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2,(1,\"China Unicom\",\"UNICOM\","
                     "\"46001\",0),,(0-4),(0-2)",
                     at::Charset::Ira, Ops{kMobile, kUnicom}},
        CopsTestCase{"MissingOpeningParenthesis",
                     "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2),1,\"China Unicom\",\"UNICOM\","
                     "\"46001\",0),(3,\"CHN-CT\",\"\",\"46003\")",
                     at::Charset::Ira, Ops{kMobile, kUnicom, kTelecom}},
        CopsTestCase{"StrayParenthesis",
                     "+COPS: ((2,\"China Mobile\",\"CMCC\",\"46000\",2)),(3,\"CHN-CT\",\"\",\"46003\"))",
                     at::Charset::Ira, Ops{kMobile, kTelecom}},
        CopsTestCase{"TrailingCommaAndEmptyGroups",
                     "+COPS: (),(1,\"China Unicom\",\"UNICOM\",\"46001\",0),(),,(0-4),(0-2),)",
                     at::Charset::Ira, Ops{kUnicom}},
        CopsTestCase{"EmptyTechnologyBeforeClose",
                     "+COPS: (3,\"CHN-CT\",\"\",\"46003\",),(0,1,2,3,4)", at::Charset::Ira,
                     Ops{kTelecom}},
        CopsTestCase{"ShortNameLeftEmpty", "+COPS: (3,\"CHN-CT\",,\"46003\")", at::Charset::Ira,
                     Ops{kTelecom}},
        CopsTestCase{"SeveralLinesEachWithPrefix",
                     "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2)\n"
                     "+COPS: (1,\"China Unicom\",\"UNICOM\",\"46001\",0),,(0-4),(0-2)",
                     at::Charset::Ira, Ops{kMobile, kUnicom}},
        CopsTestCase{"ContinuedWithoutPrefix",
                     "+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2),\n"
                     "(1,\"China Unicom\",\"UNICOM\",\n"
                     "\"46001\",0),,(0-4),(0-2)",
                     at::Charset::Ira, Ops{kMobile, kUnicom}},
        CopsTestCase{"IdOfOtherLengthKept", "+COPS: (1,\"Test Net\",\"TN\",\"0011\",0),(1,\"Op\",\"O\",\"2341567\",2)",
                     at::Charset::Ira, Ops{{1, "Test Net", "TN", "0011", 0}, {1, "Op", "O", "2341567", 2}}},
        CopsTestCase{"UnknownStateKeptAsUnknown", "+COPS: (7,\"Op\",\"O\",\"23415\",2)",
                     at::Charset::Ira, Ops{{0, "Op", "O", "23415", 2}}},
        CopsTestCase{"UnreadableEntrySkipped",
                     "+COPS: (x,\"Bad\",\"B\",\"1\"),(1,\"China Unicom\",\"UNICOM\",\"46001\",0)",
                     at::Charset::Ira, Ops{kUnicom}},
        CopsTestCase{"Truncated", "+COPS: (2,\"China Mobile\",\"CMCC\",\"460", at::Charset::Ira,
                     std::nullopt},
        CopsTestCase{"NoPrefix", "(1,\"Op\",\"O\",\"23415\",2)", at::Charset::Ira, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- +CFUN? -----------------------------------------------------------------------------

TEST(CfunRead, ReadsTheLevelAndRefusesOthers)
{
    // The first number is the level and later fields are ignored, so "4,0" gives 4; words or an
    // empty answer are refused.
    EXPECT_EQ(valueOf(at::parseCfunReadResponse("+CFUN: 1")), 1);
    EXPECT_EQ(valueOf(at::parseCfunReadResponse("+CFUN: 4,0")), 4);
    EXPECT_EQ(valueOf(at::parseCfunReadResponse("+CFUN: on")), std::nullopt);
    EXPECT_EQ(valueOf(at::parseCfunReadResponse("+CFUN:")), std::nullopt);
}

} // namespace
