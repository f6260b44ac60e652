/*
 * Drives calls through the engine and checks the call events it reports. For each case in
 * kCallCases, act performs each step, either as an engine call or as a far-end console command
 * applied to the card's calls. The simulated clock then moves one second so the engine looks at
 * the calls. The whole of engineEvents().callLog must then equal every event expected so far, and
 * at the end the +CLCC list must match remaining. EarphoneLevels checks how volume positions map
 * onto each scenario's modem range. EngineCallAudioTest covers mute, tones, dial checks and the
 * call list.
 */
#include "EngineFixture.h"

#include "modemsim/control/ControlCommand.h"

#include <cstring>
#include <sstream>

namespace modemsim {
namespace {

// One step of a call case: what the program or a far end does, and the call events it brings
// (in the words of EngineRecorder::callLog).
struct Step {
    // "dial <n>", "answer", "hangup", "abort", "chld <v>", "clip off" are the program's engine
    // calls (each must succeed); "call ..." is the simulator console's far-end command; "look"
    // lets a second pass, so that the engine reads the calls once more.
    const char* action;
    // The events this step adds to the call log, in order; empty when it brings none.
    std::vector<std::string> events;
};

struct CallCase {
    const char* name;
    std::vector<Step> steps;
    // The calls left at the end, as "+CLCC" would list them: "<id>:<stat>" each.
    std::string remaining;
};

// Expected events pile up across a case's steps. For example, WaitingCallHeldAndSwapped logs "DIAL
// 1" and "COMING 0301" and nothing for its two swaps, and ends with call 1 at 0 and call 2 at 1.
const CallCase kCallCases[] = {
    {"DialAnsweredThenReleasedByTheFarEnd",
     {{"dial 12345", {}}, {"call answer", {"DIAL 1"}}, {"call release", {"RELEASED", "IDLE"}}},
     ""},
    {"DialToABusyLine", {{"dial 12345", {}}, {"call busy", {"DIAL 2", "IDLE"}}}, ""},
    {"DialAbandonedByTheProgram", {{"dial 12345", {}}, {"abort", {}}, {"look", {}}}, ""},
    {"DialEndedByTheProgramAfterConnecting",
     {{"dial 12345", {}}, {"call answer", {"DIAL 1"}}, {"hangup", {}}, {"look", {}}},
     ""},
    {"IncomingWithCallerIdAnsweredAndHungUp",
     {{"call ring 0301234", {"COMING 0301234"}}, {"call ring-again", {}}, {"answer", {}}, {"hangup", {}}},
     ""},
    {"IncomingWithoutCallerIdTakesTheNumberFromTheList",
     {{"clip off", {}}, {"call ring 0301234", {"COMING 0301234"}}, {"answer", {}}},
     "1:0"},
    {"IncomingWithheldNumber", {{"call ring-hidden", {"COMING "}}, {"answer", {}}}, "1:0"},
    {"RingingCallThatRingsOutIsMissed",
     {{"call ring 0301", {"COMING 0301"}}, {"call ringout", {"MISSED", "IDLE"}}},
     ""},
    {"AnsweredCallReleasedByTheCaller",
     {{"call ring 0301", {"COMING 0301"}}, {"answer", {}}, {"call release", {"RELEASED", "IDLE"}}},
     ""},
    {"WaitingCallHeldAndSwapped",
     {{"dial 777", {}},
      {"call answer", {"DIAL 1"}},
      {"call ring 0301", {"COMING 0301"}},
      {"chld 2", {}},
      {"chld 2", {}},
      {"look", {}}},
     "1:0 2:1"},
    {"WaitingCallThatRingsOutLeavesTheActiveCall",
     {{"dial 777", {}}, {"call answer", {"DIAL 1"}}, {"call ring 0301", {"COMING 0301"}}, {"call ringout", {"MISSED"}}},
     "1:0"},
    {"WaitingCallRejected",
     {{"dial 777", {}}, {"call answer", {"DIAL 1"}}, {"call ring 0301", {"COMING 0301"}}, {"chld 0", {}}, {"look", {}}},
     "1:0"},
    {"HeldCallReleasedByTheFarEnd",
     {{"dial 777", {}},
      {"call answer", {"DIAL 1"}},
      {"call ring 0301", {"COMING 0301"}},
      {"chld 2", {}},
      {"call release 1", {"RELEASED"}}},
     "2:0"},
    {"SecondCallDialledBesideAHeldOne",
     {{"call ring 0301", {"COMING 0301"}},
      {"answer", {}},
      {"chld 2", {}},
      {"dial 888", {}},
      {"call answer", {"DIAL 1"}}},
     "1:1 2:0"},
    {"ConferenceJoinedThenOnePartyLeaves",
     {{"dial 777", {}},
      {"call answer", {"DIAL 1"}},
      {"call ring 0301", {"COMING 0301"}},
      {"chld 2", {}},
      {"chld 3", {}},
      {"call release 2", {"RELEASED"}}},
     "1:0"},
    {"PrivateTalkWithOneConferenceParty",
     {{"dial 777", {}},
      {"call answer", {"DIAL 1"}},
      {"call ring 0301", {"COMING 0301"}},
      {"chld 2", {}},
      {"chld 3", {}},
      {"chld 22", {}},
      {"look", {}}},
     "1:1 2:0"},
    {"ProgramEndsOneConferenceParty",
     {{"dial 777", {}},
      {"call answer", {"DIAL 1"}},
      {"call ring 0301", {"COMING 0301"}},
      {"chld 2", {}},
      {"chld 3", {}},
      {"chld 11", {}},
      {"look", {}}},
     "2:0"},
    {"HangUpEndsEveryCall",
     {{"dial 777", {}}, {"call answer", {"DIAL 1"}}, {"call ring 0301", {"COMING 0301"}}, {"chld 2", {}}, {"hangup", {}}, {"look", {}}},
     ""},
};

// Each case starts a fresh "ready" scenario with the netcard started.
class EngineVoiceTest : public EngineFixture, public testing::WithParamInterface<CallCase> {
protected:
    void SetUp() override
    {
        start("ready");
        ASSERT_EQ(MEC_NetcardStart(), 0);
    }

