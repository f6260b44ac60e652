/*
 * Checks the modem simulator's AtServer against a CardModel set up by a named Scenario. Table
 * cases send command lines through handleLine, keep only the last answer's text, and compare it
 * with the expected answer, using unframe to write line framing as "|". Each answer also carries a
 * delay, which one test checks on its own. Report cases switch unsolicited reports on, change the
 * model directly, and read unsolicited(), which must give each pending report once. finishSimInit
 * ends the SIM's loading; table cases call it up front unless simLoaded is false.
 */
#include "modemsim/at/AtServer.h"
#include "modemsim/card/Scenario.h"

#include "tests/modemsim/FramedText.h"

#include <gtest/gtest.h>

#include <vector>

namespace modemsim {
namespace {

// Lines sent in order to a card in a scenario (echo off, SIM files loaded unless said
// otherwise); the answer to the last one must match. "\r\n" framing written as "|".
struct AnswerCase {
    // scenario names the Scenario applied to a fresh model, and the lines run in order. answer is
    // the expected text of the last line's reply, and simLoaded false skips finishSimInit.
    const char* name;
    const char* scenario;
    std::vector<const char*> lines;
    const char* answer;
    bool simLoaded = true;
};

// Error answers follow the +CMEE setting: numeric with 1, text with 2, and a bare ERROR without
// it. An error also ends its line, so later commands on that line go unanswered. Once echo is on
// through ATE1 or ATZ, the line is repeated, ended by a bare \r, before the answer. Three wrong
// PINs lock the card to PUK. Under +CSCS "UCS2", names and numbers go both ways as hex, while a
// name outside IRA reads as '?' under the default set. A +CPBW without an index writes to the
// first free slot, here 4.
const AnswerCase kAnswers[] = {
    {"Ok", "ready", {"AT"}, "|OK|"},
    {"GarbageIsIgnored", "ready", {"hello"}, ""},
    {"UnknownCommand", "ready", {"AT+NOPE"}, "|ERROR|"},
    {"BrokenLine", "ready", {"AT+CPIN=\"12"}, "|ERROR|"},
    {"LowerCase", "ready", {"at+csq"}, "|+CSQ: 20,99||OK|"},
    {"SeveralCommands", "ready", {"AT+CSQ;*MDSUPPLY?"}, "|+CSQ: 20,99||*MDSUPPLY: 200||OK|"},
    {"ErrorStopsTheLine", "ready", {"AT+CMEE=1", "AT+CPIN=\"1234\";+CSQ"}, "|+CME ERROR: 3|"},
    {"EchoOn", "ready", {"ATE1", "AT+CSQ"}, "AT+CSQ\r|+CSQ: 20,99||OK|"},
    {"ZRestoresEcho", "ready", {"ATZ", "AT"}, "AT\r|OK|"},
    {"WeakSignal", "weak-signal", {"AT+CSQ"}, "|+CSQ: 4,99||OK|"},
    {"NoNetworkSignalUnknown", "no-network", {"AT+CSQ"}, "|+CSQ: 99,99||OK|"},
    {"PinReady", "ready", {"AT+CPIN?"}, "|+CPIN: READY||OK|"},
    {"PinAsked", "pin-locked", {"AT+CPIN?"}, "|+CPIN: SIM PIN||OK|"},
    {"PukAsked", "puk-locked", {"AT+CPIN?"}, "|+CPIN: SIM PUK||OK|"},
    {"NoSimNumeric", "no-sim", {"AT+CMEE=1", "AT+CPIN?"}, "|+CME ERROR: 10|"},
    {"NoSimVerbose", "no-sim", {"AT+CMEE=2", "AT+CPIN?"}, "|+CME ERROR: SIM not inserted|"},
    {"NoSimPlain", "no-sim", {"AT+CPIN?"}, "|ERROR|"},
    {"RightPin", "pin-locked", {"AT+CPIN=\"1234\"", "AT+CPIN?"}, "|+CPIN: READY||OK|"},
    {"WrongPin", "pin-locked", {"AT+CMEE=1", "AT+CPIN=\"1111\""}, "|+CME ERROR: 16|"},
    {"ThirdWrongPinThenPuk", "pin-locked",
     {"AT+CMEE=1", "AT+CPIN=\"1111\"", "AT+CPIN=\"1111\"", "AT+CPIN=\"1111\"", "AT+CPIN?"}, "|+CPIN: SIM PUK||OK|"},
    {"PinWhileLockedByPuk", "puk-locked", {"AT+CMEE=1", "AT+CPIN=\"1234\""}, "|+CME ERROR: 50|"},
    {"PukWithNewPin", "puk-locked", {"AT+CPIN=\"12345678\",\"4321\"", "AT+CLCK=\"SC\",2"}, "|+CLCK: 1||OK|"},
    {"PinRequiredForSettings", "pin-locked", {"AT+CMEE=1", "AT+CSCA?"}, "|+CME ERROR: 11|"},
    {"PinRequestQuery", "ready", {"AT+CLCK=\"SC\",2"}, "|+CLCK: 0||OK|"},
    {"PinRequestOn", "ready", {"AT+CLCK=\"SC\",1,\"1234\"", "AT+CLCK=\"SC\",2"}, "|+CLCK: 1||OK|"},
    {"PinRequestWrongPin", "ready", {"AT+CMEE=1", "AT+CLCK=\"SC\",1,\"9999\""}, "|+CME ERROR: 16|"},
    {"OtherFacility", "ready", {"AT+CMEE=1", "AT+CLCK=\"AO\",2"}, "|+CME ERROR: 4|"},
    {"ChangePin", "ready", {"AT+CPWD=\"SC\",\"1234\",\"4321\"", "AT+CLCK=\"SC\",1,\"4321\""}, "|OK|"},
    {"ChangePinWrongOld", "ready", {"AT+CMEE=1", "AT+CPWD=\"SC\",\"9999\",\"4321\""}, "|+CME ERROR: 16|"},
    {"RadioOffline", "ready", {"AT+CFUN=4", "AT+CFUN?"}, "|+CFUN: 4||OK|"},
    {"RadioOffUnregisters", "ready", {"AT+CFUN=4", "AT+CREG?"}, "|+CREG: 0,0||OK|"},
    {"RegisteredHome", "ready", {"AT+CREG=2", "AT+CREG?"}, "|+CREG: 2,1,\"2A1F\",\"0B3C\",2||OK|"},
    {"RegisteredRoamingPacket", "roaming", {"AT+CGREG=2", "AT+CGREG?"}, "|+CGREG: 2,5,\"2A1F\",\"0B3C\",2||OK|"},
    {"LimitedIsDenied", "limited-service", {"AT+CREG?"}, "|+CREG: 0,3||OK|"},
    {"NoSimNotRegistered", "no-sim", {"AT+CREG?"}, "|+CREG: 0,0||OK|"},
    {"CurrentOperator", "ready", {"AT+COPS?"}, "|+COPS: 0,0,\"China Mobile\",2||OK|"},
    {"CurrentOperatorNumeric", "ready", {"AT+COPS=3,2", "AT+COPS?"}, "|+COPS: 0,2,\"46000\",2||OK|"},
    {"CurrentOperatorUcs2", "ready", {"AT+CSCS=\"UCS2\"", "AT+COPS=3,1", "AT+COPS?"},
     "|+COPS: 0,1,\"0043004D00430043\",2||OK|"},
    {"NotRegisteredOperator", "no-network", {"AT+COPS?"}, "|+COPS: 0||OK|"},
    {"OperatorList", "ready", {"AT+COPS=?"},
     "|+COPS: (2,\"China Mobile\",\"CMCC\",\"46000\",2),(1,\"China Mobile\",\"CMCC\",\"46000\",0),"
     "(1,\"China Unicom\",\"UNICOM\",\"46001\",2),(1,\"China Unicom\",\"UNICOM\",\"46001\",0),"
     "(3,\"Barred Net\",\"BARRED\",\"46007\",0),,(0-4),(0-2)||OK|"},
    {"OperatorListEmptyWithoutNetwork", "no-network", {"AT+COPS=?"}, "|+COPS: ,(0-4),(0-2)||OK|"},
    {"OperatorListTimesOut", "busy-network", {"AT+CMEE=1", "AT+COPS=?"}, "|+CME ERROR: 31|"},
    {"ManualRegistration", "ready", {"AT+COPS=1,2,\"46001\",0", "AT+COPS?"}, "|+COPS: 1,0,\"China Unicom\",0||OK|"},
    {"ManualRoams", "ready", {"AT+COPS=1,2,\"46001\",0", "AT+CREG?"}, "|+CREG: 0,5||OK|"},
    {"ManualForbidden", "ready", {"AT+CMEE=1", "AT+COPS=1,2,\"46007\",0"}, "|+CME ERROR: 32|"},
    {"ManualWithoutNetwork", "no-network", {"AT+CMEE=1", "AT+COPS=1,2,\"46000\",2"}, "|+CME ERROR: 30|"},
    {"ManualNeedsPin", "pin-locked", {"AT+CMEE=1", "AT+COPS=1,2,\"46000\",2"}, "|+CME ERROR: 11|"},
    {"BackToAutomatic", "ready", {"AT+COPS=1,2,\"46001\",0", "AT+COPS=0", "AT+COPS?"},
     "|+COPS: 0,0,\"China Mobile\",2||OK|"},
    {"AutoModeDefault", "ready", {"AT*MDNETMODE?"}, "|*MDNETMODE: 5||OK|"},
    {"AutoModePrefer2G", "ready", {"AT*MDNETMODE=1", "AT+COPS?"}, "|+COPS: 0,0,\"China Mobile\",0||OK|"},
    {"AutoModeUnknown", "ready", {"AT+CMEE=1", "AT*MDNETMODE=3"}, "|+CME ERROR: 50|"},
    {"Supply", "ready", {"AT*MDSUPPLY?"}, "|*MDSUPPLY: 200||OK|"},
    {"SimReadyAfterLoading", "ready", {"AT*MDSIMREADY?"}, "|*MDSIMREADY: 1||OK|"},
    {"SimNotReadyWhileLoading", "ready", {"AT*MDSIMREADY?"}, "|*MDSIMREADY: 0||OK|", false},
    {"StoragesBusyWhileLoading", "ready", {"AT+CMEE=1", "AT+CPMS?"}, "|+CME ERROR: 14|", false},
    {"NumberCharacters", "ready", {"AT*MDNUMCHARS?"}, "|*MDNUMCHARS: \"0123456789+*#pw\"||OK|"},
    {"SmsCentre", "ready", {"AT+CSCA=\"+8613912345678\",145", "AT+CSCA?"}, "|+CSCA: \"+8613912345678\",145||OK|"},
    {"SmsCentreRejectsQuoteTricks", "ready", {"AT+CMEE=1", "AT+CSCA=\"12a\""}, "|+CME ERROR: 50|"},
    {"SendParameters", "ready", {"AT+CSMP=49,173,0,0", "AT+CSMP?"}, "|+CSMP: 49,173,0,0||OK|"},
    {"Storages", "ready", {"AT+CPMS?"}, "|+CPMS: \"SM\",0,30,\"SM\",0,30,\"SM\",0,30||OK|"},
    {"StoragesSet", "ready", {"AT+CPMS=\"SM\",\"SM\",\"ME\""}, "|+CPMS: 0,30,0,30,0,100||OK|"},
    {"PhonebookSize", "ready", {"AT+CPBS=\"SM\"", "AT+CPBR=?"}, "|+CPBR: (1-250),40,14||OK|"},
    {"EmergencyNumbers", "ready", {"AT+CPBS=\"EN\"", "AT+CPBR=1,2"},
     "|+CPBR: 1,\"112\",129,\"\"||+CPBR: 2,\"110\",129,\"\"||OK|"},
    {"EmergencyNumbersReadOnly", "ready", {"AT+CMEE=1", "AT+CPBS=\"EN\"", "AT+CPBW=1,\"1\""}, "|+CME ERROR: 3|"},
    {"PhonebookCounts", "ready", {"AT+CPBS=\"SM\"", "AT+CPBS?"}, "|+CPBS: \"SM\",4,250||OK|"},
    {"PhonebookRangeOtherAlphabetUnderIra", "ready", {"AT+CPBR=1,3"},
     "|+CPBR: 1,\"+491701234567\",145,\"Anna Schmidt\"||+CPBR: 2,\"0301234567\",129,\"Bob\"|"
     "|+CPBR: 3,\"+79161234567\",145,\"?????\"||OK|"},
    {"PhonebookRangeUnderUcs2", "ready", {"AT+CSCS=\"UCS2\"", "AT+CPBR=3"},
     "|+CPBR: 3,\"+79161234567\",145,\"041C043004400438044F\"||OK|"},
    {"PhonebookRangeWithoutContacts", "ready", {"AT+CMEE=1", "AT+CPBR=6,9"}, "|+CME ERROR: 22|"},
    {"PhonebookRangeBeyondTheBook", "ready", {"AT+CMEE=1", "AT+CPBR=1,251"}, "|+CME ERROR: 21|"},
    {"PhonebookWriteToTheFirstFreeSlot", "ready", {"AT+CPBW=,\"555\",129,\"Zed\"", "AT+CPBR=4"},
     "|+CPBR: 4,\"555\",129,\"Zed\"||OK|"},
    {"PhonebookWriteToTheFirstFreeSlotSaysWhich", "ready", {"AT+CPBW=,\"555\",129,\"Zed\""},
     "|+CPBW: 4||OK|"},
    {"PhonebookWriteUnderUcs2NumberAsHex", "ready",
     {"AT+CSCS=\"UCS2\"", "AT+CPBW=6,\"00350035\",145,\"04140430\"", "AT+CPBR=6"},
     "|+CPBR: 6,\"+55\",145,\"04140430\"||OK|"},
    {"PhonebookErase", "ready", {"AT+CMEE=1", "AT+CPBW=2", "AT+CPBR=2"}, "|+CME ERROR: 22|"},
    {"PhonebookTextTooLong", "ready", {"AT+CMEE=1", "AT+CPBW=9,\"1\",129,\"ABCDEFGHIJKLMNO\""},
     "|+CME ERROR: 24|"},
    {"PhonebookUcs2TextTooLong", "ready",
     {"AT+CMEE=1", "AT+CSCS=\"UCS2\"", "AT+CPBW=9,\"1\",129,\"04140414041404140414041404140414\""},
     "|+CME ERROR: 24|"},
    {"PhonebookTextNotHexUnderUcs2", "ready", {"AT+CMEE=1", "AT+CSCS=\"UCS2\"", "AT+CPBW=9,\"1\",129,\"Bob\""},
     "|+CME ERROR: 25|"},
    {"PhonebookNumberWithLetters", "ready", {"AT+CMEE=1", "AT+CPBW=9,\"12AB\",129,\"X\""}, "|+CME ERROR: 27|"},
    {"PhonebookNumberTooLong", "tiny-phonebook", {"AT+CMEE=1", "AT+CPBW=4,\"12345678901\",129,\"X\""},
     "|+CME ERROR: 26|"},
    {"PhonebookFull", "full-phonebook", {"AT+CMEE=1", "AT+CPBW=,\"1\",129,\"X\""}, "|+CME ERROR: 20|"},
    {"PhonebookTiny", "tiny-phonebook", {"AT+CPBR=?"}, "|+CPBR: (1-5),10,6||OK|"},
    {"PhonebookWriteTest", "ready", {"AT+CPBW=?"}, "|+CPBW: (1-250),40,(129,145,161),14||OK|"},
    {"PhonebookFindIgnoresCase", "ready", {"AT+CPBF=\"an\""},
     "|+CPBF: 1,\"+491701234567\",145,\"Anna Schmidt\"||OK|"},
    {"PhonebookFindCyrillic", "ready", {"AT+CSCS=\"UCS2\"", "AT+CPBF=\"043C\""},
     "|+CPBF: 3,\"+79161234567\",145,\"041C043004400438044F\"||OK|"},
    {"PhonebookFindNothing", "ready", {"AT+CMEE=1", "AT+CPBF=\"Q\""}, "|+CME ERROR: 22|"},
    {"PacketContext", "ready", {"AT+CGDCONT=1,\"IP\",\"internet\"", "AT+CGDCONT?"},
     "|+CGDCONT: 1,\"IP\",\"internet\",\"\",0,0||OK|"},
    {"CallerId", "ready", {"AT+CLIP=1", "AT+CLIP?"}, "|+CLIP: 1,1||OK|"},
};

class AtServerAnswerTest : public testing::TestWithParam<AnswerCase> {};

// Each case gets a fresh model and server. ATE0 turns echo off first, so only cases that turn it
// back on see their line repeated; answers before the last are discarded.
TEST_P(AtServerAnswerTest, Answers)
{
    const AnswerCase& c = GetParam();
    CardModel model;
    // Stops a case whose scenario name Scenario::apply does not accept.
    ASSERT_TRUE(Scenario::apply(c.scenario, model));
    if (c.simLoaded)
        model.finishSimInit();
    AtServer server(model);
    server.handleLine("ATE0");
    std::string last;
    for (const char* line : c.lines)
        last = server.handleLine(line).text;
    // With "\r\n" written as '|', "|OK|" is OK on its own line, and an empty expected answer means
    // the line got no reply, as with garbage.
    EXPECT_EQ(unframe(last), c.answer);
}

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, AtServerAnswerTest, testing::ValuesIn(kAnswers),
                         [](const auto& test) { return std::string(test.param.name); });

// The slow-listing scenario makes the operator search take 45 seconds, while a signal query has no
// delay.
TEST(AtServerTiming, OperatorSearchTakesItsTime)
{
    CardModel slow;
    ASSERT_TRUE(Scenario::apply("slow-listing", slow));
    AtServer server(slow);
    EXPECT_EQ(server.handleLine("AT+COPS=?").delay, std::chrono::seconds(45));
    EXPECT_EQ(server.handleLine("AT+CSQ").delay, std::chrono::milliseconds(0));
}

// A change to the card, and the unsolicited codes it must produce with every report on
// (+CREG=2, +CGREG=2, *MDURC=1).
struct ReportCase {
    // change is applied to the model once reports are on, and reports is the unsolicited text it
    // must produce, framed with '|'.
    const char* name;
    std::function<void(CardModel&)> change;
    const char* reports;
};

// A signal change alone reports nothing. Registration reports carry area, cell and technology
// while registered, and only the status otherwise. Losing the packet domain reports +CGREG alone,
// and a radio switched off by the card also reports *MDRADIO: 0.
const ReportCase kReports[] = {
    {"Nothing", [](CardModel&) {}, ""},
    {"SignalAloneIsQuiet", [](CardModel& m) { m.network().setRssi(3); }, ""},
    {"Roaming", [](CardModel& m) { m.network().setCondition(NetworkCondition::Roaming); },
     "|+CREG: 5,\"2A1F\",\"0B3C\",2||+CGREG: 5,\"2A1F\",\"0B3C\",2|"},
    {"LostNetwork", [](CardModel& m) { m.network().setCondition(NetworkCondition::NoNetwork); },
     "|+CREG: 0||+CGREG: 0|"},
    {"Searching", [](CardModel& m) { m.network().setCondition(NetworkCondition::Searching); },
     "|+CREG: 2||+CGREG: 2|"},
    {"Denied", [](CardModel& m) { m.network().setCondition(NetworkCondition::Denied); }, "|+CREG: 3||+CGREG: 3|"},
    {"PacketLost", [](CardModel& m) { m.network().setDomain(ServiceDomain::CsOnly); }, "|+CGREG: 0|"},
    {"TechnologyChange", [](CardModel& m) { m.network().setAutoPreference(NetworkState::kPrefer2G); },
     "|+CREG: 1,\"2A1F\",\"0B3C\",0||+CGREG: 1,\"2A1F\",\"0B3C\",0|"},
    {"RadioOffByCard", [](CardModel& m) { m.setRadioMode(RadioMode::Offline); },
     "|+CREG: 0||+CGREG: 0||*MDRADIO: 0|"},
    {"Supply", [](CardModel& m) { m.setSupplyLevel(180); }, "|*MDSUPPLY: 180|"},
    {"SimRemoved", [](CardModel& m) { m.sim().remove(); m.simChanged(); }, "|+CREG: 0||+CGREG: 0|"},
};

class AtServerReportTest : public testing::TestWithParam<ReportCase> {};

// One line turns echo off and every report on. The first read proves the setup left nothing
// pending, and the read after the change must be followed by an empty one, so each report comes
// once.
TEST_P(AtServerReportTest, ReportsTheChange)
{
    CardModel model;
    ASSERT_TRUE(Scenario::apply("ready", model));
    model.finishSimInit();
    AtServer server(model);
    server.handleLine("ATE0;+CREG=2;+CGREG=2;*MDURC=1");
    ASSERT_EQ(server.unsolicited(), "");
    // The change goes straight to the model, not through an AT line.
    GetParam().change(model);
    EXPECT_EQ(unframe(server.unsolicited()), GetParam().reports);
    EXPECT_EQ(server.unsolicited(), "") << "reported twice";
}

INSTANTIATE_TEST_SUITE_P(Cases, AtServerReportTest, testing::ValuesIn(kReports),
                         [](const auto& test) { return std::string(test.param.name); });

// With no report switched on, network loss, a supply change and the end of SIM loading produce no
// unsolicited text.
TEST(AtServerReports, OffUntilAskedFor)
{
    CardModel model;
    ASSERT_TRUE(Scenario::apply("ready", model));
    AtServer server(model);
    model.network().setCondition(NetworkCondition::NoNetwork);
    model.setSupplyLevel(10);
    model.finishSimInit();
    EXPECT_EQ(server.unsolicited(), "");
}

// With +CREG=1 only the status is reported. AT+CFUN=4 from the host deregisters the card, which
// shows in +CREG, but unlike the card's own RadioOffByCard change it gives no *MDRADIO.
TEST(AtServerReports, HostRadioChangeReportsRegistrationButNotRadio)
{
    CardModel model;
    ASSERT_TRUE(Scenario::apply("ready", model));
    AtServer server(model);
    server.handleLine("ATE0;+CREG=1;*MDURC=1");
    server.handleLine("AT+CFUN=4");
    EXPECT_EQ(unframe(server.unsolicited()), "|+CREG: 0|");
}

// The right PIN in the same line unlocks the card, but *MDSIMREADY comes only once finishSimInit
// ends the SIM's loading.
TEST(AtServerReports, SimReadyOnceLoaded)
{
    CardModel model;
    ASSERT_TRUE(Scenario::apply("pin-locked", model));
    AtServer server(model);
    server.handleLine("ATE0;*MDURC=1;+CPIN=\"1234\"");
    EXPECT_EQ(server.unsolicited(), "");
    model.finishSimInit();
    EXPECT_EQ(unframe(server.unsolicited()), "|*MDSIMREADY|");
}

} // namespace
} // namespace modemsim
