/*
 * Checks parseCommandLine against a table by rendering each parsed AtCommand into a compact
 * string. A null expectation means the whole line must be rejected. Two further tests feed
 * LineAssembler byte chunks and check how it splits lines, drops control bytes and handles an
 * overlong line.
 */
#include "modemsim/at/CommandLine.h"
#include "modemsim/at/LineAssembler.h"

#include <gtest/gtest.h>

namespace modemsim {
namespace {

// Each parsed command rendered as name, form letter (x exec, r read, t test, w write) and
// its arguments or value in brackets.
std::string render(const std::vector<AtCommand>& commands)
{
    std::string out;
    for (const AtCommand& c : commands) {
        out += c.name;
        // Indexes the four letters by the enum's underlying value, so the form enumerators must
        // stay in the order exec, read, test, write. For example, "AT+CPIN?" renders as "+CPINr".
        out += "xrtw"[static_cast<int>(c.form)];
        for (const std::string& a : c.args)
            out += "[" + a + "]";
        // In the table, basic commands carry a value and extended ones carry args. For example,
        // "ATE0" renders as "Ex<0>" and "AT+CMEE=1" as "+CMEEw[1]".
        if (!c.value.empty())
            out += "<" + c.value + ">";
        // Every command ends with a space, so "+CSQx " means one command and a bare "AT" with no
        // commands renders as "".
        out += " ";
    }
    return out;
}

struct LineCase {
    const char* name;
    const char* line;
    const char* parsed; // nullptr: rejected
};

const LineCase kLines[] = {
    {"BareAt", "AT", ""},
    {"LowerCase", "at+csq", "+CSQx "},
    {"MixedCasePrefix", "aT+cpin?", "+CPINr "},
    {"Test", "AT+COPS=?", "+COPSt "},
    {"WriteQuoted", "AT+CPIN=\"1234\"", "+CPINw[1234] "},
    {"QuotedKeepsCaseAndSeparators", "AT+CGDCONT=1,\"IP\",\"Net;A,b\"", "+CGDCONTw[1][IP][Net;A,b] "},
    {"SpacesAroundArguments", "AT+CLCK= \"SC\" , 2", "+CLCKw[SC][2] "},
    {"EmptyArguments", "AT+CPMS=,,\"ME\"", "+CPMSw[][][ME] "},
    {"SeveralOnOneLine", "AT+CMEE=1;+CREG?;*MDSUPPLY?", "+CMEEw[1] +CREGr *MDSUPPLYr "},
    {"BasicRun", "ATE0V1&C1", "Ex<0> Vx<1> &Cx<1> "},
    {"BasicThenExtended", "ATE0+CMEE=1", "Ex<0> +CMEEw[1] "},
    {"DialTakesRest", "ATD*99#", "Dx<*99#> "},
    {"VoiceDialKeepsSemicolon", "ATD123;", "Dx<123;> "},
    {"SRegisterWrite", "ATS0=0", "S0w<0> "},
    {"SRegisterRead", "ATS7?", "S7r "},
    {"NotAt", "hello", nullptr},
    {"UnterminatedQuote", "AT+CPIN=\"1234", nullptr},
    {"BarePrefix", "AT+", nullptr},
    {"StrayAfterName", "AT+CSQ!x?z", nullptr},
    {"BadBasic", "AT#", nullptr},
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, Parses)
{
    const LineCase& c = GetParam();
    const auto parsed = parseCommandLine(c.line);
    if (!c.parsed) {
        // The streamed message is only built when the check fails, that is when a value is
        // present, so *parsed is read only when it holds one. It shows what the parser wrongly
        // produced.
        EXPECT_FALSE(parsed.has_value()) << render(*parsed);
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(render(*parsed), c.parsed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(kLines),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LineAssembler, SplitsOnCrAcrossChunksAndDropsControlBytes)
{
    LineAssembler assembler;
    EXPECT_TRUE(assembler.feed("AT+C").empty());
    // The length is given explicitly because the literal contains a '\0'. The twelve bytes
    // continue the earlier "AT+C" chunk. "\n", "\0" and "\x01" are dropped, and "\b" removes the X
    // before it, which gives "AT+CSQ" and "ATI".
    auto lines = assembler.feed(std::string("S\nQ\r\0AT\x01X\bI\r", 12));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "AT+CSQ");
    EXPECT_EQ(lines[1].text, "ATI");
}

TEST(LineAssembler, MarksAnOverlongLineAndRecovers)
{
    LineAssembler assembler;
    // The overflowing line comes out cut to kMaxLine characters and marked. The "AT" that follows
    // the next CR is reported as a normal line.
    const auto lines = assembler.feed(std::string(LineAssembler::kMaxLine + 10, 'A') + "\rAT\r");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].overflow);
    EXPECT_EQ(lines[0].text.size(), LineAssembler::kMaxLine);
    EXPECT_FALSE(lines[1].overflow);
    EXPECT_EQ(lines[1].text, "AT");
}

} // namespace
} // namespace modemsim