    std::vector<std::string> callLog()
    {
        std::lock_guard lock(engineEvents().mutex);
        return engineEvents().callLog;
    }

    // Does what the step says; the events it brings are checked by the caller.
    void act(const std::string& action)
    {
        // Only the first two words are read. A "call" action is parsed whole below, and "look"
        // matches no branch, so it does nothing.
        std::istringstream in(action);
        std::string verb;
        std::string arg;
        in >> verb >> arg;
        // Receives the result byte from dial and answer; only answer's is checked, and an answered
        // call must give 1.
        uint8_t byte = 0;
        if (verb == "dial") {
            EXPECT_EQ(MEC_Dial(arg.c_str(), &byte), 0) << action;
        } else if (verb == "answer") {
            EXPECT_EQ(MEC_Answer(&byte), 0);
            EXPECT_EQ(byte, 1) << "answered";
        } else if (verb == "hangup") {
            EXPECT_EQ(MEC_Hangup(), 0);
        } else if (verb == "abort") {
            EXPECT_EQ(MEC_ATDAbort(), 0);
        } else if (verb == "chld") {
            EXPECT_EQ(MEC_SendCHLDCommand(std::stoi(arg)), 0) << action;
        } else if (verb == "clip") {
            // The argument is not read, so "clip" always sends 0.
            EXPECT_EQ(MEC_CallerModeSetCmd(0), 0);
        } else if (verb == "call") {
            std::string error;
            // The whole action, "call" included, is parsed as a simulator console command.
            const auto cmd = parseControlCommand(action, &error);
            ASSERT_TRUE(cmd) << error;
            bool done = false;
            // applyCallCommand reports whether the card's calls took the command, and the step
            // fails if not.
            card().update([&](CardModel& m) { done = applyCallCommand(m.calls(), *cmd); });
            ASSERT_TRUE(done) << action;
        }
    }

