/*
 * Tests the engine's MEC_ API against scripted modems. The fixture's link factory hands the engine
 * a ScriptedModemLink that answers AT commands from a script, and tests start the engine with
 * MEC_Startup, then check return codes, out-values and the commands the modem was sent. Events the
 * engine posts collect in engineEvents() under its mutex and are awaited with eventually() or a
 * condition wait. Timing paths run on a ManualClock installed with platform::setClock, advanced by
 * hand or automatically; TearDown shuts the engine down and resets the clock. ScriptedCallsTest
 * adds a started engine and a check of the call events after each look.
 */
#include "EngineHarness.h"

#include "devengine/DeviceSelection.h"
#include "devengine/devctl.h"

#include "platform/core/ManualClock.h"
#include "tests/devengine/support/ScriptedModemLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>
#include <unistd.h>

using devengine::test::ScriptedModemLink;
namespace fs = std::filesystem;

namespace {

// Waits (without sleeping) until pred holds for what was received.
template <typename Pred>
bool eventually(Pred pred)
{
    // Up to two million tries, holding the event mutex only while pred reads and yielding between
    // tries; returns false when they run out, so a missing event fails instead of hanging.
    for (int i = 0; i < 2'000'000; ++i) {
        {
            std::lock_guard lock(engineEvents().mutex);
            if (pred(engineEvents()))
                return true;
        }
        std::this_thread::yield();
    }
    return false;
}

class EngineCallsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The factory gives out a modem only for the "scripted" spec while m_plugged is true; any
        // other spec, or an unplugged card, gets no link.
        m_engine.UseLinks([this](const std::string& spec) -> std::unique_ptr<devengine::Link> {
            if (spec != "scripted" || !m_plugged)
                return nullptr;
            auto link = std::make_unique<ScriptedModemLink>();
            std::lock_guard lock(m_modemMutex);
            m_modem = link.get();
            // Replays every answer scripted so far onto the new link, so a modem made after
            // script() calls, or on replug, answers them too.
            for (const auto& [command, answer] : m_script)
                link->script(command, answer);
            return link;
        });
        // Each modem answers AT with OK unless a test scripts it otherwise.
        script("AT", "\r\nOK\r\n");
        static int window;
        // The address of a static int is registered as the application window; being static, it
        // stays valid for the whole run.
        MEC_RegisterAppHandle(&window, 0);
    }

    void TearDown() override
    {
        MEC_Shutdown();
        platform::setClock(nullptr);
    }

    // Keeps the answer for links made later and, once a modem exists, scripts it at once; the
    // mutex orders this against the link factory.
    void script(const std::string& command, const std::string& answer)
    {
        std::lock_guard lock(m_modemMutex);
        m_script[command] = answer;
        if (m_modem)
            m_modem->script(command, answer);
    }
    // Valid only after a modem was made, that is, after MEC_Startup with m_plugged true.
    ScriptedModemLink& modem()
    {
        std::lock_guard lock(m_modemMutex);
        return *m_modem;
    }

    // Read by the link factory each time the engine asks for a link; tests set it false to unplug
    // the card.
    std::atomic<bool> m_plugged{true};
    std::mutex m_modemMutex;
    // The latest link handed out, owned by the engine; null until the first.
    ScriptedModemLink* m_modem = nullptr;
    std::map<std::string, std::string> m_script;
    EngineHarness m_engine;
};

TEST_F(EngineCallsTest, CallsNeedAStartedEngineAndLaterFeaturesAnswerNotSupported)
{
    uint8_t state = 9;
    EXPECT_EQ(MEC_GetPinState(&state), MEC_ERR_NOT_STARTED);
    EXPECT_EQ(state, 0) << "out-value cleared even on failure";
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    EXPECT_EQ(MEC_Startup(0, 400, 0), MEC_ERR_ALREADY_STARTED);
    EXPECT_EQ(MEC_SetMicrophoneVol(2), MEC_ERR_NOT_SUPPORTED);
    EXPECT_EQ(MEC_Echo(), MEC_OK);
}

TEST_F(EngineCallsTest, StartupWithoutACardAnswersNoCard)
{
    // With m_plugged false the factory makes no link, so startup and later calls find no card.
    m_plugged = false;
    EXPECT_EQ(MEC_Startup(0, 400, 0), MEC_ERR_NO_CARD);
    EXPECT_EQ(MEC_Echo(), MEC_ERR_NO_CARD);
}

struct PinStateCase {
    const char* name;
    const char* answer;
    int status;
    uint8_t state;
};

class PinStates : public EngineCallsTest, public testing::WithParamInterface<PinStateCase> {};

TEST_P(PinStates, MapTheSimsAnswer)
{
    script("AT+CPIN?", GetParam().answer);
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    // 77 shows the call writes the state on every path, errors included.
    uint8_t state = 77;
    EXPECT_EQ(MEC_GetPinState(&state), GetParam().status);
    EXPECT_EQ(state, GetParam().state);
}

