/*
 * Checks the call-related AT reply parsers: +CLCC current-call lines, +CLIP and +CCWA caller
 * reports, +CRING ring kinds, and +CLVL/+CMUT volume and mute answers. Most groups are
 * table-driven suites where each row holds a raw line, the charset it is read under where that
 * matters, and the expected value, with std::nullopt meaning the parser must refuse the line.
 * valueOf folds each ParseResult into a std::optional so success and failure compare with one
 * EXPECT_EQ, and call builds the expected CurrentCall rows with defaults for the optional fields.
 */
#include "devengine/at/CallParsers.h"

#include <gtest/gtest.h>

namespace at = devengine::at;

namespace {

// Tests the result for truth and dereferences only on success, so a refused line compares equal to
// std::nullopt.
template <typename T>
std::optional<T> valueOf(const at::ParseResult<T>& result)
{
    return result ? std::optional<T>(*result) : std::nullopt;
}

// number and alpha default to empty and multiparty to false, matching rows that lack those fields,
// e.g. call(1, true, 4) for a withheld number.
at::CurrentCall call(int index, bool incoming, int status, std::string number = {}, bool mpty = false,
                     std::string alpha = {})
{
    at::CurrentCall c;
    c.index = index;
    c.incoming = incoming;
    c.status = status;
    c.multiparty = mpty;
    c.number = std::move(number);
    c.alpha = std::move(alpha);
    return c;
}

// ---- +CLCC ------------------------------------------------------------------------------

struct ClccCase {
    const char* name;
    const char* line;
    at::Charset charset;
    // std::nullopt means the line must be rejected rather than read as a call.
    std::optional<at::CurrentCall> expected;
};

class ClccCases : public testing::TestWithParam<ClccCase> {};

// Each row is parsed under its own charset, since the same quoted text decodes differently under
// Ucs2 and Ira.
TEST_P(ClccCases, ReadsTheCall)
{
    EXPECT_EQ(valueOf(at::parseClccExecLine(GetParam().line, GetParam().charset)), GetParam().expected);
}

// The rows pin down lenient reading: a comma inside a quoted name stays in the name, a name cut
// off before its closing quote keeps what arrived, an unquoted number is accepted, fields after
// the name are ignored, and unreadable mode fields do not fail the call. Under Ucs2, digit-only
// strings stay digits even when their length would fit hex, as with "12345678". The rows expecting
// std::nullopt break the index, direction, state or prefix, e.g. direction 2 or "+CLCCX".
INSTANTIATE_TEST_SUITE_P(
    Answers, ClccCases,
    testing::Values(
        ClccCase{"Outgoing", "+CLCC: 1,0,2,0,0,\"+4930123\",145", at::Charset::Ira, call(1, false, 2, "+4930123")},
        ClccCase{"IncomingWithName", "+CLCC: 2,1,4,0,0,\"0301234\",129,\"Ann\"", at::Charset::Ira,
                 call(2, true, 4, "0301234", false, "Ann")},
        ClccCase{"NameWithComma", "+CLCC: 2,1,5,0,0,\"0301234\",129,\"Doe, Ann\"", at::Charset::Ira,
                 call(2, true, 5, "0301234", false, "Doe, Ann")},
        ClccCase{"NameCutShort", "+CLCC: 2,1,4,0,0,\"0301234\",129,\"An", at::Charset::Ira,
                 call(2, true, 4, "0301234", false, "An")},
        ClccCase{"UnquotedNumber", "+CLCC: 3,0,0,0,1,0301234,129", at::Charset::Ira,
                 call(3, false, 0, "0301234", true)},
        ClccCase{"NoSpaceAfterPrefix", "+CLCC:1,1,1,0,0,\"555\",129", at::Charset::Ira, call(1, true, 1, "555")},
        ClccCase{"WithheldEmptyNumber", "+CLCC: 1,1,4,0,0,\"\",128", at::Charset::Ira, call(1, true, 4)},
        ClccCase{"NoNumberFields", "+CLCC: 1,1,4,0,0", at::Charset::Ira, call(1, true, 4)},
        ClccCase{"PriorityAndMoreAfterName", "+CLCC: 1,0,3,0,0,\"555\",129,,,0", at::Charset::Ira,
                 call(1, false, 3, "555")},
        ClccCase{"GarbledModeReadsAsVoice", "+CLCC: 1,0,0,x,y,\"555\",129", at::Charset::Ira, call(1, false, 0, "555")},
        ClccCase{"Ucs2NumberAndName", "+CLCC: 1,1,4,0,0,\"002B0034003900330030\",145,\"0041006E006E\"",
                 at::Charset::Ucs2, call(1, true, 4, "+4930", false, "Ann")},
        ClccCase{"PlainDigitsUnderUcs2", "+CLCC: 1,1,4,0,0,\"0301234\",129", at::Charset::Ucs2,
                 call(1, true, 4, "0301234")},
        ClccCase{"DigitsThatLookLikeUcs2Hex", "+CLCC: 1,1,4,0,0,\"12345678\",129", at::Charset::Ucs2,
                 call(1, true, 4, "12345678")},
        ClccCase{"DirectionOutOfRange", "+CLCC: 1,2,0,0,0", at::Charset::Ira, std::nullopt},
        ClccCase{"StateMissing", "+CLCC: 1,0", at::Charset::Ira, std::nullopt},
        ClccCase{"IndexText", "+CLCC: a,0,0,0,0", at::Charset::Ira, std::nullopt},
        ClccCase{"Empty", "+CLCC:", at::Charset::Ira, std::nullopt},
        ClccCase{"OtherPrefix", "+CLCCX: 1,0,0,0,0", at::Charset::Ira, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Unparsable lines are skipped rather than failing the whole response, and the rest keep their
// order: "garbage" drops out and calls 1 and 2 remain.
TEST(ClccResponse, KeepsTheReadableLinesInOrder)
{
    const std::vector<std::string> lines{"+CLCC: 1,0,1,0,0,\"111\",129", "garbage", "+CLCC: 2,1,5,0,0,\"222\",129"};
    const std::vector<at::CurrentCall> expected{call(1, false, 1, "111"), call(2, true, 5, "222")};
    EXPECT_EQ(at::parseClccExecResponse(lines, at::Charset::Ira), expected);
}

// ---- +CLIP / +CCWA ------------------------------------------------------------------------

struct CallerCase {
    const char* name;
    // The parser under test, so one table covers both +CLIP and +CCWA; each is called with
    // Charset::Ira.
    at::ParseResult<std::string> (*parse)(std::string_view, at::Charset);
    const char* line;
    // An empty string is a withheld number that was still read; std::nullopt is a refused line.
    std::optional<std::string> expected;
};

class CallerCases : public testing::TestWithParam<CallerCase> {};

TEST_P(CallerCases, ReadsTheNumber)
{
    EXPECT_EQ(valueOf(GetParam().parse(GetParam().line, at::Charset::Ira)), GetParam().expected);
}

// A +CCWA line given to the +CLIP parser is refused, so the prefix is checked, and a bare "+CLIP:"
// without a number field is refused too.
INSTANTIATE_TEST_SUITE_P(
    Reports, CallerCases,
    testing::Values(CallerCase{"Clip", at::parseClipUnsolicited, "+CLIP: \"+4930123\",145", "+4930123"},
                    CallerCase{"ClipFull", at::parseClipUnsolicited, "+CLIP: \"0301234\",129,,,\"Ann\",0", "0301234"},
                    CallerCase{"ClipUnquoted", at::parseClipUnsolicited, "+CLIP: 0301234,129", "0301234"},
                    CallerCase{"ClipWithheld", at::parseClipUnsolicited, "+CLIP: \"\",128,,,,1", ""},
                    CallerCase{"ClipBare", at::parseClipUnsolicited, "+CLIP:", std::nullopt},
                    CallerCase{"Ccwa", at::parseCcwaUnsolicited, "+CCWA: \"0301234\",129,1", "0301234"},
                    CallerCase{"CcwaWithheld", at::parseCcwaUnsolicited, "+CCWA: \"\",128,1,,1", ""},
                    CallerCase{"CcwaIsNotClip", at::parseClipUnsolicited, "+CCWA: \"1\",129,1", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// VOICE is accepted in either letter case and when followed by a slash and more, while FAX, REL
// ASYNC alone and a plain RING line are rejected.
TEST(CringReport, OnlyVoiceCallsRing)
{
    EXPECT_TRUE(at::isVoiceCring("+CRING: VOICE"));
    EXPECT_TRUE(at::isVoiceCring("+CRING: voice"));
    EXPECT_TRUE(at::isVoiceCring("+CRING: VOICE/REL ASYNC"));
    EXPECT_FALSE(at::isVoiceCring("+CRING: FAX"));
    EXPECT_FALSE(at::isVoiceCring("+CRING: REL ASYNC"));
    EXPECT_FALSE(at::isVoiceCring("RING"));
}

// ---- +CLVL / +CMUT ------------------------------------------------------------------------

struct LevelRangeCase {
    const char* name;
    const char* line;
    // std::nullopt marks answers the parser must refuse.
    std::optional<at::LevelRange> expected;
};

class LevelRangeCases : public testing::TestWithParam<LevelRangeCase> {};

TEST_P(LevelRangeCases, ReadsTheRange)
{
    EXPECT_EQ(valueOf(at::parseClvlTestResponse(GetParam().line)), GetParam().expected);
}

// The range runs from the lowest to the highest level in the parenthesised list, whether written
// as a dash range, a comma list or both, so "(0-3,7)" gives 0 to 7. A single level, missing
// parentheses, a reversed range or words are refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, LevelRangeCases,
    testing::Values(LevelRangeCase{"Dash", "+CLVL: (0-5)", at::LevelRange{0, 5}},
                    LevelRangeCase{"FromOne", "+CLVL: (1-8)", at::LevelRange{1, 8}},
                    LevelRangeCase{"List", "+CLVL: (0,1,2,3)", at::LevelRange{0, 3}},
                    LevelRangeCase{"Mixed", "+CLVL:(0-3,7)", at::LevelRange{0, 7}},
                    LevelRangeCase{"SingleLevel", "+CLVL: (4)", std::nullopt},
                    LevelRangeCase{"NoParentheses", "+CLVL: 0-5", std::nullopt},
                    LevelRangeCase{"Reversed", "+CLVL: (5-0)", std::nullopt},
                    LevelRangeCase{"Text", "+CLVL: (low-high)", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// The mute answer must be 0 or 1; 2 is refused rather than read as true.
TEST(LevelAndMuteReads, ReadTheirValue)
{
    EXPECT_EQ(valueOf(at::parseClvlReadResponse("+CLVL: 4")), 4);
    EXPECT_EQ(valueOf(at::parseClvlReadResponse("+CLVL:x")), std::nullopt);
    EXPECT_EQ(valueOf(at::parseCmutReadResponse("+CMUT: 1")), true);
    EXPECT_EQ(valueOf(at::parseCmutReadResponse("+CMUT: 0")), false);
    EXPECT_EQ(valueOf(at::parseCmutReadResponse("+CMUT: 2")), std::nullopt);
}

} // namespace