    std::string remainingCalls()
    {
        MEC_CallList list;
        EXPECT_EQ(MEC_SendCLCCCmd(&list), 0);
        std::string text;
        // Builds "<id>:<stat>" pairs separated by single spaces, such as "1:0 2:1"; no calls give
        // an empty string.
        for (int i = 0; i < list.count; ++i)
            text += (text.empty() ? "" : " ") + std::to_string(list.entries[i].callIndex) + ":"
                    + std::to_string(list.entries[i].status);
        return text;
    }
};

TEST_P(EngineVoiceTest, EventsFollowTheCalls)
{
    std::vector<std::string> expected;
    for (const Step& step : GetParam().steps) {
        act(step.action);
        expected.insert(expected.end(), step.events.begin(), step.events.end());
        // Changes that the modem does not report show at the engine's next look at the calls.
        m_clock.advance(std::chrono::seconds(1));
        // Waits until at least as many events as expected are logged, then compares the whole log.
        // A missing or reordered event fails the step, and so does an extra one logged by then.
        ASSERT_TRUE(engineEvents().waitUntil([&] { return engineEvents().callLog.size() >= expected.size(); }));
        EXPECT_EQ(callLog(), expected) << "after " << step.action;
    }
    EXPECT_EQ(remainingCalls(), GetParam().remaining);
}

// Each test instance takes its name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, EngineVoiceTest, testing::ValuesIn(kCallCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The loudspeaker level of the card's own range as the engine's six positions and back: the
// simulated card of another make counts from 1 to 8.
struct LevelCase {
    const char* name;
    // Scenario to start; it decides the modem's level range.
    const char* scenario;
    // Engine position, 0 to 5.
    int32_t position;
    // Level the card must hold after the set.
    int modemLevel;
    // Value MEC_ReadEarPhoneVol must report afterwards.
    int32_t engineVolume;
};

// On the other make, positions 0 to 5 land on 1, 2, 4, 5, 7, 8 of its 1 to 8 range. In both
// scenarios position 0 reads back as 0, position 2 as 111 and position 5 as 255.
const LevelCase kLevelCases[] = {
    {"ReadyLowest", "ready", 0, 0, 0},
    {"ReadyMiddle", "ready", 2, 2, 111},
    {"ReadyHighest", "ready", 5, 5, 255},
    {"OtherMakeLowest", "standard-only", 0, 1, 0},
    {"OtherMakeSecond", "standard-only", 1, 2, 56},
    {"OtherMakeThird", "standard-only", 2, 4, 111},
    {"OtherMakeFourth", "standard-only", 3, 5, 155},
    {"OtherMakeFifth", "standard-only", 4, 7, 205},
    {"OtherMakeHighest", "standard-only", 5, 8, 255},
};

// Each case starts its own scenario in the test body, so there is no SetUp.
class EarphoneLevels : public EngineFixture, public testing::WithParamInterface<LevelCase> {};

TEST_P(EarphoneLevels, PositionsMapOntoTheModemsRange)
{
    start(GetParam().scenario);
    ASSERT_EQ(MEC_SetEarphoneVol(GetParam().position), 0);
    int level = -1;
    // Reads the level the card holds, so the check covers what reached the modem, not what the
    // engine remembers.
    card().inspect([&](const CardModel& m) { level = m.calls().level(); });
    EXPECT_EQ(level, GetParam().modemLevel);
    int32_t volume = -1;
    ASSERT_EQ(MEC_ReadEarPhoneVol(&volume), 0);
    EXPECT_EQ(volume, GetParam().engineVolume);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarphoneLevels, testing::ValuesIn(kLevelCases),
                         [](const auto& test) { return std::string(test.param.name); });

class EngineCallAudioTest : public EngineFixture {
protected:
    void SetUp() override
    {
        start("ready");
        ASSERT_EQ(MEC_NetcardStart(), 0);
    }
};

TEST_F(EngineCallAudioTest, EarphoneLevelOutsideThePositionsIsRefused)
{
    // 6 is one past the last position.
    EXPECT_EQ(MEC_SetEarphoneVol(6), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SetEarphoneVol(-1), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_ReadEarPhoneVol(nullptr), MEC_ERR_BAD_ARGUMENT);
}

TEST_F(EngineCallAudioTest, MuteIsSetAndReadBack)
{
    ASSERT_EQ(MEC_SetMicMute(1), 0);
    // The state is read back through the engine, not from the card.
    EXPECT_EQ(MEC_GetMicMuteState(), MEC_MIC_MUTED);
    ASSERT_EQ(MEC_SetMicMute(0), 0);
    EXPECT_EQ(MEC_GetMicMuteState(), MEC_MIC_UNMUTED);
}

TEST_F(EngineCallAudioTest, TonesGoOutOnAConnectedCallOnly)
{
    // With no call up the tone is refused.
    EXPECT_NE(MEC_SetDTMF('5'), 0) << "no call";
    uint8_t unused = 0;
    ASSERT_EQ(MEC_Dial("12345", &unused), 0);
    card().update([](CardModel& m) { m.calls().farAnswer(); });
    // P and w are accepted but, as the check below shows, send no tone.
    for (char tone : std::string("5#*Pw9"))
        EXPECT_EQ(MEC_SetDTMF(tone), 0) << tone;
    EXPECT_EQ(MEC_SetDTMF('x'), MEC_ERR_BAD_ARGUMENT);
    std::string sent;
    card().inspect([&](const CardModel& m) { sent = m.calls().tonesSent(); });
    EXPECT_EQ(sent, "5#*9") << "pause and wait letters carry no tone";
}

TEST_F(EngineCallAudioTest, UnsafeDialStringsNeverReachTheModem)
{
    uint8_t unused = 0;
    // An empty text, an appended command, a quote, the letter P and an over-long number ending in
    // X are each refused.
    for (const char* number : {"", "123;ATH", "12\"3", "12P34", "1234567890123456789012345678901234567890X"})
        EXPECT_EQ(MEC_Dial(number, &unused), MEC_ERR_BAD_ARGUMENT) << number;
    EXPECT_EQ(MEC_Dial(nullptr, &unused), MEC_ERR_BAD_ARGUMENT);
    // 5 and -1 are refused as CHLD values.
    EXPECT_EQ(MEC_SendCHLDCommand(5), MEC_ERR_BAD_ARGUMENT);
    EXPECT_EQ(MEC_SendCHLDCommand(-1), MEC_ERR_BAD_ARGUMENT);
}

TEST_F(EngineCallAudioTest, AnsweringWhenNothingRingsSaysTheCallIsGone)
{
    // 9 starts the byte at a value the call must overwrite.
    uint8_t result = 9;
    ASSERT_EQ(MEC_Answer(&result), 0);
    // Answering with nothing ringing still returns 0 but sets the result byte to 3.
    EXPECT_EQ(result, 3);
}

TEST_F(EngineCallAudioTest, CallListCarriesDirectionStateAndNumber)
{
    uint8_t unused = 0;
    ASSERT_EQ(MEC_Dial("+4930777", &unused), 0);
    card().update([](CardModel& m) {
        m.calls().farAnswer();
        m.calls().ring("0301");
    });
    MEC_CallList list;
    // The fill makes any field the engine leaves unwritten show up as 0xAB bytes.
    std::memset(&list, 0xAB, sizeof list);
    ASSERT_EQ(MEC_SendCLCCCmd(&list), 0);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0].callIndex, 1);
    EXPECT_EQ(list.entries[0].direction, 0);
    EXPECT_EQ(list.entries[0].status, 0);
    EXPECT_STREQ(list.entries[0].number, "+4930777");
    EXPECT_EQ(list.entries[1].callIndex, 2);
    EXPECT_EQ(list.entries[1].direction, 1);
    EXPECT_EQ(list.entries[1].status, 5);
    EXPECT_STREQ(list.entries[1].number, "0301");
    EXPECT_EQ(list.entries[2].callIndex, 0) << "unused entries zeroed";
}

} // namespace
} // namespace modemsim