// READY, SIM PIN and SIM PUK give states 0, 1 and 2; CME error 10, a PH-NET PIN, CME error 14 and
// an unreadable +CPIN each give an error status with state 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, PinStates,
    testing::Values(PinStateCase{"Ready", "\r\n+CPIN: READY\r\n\r\nOK\r\n", MEC_OK, 0},
                    PinStateCase{"Pin", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", MEC_OK, 1},
                    PinStateCase{"Puk", "\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n", MEC_OK, 2},
                    PinStateCase{"NoSim", "\r\n+CME ERROR: 10\r\n", MEC_ERR_NO_SIM, 0},
                    PinStateCase{"NetworkLocked", "\r\n+CPIN: PH-NET PIN\r\n\r\nOK\r\n",
                                 MEC_ERR_NO_SIM, 0},
                    PinStateCase{"Busy", "\r\n+CME ERROR: 14\r\n", MEC_ERR_SIM_BUSY, 0},
                    PinStateCase{"Garbage", "\r\n+CPIN: %$#\r\n\r\nOK\r\n",
                                 MEC_ERR_BAD_RESPONSE, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineCallsTest, TruncatedAnswerTimesOutWithinTheCommandsLimit)
{
    platform::ManualClock clock;
    // Auto-advance moves the clock as the engine waits, with no real sleep; the answer lacks its
    // final OK, so the command times out within 5000 ms of clock time and the quality is 99.
    clock.setAutoAdvance(true);
    platform::setClock(&clock);
    script("AT+CSQ", "\r\n+CSQ: 1");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    auto before = clock.now();
    int32_t quality = 0;
    EXPECT_EQ(MEC_GetCsq(&quality), MEC_ERR_TIMEOUT);
    EXPECT_LE(clock.now() - before, std::chrono::milliseconds(5000));
    EXPECT_EQ(quality, 99);
}

TEST_F(EngineCallsTest, WrongPinThatUsedTheLastAttemptAnswersPukRequired)
{
    // After CME error 16 on the PIN write the engine asks +CPIN?: SIM PUK turns the failure into
    // PUK required, SIM PIN into a wrong code.
    script("AT+CPIN=\"1111\"", "\r\n+CME ERROR: 16\r\n");
    script("AT+CPIN?", "\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    EXPECT_EQ(MEC_SetPin("1111", nullptr), MEC_ERR_PUK_REQUIRED);
    script("AT+CPIN?", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    EXPECT_EQ(MEC_SetPin("1111", ""), MEC_ERR_WRONG_CODE);
}

TEST_F(EngineCallsTest, UnsafeCodesNeverReachTheModem)
{
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    // A quote, an embedded CR LF, too few or too many digits, or an empty code is refused before
    // anything is written to the modem.
    for (const char* code : {"12\"4", "1234\r\nAT+CFUN=0", "123", "123456789", ""})
        EXPECT_EQ(MEC_SetPinEnable(1, code), MEC_ERR_BAD_ARGUMENT) << code;
    EXPECT_EQ(MEC_SetPin("1234567", "1234"), MEC_ERR_BAD_ARGUMENT) << "a PUK has 8 digits";
    // A quote in the SMS centre or the APN would end the quoted AT argument, so these are refused
    // as well.
    EXPECT_EQ(MEC_SetSmsCenter("+49\";AT"), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SetModemPara("IP", "apn\",\"x", ""), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(modem().written(), std::vector<std::string>{});
}

TEST_F(EngineCallsTest, RegistrationReportsBecomeNoticeAndSystemType)
{
    script("AT+COPS?", "\r\n+COPS: 0,0,\"Roamer Net\",2\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    // One burst with both reports gives a CS_PS notice; the operator name comes from the scripted
    // +COPS?, and the reports' values give ROAM_ON and the system type HSDPA.
    modem().emit("\r\n+CREG: 5,\"1A2B\",\"0001\",2\r\n\r\n+CGREG: 5,\"1A2B\",\"0001\",4\r\n");
    ASSERT_TRUE(eventually([](EngineRecorder& r) {
        return !r.notices.empty() && std::string(r.notices.back().serviceDomain) == "CS_PS";
    }));
    // Read under the mutex the engine writes with.
    std::lock_guard lock(engineEvents().mutex);
    const MEC_RegistrationNotice& last = engineEvents().notices.back();
    EXPECT_STREQ(last.operatorName, "Roamer Net");
    EXPECT_STREQ(last.roaming, "ROAM_ON");
    EXPECT_EQ(engineEvents().systemTypes.back(), "HSDPA");
}

TEST_F(EngineCallsTest, AFloodOfRepeatedReportsReadsTheOperatorOncePerChange)
{
    script("AT+COPS?", "\r\n+COPS: 0,0,\"Test Net\",2\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    std::string flood;
    // 2000 identical home reports and then one roaming report: the operator is read again only
    // when the registration changes, so one or two AT+COPS? are sent.
    for (int i = 0; i < 2000; ++i)
        flood += "\r\n+CREG: 1,\"1A2B\",\"0001\",2\r\n";
    modem().emit(flood);
    modem().emit("\r\n+CREG: 5,\"1A2B\",\"0001\",2\r\n");
    ASSERT_TRUE(eventually([](EngineRecorder& r) {
        return !r.notices.empty() && std::string(r.notices.back().roaming) == "ROAM_ON";
    }));
    const auto written = modem().written();
    const auto operatorReads = std::count(written.begin(), written.end(), "AT+COPS?");
    EXPECT_GE(operatorReads, 1);
    EXPECT_LE(operatorReads, 2) << "one read for home, one for roaming";
}

// What the registration reads answer when MEC_NetcardStart switches the reports on, one report
// after it, and the first notice's service domain.
struct SeedCase {
    const char* name;
    const char* cregAnswer;
    const char* cgregAnswer;
    const char* report;
    const char* domain;
};

// With both reads failing, one +CGREG report gives PS_ONLY; an unreadable +CREG answer beside a
// readable +CGREG, then a +CREG report, gives CS_PS; a +CREG read answer with an extra +CREG: 1
// line, then a +CGREG report, gives CS_PS.
const SeedCase kSeeds[] = {
    {"BothReadsFail", "\r\nERROR\r\n", "\r\n+CME ERROR: 30\r\n", "+CGREG: 1", "PS_ONLY"},
    {"CircuitAnswerUnreadable", "\r\n+CREG: 2,x\r\n\r\nOK\r\n", "\r\n+CGREG: 2,1\r\n\r\nOK\r\n",
     "+CREG: 1", "CS_PS"},
    {"ReportAmongTheReadAnswer", "\r\n+CREG: 1\r\n+CREG: 2,1\r\n\r\nOK\r\n", "\r\nERROR\r\n", "+CGREG: 1",
     "CS_PS"},
};

class NetcardStartSeeds : public EngineCallsTest, public testing::WithParamInterface<SeedCase> {};

TEST_P(NetcardStartSeeds, FirstNoticeCarriesWhatTheReadsGave)
{
    const SeedCase& c = GetParam();
    // AT+CREG=2 answered OK keeps the full report form.
    script("AT+CREG=2", "\r\nOK\r\n");
    script("AT+CREG?", c.cregAnswer);
    script("AT+CGREG?", c.cgregAnswer);
    script("AT+COPS?", "\r\n+COPS: 0,0,\"Test Net\",2\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    ASSERT_EQ(MEC_NetcardStart(), MEC_OK);
    modem().emit(std::string("\r\n") + c.report + "\r\n");
    ASSERT_TRUE(eventually([](EngineRecorder& r) { return !r.notices.empty(); }));
    std::lock_guard lock(engineEvents().mutex);
    EXPECT_STREQ(engineEvents().notices.front().serviceDomain, c.domain);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetcardStartSeeds, testing::ValuesIn(kSeeds),
                         [](const auto& test) { return std::string(test.param.name); });

// The registration report forms a modem takes, and what MEC_NetcardStart makes of them.
struct ReportModeCase {
    const char* name;
    const char* creg2;
    const char* creg1;
    int status;
    std::vector<std::string> sent;  // the +CREG= commands, in order
};

// AT+CREG=2 is tried first; CME error 50 or ERROR makes the engine try AT+CREG=1, and the start
// succeeds even when that fails as well. CME error 14 on the first try ends the start with status
// 7309 and no second try.
const ReportModeCase kReportModes[] = {
    {"FullReports", "\r\nOK\r\n", "\r\nOK\r\n", MEC_OK, {"AT+CREG=2"}},
    {"ShortReports", "\r\n+CME ERROR: 50\r\n", "\r\nOK\r\n", MEC_OK, {"AT+CREG=2", "AT+CREG=1"}},
    {"NoReportsIsPolled", "\r\nERROR\r\n", "\r\nERROR\r\n", MEC_OK, {"AT+CREG=2", "AT+CREG=1"}},
    {"SimBusyFails", "\r\n+CME ERROR: 14\r\n", "\r\nOK\r\n", 7309, {"AT+CREG=2"}},
};

class NetcardStartReportModes : public EngineCallsTest, public testing::WithParamInterface<ReportModeCase> {};

TEST_P(NetcardStartReportModes, FallsBackToTheFormTheModemTakes)
{
    const ReportModeCase& c = GetParam();
    script("AT+CREG=2", c.creg2);
    script("AT+CREG=1", c.creg1);
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    EXPECT_EQ(MEC_NetcardStart(), c.status);
    std::vector<std::string> sent;
    // rfind at position 0 is a prefix test: only the AT+CREG= commands are compared.
    for (const std::string& command : modem().written()) {
        if (command.rfind("AT+CREG=", 0) == 0)
            sent.push_back(command);
    }
    EXPECT_EQ(sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetcardStartReportModes, testing::ValuesIn(kReportModes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineCallsTest, LteRegistrationThroughCeregCountsAsPacketService)
{
    // +CEREG reports are switched on as well; an LTE registration there counts as packet service,
    // giving CS_PS beside the circuit +CREG: 1, and the +COPS? answer makes the system type LTE.
    script("AT+CREG=2", "\r\nOK\r\n");
    script("AT+CEREG=2", "\r\nOK\r\n");
    script("AT+COPS?", "\r\n+COPS: 0,0,\"Lte Net\",7\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    ASSERT_EQ(MEC_NetcardStart(), MEC_OK);
    modem().emit("\r\n+CREG: 1\r\n\r\n+CEREG: 1,\"2F01\",\"01A2B3C4\",7\r\n");
    ASSERT_TRUE(eventually([](EngineRecorder& r) {
        return !r.notices.empty() && std::string(r.notices.back().serviceDomain) == "CS_PS";
    }));
    std::lock_guard lock(engineEvents().mutex);
    EXPECT_STREQ(engineEvents().notices.back().operatorName, "Lte Net");
    EXPECT_EQ(engineEvents().systemTypes.back(), "LTE");
}

TEST_F(EngineCallsTest, EngineMessagesGoToTheRegisteredWindow)
{
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    // Two unsolicited lines become two window messages in their order, each with its parameter:
    // SIM status 2, then offline 0.
    modem().emit("\r\n*MDSIMREADY\r\n\r\n*MDRADIO: 0\r\n");
    EXPECT_TRUE(eventually([](EngineRecorder& r) {
        return r.messages == std::vector<std::pair<unsigned, uintptr_t>>{
                                 {WM_ENGINE_SIM_STATUS, 2}, {WM_ENGINE_OFFLINE, 0}};
    }));
}

TEST_F(EngineCallsTest, UnplugReportsCardGoneAndReplugReportsItBack)
{
    // The clock does not auto-advance here: the replug is noticed only as the predicate moves it
    // on.
    platform::ManualClock clock;
    platform::setClock(&clock);
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    m_plugged = false;
    // Unplugging is m_plugged false plus vanish, so no new link can be made until replug.
    modem().vanish();
    ASSERT_TRUE(eventually([](EngineRecorder& r) { return r.cardStates == std::vector<int>{2}; }));
    EXPECT_EQ(MEC_Echo(), MEC_ERR_NO_CARD);

    m_plugged = true;
    // Each try moves the clock one second so the engine's next attempt to reopen the card comes
    // due; the predicate runs under the event mutex.
    EXPECT_TRUE(eventually([&](EngineRecorder& r) {
        clock.advance(std::chrono::milliseconds(1000));
        return r.cardStates == std::vector<int>{2, 1};
    }));
    EXPECT_EQ(MEC_Echo(), MEC_OK);
}

TEST_F(EngineCallsTest, OperatorListFillsBoundedEntries)
{
    // Two entries and then ranges that are not entries: the long name is cut to 19 characters, and
    // the access technologies 2 and 0 become 3G and 2G.
    script("AT+COPS=?",
           "\r\n+COPS: (2,\"A very long operator name that does not fit\",\"\",\"46000\",2),\r\n"
           "(3,\"Other\",\"OT\",\"46001\",0),,(0-4),(0-2)\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    std::vector<MEC_OperatorEntry> storage(MEC_OPERATOR_LIST_MAX);
    // Filled with a nonzero byte, so entries the call clears can be told from untouched memory.
    std::memset(static_cast<void*>(storage.data()), 0x5A, storage.size() * sizeof storage[0]);
    // The call takes the address of a pointer to caller storage of MEC_OPERATOR_LIST_MAX entries.
    MEC_OperatorEntry* buffer = storage.data();
    int count = 0;
    ASSERT_EQ(MEC_GetOperaterList(&buffer, &count), MEC_OK);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(storage[0].state, 2);
    EXPECT_STREQ(storage[0].shortName, "A very long operato");
    EXPECT_STREQ(storage[0].accessTechnology, "3G");
    EXPECT_STREQ(storage[1].numericId, "46001");
    EXPECT_STREQ(storage[1].accessTechnology, "2G");
    EXPECT_EQ(storage[2].state, 0) << "unused entries are cleared";
}

TEST_F(EngineCallsTest, FieldSizesOfTheSimFromPhonebookAndMessageStorage)
{
    // The SIM phonebook has 250 slots, numbers of 40 and names of 14 characters, there are 30
    // message slots, and the character sets include UCS2.
    script("AT+CPBS?", "\r\n+CPBS: \"SM\",3,250\r\n\r\nOK\r\n");
    script("AT+CPBS=\"SM\"", "\r\nOK\r\n");
    script("AT+CPBR=?", "\r\n+CPBR: (1-250),40,14\r\n\r\nOK\r\n");
    script("AT+CPMS?", "\r\n+CPMS: \"SM\",3,30,\"SM\",3,30,\"SM\",3,30\r\n\r\nOK\r\n");
    script("AT+CSCS=?", "\r\n+CSCS: (\"IRA\",\"GSM\",\"UCS2\")\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    MEC_EngineFieldSizes sizes{};
    sizes.size = sizeof sizes;
    sizes.storageId = 0;
    ASSERT_EQ(MEC_GetFieldSizes(&sizes), MEC_OK);
    EXPECT_EQ(uint32_t{sizes.contactCapacity}, 250u);  // a packed field: compare a copy
    // numberBits / 8 and nameBits / 7 give back 40 and 14: numbers are counted at 8 bits a
    // character, names at 7.
    EXPECT_EQ(sizes.numberBits / 8, 40);
    EXPECT_EQ(sizes.nameBits / 7, 14);
    EXPECT_EQ(sizes.nameMask, 1 | 4);
    EXPECT_EQ(sizes.messageCapacity, 30u);
    EXPECT_EQ(sizes.messageBits, 1120);
    EXPECT_STREQ(sizes.numberCharacters, "0123456789+*#pw");
    EXPECT_EQ(sizes.storageId, 0);

    // size must equal the record's size; any other value is refused.
    sizes.size = 100;
    EXPECT_EQ(MEC_GetFieldSizes(&sizes), MEC_ERR_BAD_ARGUMENT) << "a record of another size";
}

// What the modem is told and what it answers while the engine reads the SIM's phonebook, and
// the contacts that come of it (index, name, number).
struct PhonebookReadCase {
    const char* name;
    // Commands and their answers, scripted before startup.
    std::vector<std::pair<std::string, std::string>> answers;
    std::vector<std::string> commands;  // from the first AT+CPBS? on
    std::vector<std::tuple<uint32_t, std::string, std::string>> contacts;
    // What MEC_LoadContacts is expected to return.
    int status = MEC_OK;
};

class PhonebookReads : public EngineCallsTest, public testing::WithParamInterface<PhonebookReadCase> {};

// Everything written from the first occurrence of first on; empty when first was never written.
std::vector<std::string> commandsFrom(const std::vector<std::string>& written, const std::string& first)
{
    auto it = std::find(written.begin(), written.end(), first);
    return std::vector<std::string>(it, written.end());
}

TEST_P(PhonebookReads, KeepWhatCanBeReadAndLeaveTheModemAsItWas)
{
    platform::ManualClock clock;  // a command without an answer runs out of time at once
    clock.setAutoAdvance(true);
    platform::setClock(&clock);
    for (const auto& [command, answer] : GetParam().answers)
        script(command, answer);
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    ASSERT_EQ(MEC_LoadContacts(0), GetParam().status);
    EXPECT_EQ(commandsFrom(modem().written(), "AT+CPBS?"), GetParam().commands);
    std::vector<std::tuple<uint32_t, std::string, std::string>> contacts;
    MEC_ContactRecord r{};
    // Walks the loaded contacts until a call returns other than MEC_OK; the record is cleared
    // between calls so no field carries over.
    for (int s = MEC_GetFirstContact(&r); s == MEC_OK; s = MEC_GetNextContact(&r)) {
        contacts.emplace_back(r.index, r.name, r.numbers[0].number);
        r = MEC_ContactRecord{};
    }
    EXPECT_EQ(contacts, GetParam().contacts);
    // The count must agree with the walk.
    EXPECT_EQ(MEC_GetContactCount(0), GetParam().contacts.size());
}

const std::string kOk = "\r\nOK\r\n";

INSTANTIATE_TEST_SUITE_P(
    Modems, PhonebookReads,
    testing::Values(
        // Another book in use and the GSM set: both are put back. The count of +CPBS? is the
        // other book's, so every range is read; the ranges hold an empty slot, a garbled
        // line, a number with letters, a text cut off and, at the end, nothing ("not found").
        PhonebookReadCase{
            "RangesUnderUcs2",
            {{"AT+CPBS?", "\r\n+CPBS: \"ME\",0,500\r\n" + kOk},
             {"AT+CPBS=\"SM\"", kOk},
             {"AT+CPBR=?", "\r\n+CPBR: 1-120,20,14\r\n" + kOk},
             {"AT+CSCS?", "\r\n+CSCS: \"GSM\"\r\n" + kOk},
             {"AT+CSCS=\"UCS2\"", kOk},
             {"AT+CPBR=1,50",
              "\r\n+CPBR: 1,\"+4930\",145,\"0041006E006E0061\"\r\n+CPBR: 2,\"\",129,\"\"\r\n"
              "+CPBR: ,,,\r\n+CPBR: 3,\"0800FLOWERS\",129,\"0053\"\r\n"
              "+CPBR: 4,\"1234\",129,\"041C0430044004380438\"\r\n" + kOk},
             {"AT+CPBR=51,100", "\r\n+CPBR: 60,\"002B0037\",145,\"0042\r\n" + kOk},
             {"AT+CPBR=101,120", "\r\n+CME ERROR: 22\r\n"},
             {"AT+CSCS=\"GSM\"", kOk},
             {"AT+CPBS=\"ME\"", kOk}},
            {"AT+CPBS?", "AT+CPBS=\"SM\"", "AT+CPBS?", "AT+CPBR=?", "AT+CSCS?", "AT+CSCS=\"UCS2\"",
             "AT+CPBR=1,50", "AT+CPBR=51,100", "AT+CPBR=101,120", "AT+CSCS=\"GSM\"", "AT+CPBS=\"ME\""},
            {{1, "Anna", "+4930"},
             {3, "S", "0800FLOWERS"},
             {4, "\u041C\u0430\u0440\u0438\u0438", "1234"},
             {60, "B", "+7"}}},
        // The SIM in use says it holds two: reading stops once both are read. No UCS2 and no
        // answer to AT+CPBR=?: the texts come as they are, the range from +CPBS?.
        PhonebookReadCase{
            "CountedWithoutUcs2",
            {{"AT+CPBS?", "\r\n+CPBS: \"SM\",2,120\r\n" + kOk},
             {"AT+CSCS?", "\r\n+CSCS: \"IRA\"\r\n" + kOk},
             {"AT+CPBR=1,50", "\r\n+CPBR: 7,\"110\",129,\"Police\"\r\n+CPBR: 9,\"112\",129,\"SOS\"\r\n" + kOk}},
            {"AT+CPBS?", "AT+CPBR=?", "AT+CSCS?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,50"},
            {{7, "Police", "110"}, {9, "SOS", "112"}}},
        // Ranges refused outright: the contacts are asked for as found by an empty name.
        PhonebookReadCase{
            "RangesRefusedFoundByName",
            {{"AT+CPBS?", "\r\n+CPBS: \"SM\"\r\n" + kOk},
             {"AT+CPBR=?", "\r\n+CPBR: (1-10),20,14\r\n" + kOk},
             {"AT+CSCS?", "\r\n+CSCS: \"IRA\"\r\n" + kOk},
             {"AT+CPBF=\"\"", "\r\n+CPBF: 2,\"5551234\",129,\"Zoe\"\r\n" + kOk}},
            {"AT+CPBS?", "AT+CPBR=?", "AT+CSCS?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,10", "AT+CPBF=\"\""},
            {{2, "Zoe", "5551234"}}},
        // A SIM without phonebook slots: nothing is read.
        PhonebookReadCase{
            "NoSlots",
            {{"AT+CPBS?", "\r\n+CPBS: \"SM\",0,0\r\n" + kOk},
             {"AT+CPBR=?", "\r\n+CPBR: (),20,14\r\n" + kOk}},
            {"AT+CPBS?", "AT+CPBR=?"},
            {}},
        // The modem stops answering in the second range: the load says so, and what was
        // read stays, the set is put back once the modem answers again.
        PhonebookReadCase{
            "RangeRunsOutOfTime",
            {{"AT+CPBS?", "\r\n+CPBS: \"SM\",3,120\r\n" + kOk},
             {"AT+CPBR=?", "\r\n+CPBR: (1-120),20,14\r\n" + kOk},
             {"AT+CSCS?", "\r\n+CSCS: \"IRA\"\r\n" + kOk},
             {"AT+CSCS=\"UCS2\"", kOk},
             {"AT+CPBR=1,50", "\r\n+CPBR: 1,\"110\",129,\"0041\"\r\n+CPBR: 2,\"112\",129,\"0042\"\r\n" + kOk},
             {"AT+CPBR=51,100", "\r\n+CPBR: 60,\"113\",129,\"0043\"\r\n"},
             {"AT+CMEE?", "\r\n+CMEE: 1\r\n" + kOk},
             {"AT+CSCS=\"IRA\"", kOk}},
            {"AT+CPBS?", "AT+CPBR=?", "AT+CSCS?", "AT+CSCS=\"UCS2\"", "AT+CPBR=1,50", "AT+CPBR=51,100",
             "AT+CMEE?", "AT+CSCS=\"IRA\""},
            {{1, "A", "110"}, {2, "B", "112"}, {60, "C", "113"}},
            MEC_ERR_TIMEOUT},
        // A SIM still loading its files: the load says so and reads nothing.
        PhonebookReadCase{
            "SimStillLoading",
            {{"AT+CPBS?", "\r\n+CPBS: \"SM\"\r\n" + kOk},
             {"AT+CPBR=?", "\r\n+CME ERROR: 14\r\n"}},
            {"AT+CPBS?", "AT+CPBR=?"},
            {},
            MEC_ERR_SIM_BUSY}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EngineCallsTest, ACyrillicNameIsWrittenUnderUcs2AndTheSetPutBack)
{
    // The name must go out as UCS2 hex; the write with the number as typed is not scripted, so the
    // engine repeats it with the number in UCS2 hex as well, which the modem accepts, and then
    // puts the IRA set back.
    script("AT+CPBS?", "\r\n+CPBS: \"SM\",0,10\r\n\r\nOK\r\n");
    script("AT+CPBR=?", "\r\n+CPBR: (1-10),20,14\r\n\r\nOK\r\n");
    script("AT+CSCS?", "\r\n+CSCS: \"IRA\"\r\n\r\nOK\r\n");
    script("AT+CSCS=\"UCS2\"", "\r\nOK\r\n");
    script("AT+CSCS=\"IRA\"", "\r\nOK\r\n");
    // This modem wants the number as UCS2 hex as well.
    script("AT+CPBW=1,\"002B0037003900310036\",145,\"041C043004400438044F\"", "\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    MEC_ContactRecord r{};
    std::strcpy(r.name, "\u041C\u0430\u0440\u0438\u044F");
    std::strcpy(r.numbers[0].number, "+7916");
    ASSERT_EQ(MEC_NewContact(&r), MEC_OK);
    EXPECT_EQ(r.index, 1u);
    // Commands from the first write on: the two writes and the restore of IRA, nothing else.
    const auto commands = commandsFrom(modem().written(), "AT+CPBW=1,\"+7916\",145,\"041C043004400438044F\"");
    EXPECT_EQ(commands, (std::vector<std::string>{
                            "AT+CPBW=1,\"+7916\",145,\"041C043004400438044F\"",
                            "AT+CPBW=1,\"002B0037003900310036\",145,\"041C043004400438044F\"",
                            "AT+CSCS=\"IRA\""}));
    // No delete command is scripted, so the modem does not accept it and the contact is still
    // counted.
    EXPECT_EQ(MEC_DeleteContact(1, 0), MEC_ERR_MODEM_ERROR) << "the modem refused the delete";
    EXPECT_EQ(MEC_GetContactCount(0), 1u) << "a refused delete keeps the contact";
}

TEST_F(EngineCallsTest, ANewContactOnAPartlyReadSimGoesWhereTheModemSays)
{
    // Slots 51 to 100 cannot be read: they may hold contacts, so the engine does not choose a
    // slot it has not seen but lets the modem take its first free one.
    script("AT+CPBS?", "\r\n+CPBS: \"SM\"\r\n\r\nOK\r\n");
    script("AT+CPBR=?", "\r\n+CPBR: (1-100),20,14\r\n\r\nOK\r\n");
    script("AT+CPBR=1,50", "\r\n+CPBR: 1,\"110\",129,\"A\"\r\n\r\nOK\r\n");
    // An empty index in AT+CPBW leaves the slot to the modem; its +CPBW: 77 answer becomes
    // r.index.
    script("AT+CPBW=,\"555\",129,\"Zed\"", "\r\n+CPBW: 77\r\n\r\nOK\r\n");
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    ASSERT_EQ(MEC_LoadContacts(0), MEC_OK);
    MEC_ContactRecord r{};
    std::strcpy(r.name, "Zed");
    std::strcpy(r.numbers[0].number, "555");
    ASSERT_EQ(MEC_NewContact(&r), MEC_OK);
    EXPECT_EQ(r.index, 77u);
    const auto written = modem().written();
    EXPECT_EQ(std::count_if(written.begin(), written.end(),
                            [](const std::string& c) { return c.rfind("AT+CPBW=", 0) == 0; }),
              1)
        << "one write, to the slot the modem chose";
    EXPECT_EQ(MEC_GetContactCount(0), 2u);
}

TEST_F(EngineCallsTest, RestoringFromAFileThatIsNoDatabaseIsRefused)
{
    ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    // A file written in the working directory is rejected, while a backup the engine made itself
    // loads back.
    std::ofstream("junk.dat") << "this is not a database";
    EXPECT_NE(MEC_LoadDBFromFile("junk.dat"), MEC_OK);
    EXPECT_EQ(MEC_BackUpDBToFile("copy.dat"), MEC_OK);
    EXPECT_EQ(MEC_LoadDBFromFile("copy.dat"), MEC_OK);
}

// ---- Voice calls on modems unlike the simulated card ------------------------------------------

class ScriptedCallsTest : public EngineCallsTest {
protected:
    void SetUp() override
    {
        EngineCallsTest::SetUp();
        // The clock is installed before startup, so every engine timer follows m_clock; each test
        // begins with a started engine.
        platform::setClock(&m_clock);
        ASSERT_EQ(MEC_Startup(0, 400, 0), MEC_OK);
    }

    // Lets the engine take one more look at the calls, then waits until the call events add up
    // to expected and compares them.
    ::testing::AssertionResult LookAndExpect(const std::vector<std::string>& expected)
    {
        m_clock.advance(std::chrono::seconds(1));
        // Bounded in real time, so that events that never come fail the test instead of
        // holding it (the engine's threads answer within microseconds).
        std::unique_lock lock(engineEvents().mutex);
        engineEvents().changed.wait_for(lock, std::chrono::seconds(10),
                                        [&] { return engineEvents().callLog.size() >= expected.size(); });
        // The whole log is compared, so extra events fail as well as missing ones; a failure
        // prints the log.
        if (engineEvents().callLog == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << ::testing::PrintToString(engineEvents().callLog);
    }

    platform::ManualClock m_clock;
};

TEST_F(ScriptedCallsTest, ModemWithoutACallListIsFollowedByItsReports)
{
    // AT+CLCC answers ERROR: a late +CLIP names the caller afterwards, a repeated ring tells
    // nothing new, and a ring that is not repeated within its gap is a missed call.
    modem().emit("\r\nRING\r\n");
    // The first RING has no caller number yet, so the event carries an empty one.
    EXPECT_TRUE(LookAndExpect({"COMING "}));
    modem().emit("\r\nRING\r\n");
    modem().emit("\r\n+CLIP: \"0301\",129\r\n");
    EXPECT_TRUE(LookAndExpect({"COMING ", "COMING 0301"}));
    // Eight seconds with no further RING pass the ring gap: the call is missed and the line goes
    // idle.
    for (int second = 0; second < 8; ++second)
        m_clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(LookAndExpect({"COMING ", "COMING 0301", "MISSED", "IDLE"}));

    script("ATD123;", "\r\nOK\r\n");
    uint8_t unused = 0;
    // With no call list the dial is reported right after ATD succeeds, and NO CARRIER then ends
    // it.
    ASSERT_EQ(MEC_Dial("123", &unused), MEC_OK);
    EXPECT_TRUE(LookAndExpect({"COMING ", "COMING 0301", "MISSED", "IDLE", "DIAL 1"}));
    modem().emit("\r\nNO CARRIER\r\n");
    EXPECT_TRUE(LookAndExpect({"COMING ", "COMING 0301", "MISSED", "IDLE", "DIAL 1", "RELEASED", "IDLE"}));
}

TEST_F(ScriptedCallsTest, ModemThatReportsNothingIsFollowedByItsCallList)
{
    // Each look reads the list scripted at that moment; the engine has no reports to go by.
    const auto list = [this](const std::string& lines) { script("AT+CLCC", lines + "\r\nOK\r\n"); };
    script("ATD123;", "\r\nOK\r\n");
    list("\r\n+CLCC: 1,0,2,0,0,\"123\",129\r\n");
    uint8_t unused = 0;
    ASSERT_EQ(MEC_Dial("123", &unused), MEC_OK);
    list("\r\n+CLCC: 1,0,3,0,0,\"123\",129\r\n");
    // The first state listed after dialling brings no event yet; the next one gives DIAL 1.
    EXPECT_TRUE(LookAndExpect({}));
    list("\r\n+CLCC: 1,0,0,0,0,\"123\",129\r\n");
    EXPECT_TRUE(LookAndExpect({"DIAL 1"}));
    // A second, incoming call appears with an unquoted number and is reported with it.
    list("\r\n+CLCC: 1,0,0,0,0,\"123\",129\r\n\r\n+CLCC: 2,1,5,0,0,0777,129\r\n");
    EXPECT_TRUE(LookAndExpect({"DIAL 1", "COMING 0777"}));
    // The incoming call leaving the list unanswered makes it missed.
    list("\r\n+CLCC: 1,0,0,0,0,\"123\",129\r\n");
    EXPECT_TRUE(LookAndExpect({"DIAL 1", "COMING 0777", "MISSED"}));
    // An empty list releases the dialled call and the line goes idle.
    list("");
    EXPECT_TRUE(LookAndExpect({"DIAL 1", "COMING 0777", "MISSED", "RELEASED", "IDLE"}));
}

TEST_F(ScriptedCallsTest, DialTheListNeverShowsEndsWithItsReportOrAfterAWhile)
{
    script("AT+CLCC", "\r\nOK\r\n");
    script("ATD123;", "\r\nOK\r\n");
    uint8_t unused = 0;
    ASSERT_EQ(MEC_Dial("123", &unused), MEC_OK);
    EXPECT_TRUE(LookAndExpect({}));
    modem().emit("\r\nBUSY\r\n");
    // BUSY ends the dial even though the list never showed it.
    EXPECT_TRUE(LookAndExpect({"DIAL 2"}));
    ASSERT_EQ(MEC_Dial("123", &unused), MEC_OK);
    // Nine seconds without a report or a listing also end the dial, as DIAL 0.
    for (int second = 0; second < 9; ++second)
        m_clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(LookAndExpect({"DIAL 2", "DIAL 0"}));
    ASSERT_EQ(MEC_Dial("123", &unused), MEC_OK);
    script("AT+CLCC", "\r\n+CLCC: 1,0,0,0,0,\"123\",129\r\n\r\nOK\r\n");
    EXPECT_TRUE(LookAndExpect({"DIAL 2", "DIAL 0", "DIAL 1"})) << "listed at last, already connected";
}

TEST_F(ScriptedCallsTest, RingWithoutCallerIdTakesTheNumberTheListGives)
{
    script("AT+CLCC", "\r\n+CLCC: 1,1,4,0,0,\"0555\",129\r\n\r\nOK\r\n");
    modem().emit("\r\nRING\r\n");
    // The ring came without +CLIP, so the number is taken from the list.
    EXPECT_TRUE(LookAndExpect({"COMING 0555"}));
    // The same number from a +CLIP that comes late is no news.
    modem().emit("\r\n+CLIP: \"0555\",129\r\n");
    // The call then leaves the list unanswered and is missed.
    script("AT+CLCC", "\r\nOK\r\n");
    EXPECT_TRUE(LookAndExpect({"COMING 0555", "MISSED", "IDLE"}));
}

TEST_F(ScriptedCallsTest, LateRingAfterTheCallWasAnsweredIsNotTold)
{
    script("AT+CLCC", "\r\n+CLCC: 1,1,4,0,0,\"0555\",129\r\n\r\nOK\r\n");
    modem().emit("\r\nRING\r\n");
    EXPECT_TRUE(LookAndExpect({"COMING 0555"}));
    script("ATA", "\r\nOK\r\n");
    // A look still under way from the ring must not see the call active before it is answered.
    modem().scriptOnceWritten("ATA", "AT+CLCC", "\r\n+CLCC: 1,1,0,0,0,\"0555\",129\r\n\r\nOK\r\n");
    uint8_t result = 0;
    ASSERT_EQ(MEC_Answer(&result), MEC_OK);
    // The answered call gives a result of 1.
    EXPECT_EQ(result, 1);
    // A RING arriving after ATA and then an empty list: only the release is reported, with no new
    // COMING.
    modem().emit("\r\nRING\r\n");
    script("AT+CLCC", "\r\nOK\r\n");
    EXPECT_TRUE(LookAndExpect({"COMING 0555", "RELEASED", "IDLE"})) << "the answer is the program's own: no word of it";
}

} // namespace
