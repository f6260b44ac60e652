// The device state machine against the simulated card: the start-up paths, the faults it rides
// out, the repeat rule, and the engine's SIM notice while a call is being dialled.
#include "MainTestSupport.h"

#include "RoutedWindow.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using DS = DeviceState;

// Records what the state machine asks of the main window.
class RecordingHost final : public DeviceStateHost {
public:
    std::vector<DeviceState> shown;
    std::vector<DeviceState> notified;
    const DeviceStateMachine* machine = nullptr;
    // The device state at each Account button update, and whether the button was enabled.
    std::vector<std::pair<DeviceState, bool>> accountEnabled;
    int pinDialogs = 0;
    int pukDialogs = 0;
    int startSteps = 0;
    int fieldSizesReady = 0;
    bool signalPoll = false;
    std::vector<QString> messages;

    void ShowState(DeviceState state, DeviceState) override { shown.push_back(state); }
    void RefreshStatus() override {}
    void OpenPinDialog() override { ++pinDialogs; }
    void OpenPukDialogs() override { ++pukDialogs; }
    void ClosePinDialogs() override {}
    void RunStartTimerStep() override { ++startSteps; }
    void NotifyDeviceStateChanged(DeviceState state) override { notified.push_back(state); }
    void NotifyFieldSizesReady() override { ++fieldSizesReady; }
    void SetAccountButtonEnabled(bool enabled) override { accountEnabled.emplace_back(machine->State(), enabled); }
    void EnableAllTools() override {}
    void DisableAllTools() override {}
    void StartSignalPoll() override { signalPoll = true; }
    void StopSignalPoll() override { signalPoll = false; }
    void StartSupplyPoll() override {}
    void StopSupplyPoll() override {}
    void ShowMessage(const QString& text) override { messages.push_back(text); }
};

class DeviceStateMachineTest : public testing::Test {
protected:
    void Start(const std::string& scenario, const std::function<void(modemsim::SimulatedCard&)>& prepare = {})
    {
        m_engine = std::make_unique<SimulatedEngine>(scenario, m_window.handle());
        if (prepare)
            prepare(m_engine->Card());
        m_machine = std::make_unique<DeviceStateMachine>(m_host, m_calls, m_window.handle());
        m_machine->RegisterHandlers(m_window.router);
        m_host.machine = m_machine.get();
        m_machine->OnDeviceState(DS::CardFound);
        Drain();
    }

    // Lets the simulated SIM finish its initialisation and the SIM-state timer see it.
    void FinishSimInit()
    {
        m_engine->Clock().advance(std::chrono::seconds(3));
        // The card's thread sees the new time on its own; ask until it has.
        PumpUntil([&] {
            m_machine->Timer_SimStateTimer();
            Drain();
            return m_machine->State() != DS::SimAccepted;
        });
    }

    // Lets the engine's card watch run its periods until pred holds.
    bool PumpWatching(const std::function<bool()>& pred)
    {
        return PumpUntil([&] {
            m_engine->Clock().advance(std::chrono::milliseconds(250));
            return pred();
        });
    }

    void TearDown() override
    {
        m_window.ForgetHandlers();
        m_host.machine = nullptr;
        m_machine.reset();
        m_engine.reset();
        Drain();
    }

    RecordingHost m_host;
    ScriptedCardEngine m_calls{RealCardEngine()};
    RoutedWindow m_window;
    std::unique_ptr<SimulatedEngine> m_engine;
    std::unique_ptr<DeviceStateMachine> m_machine;
};

struct PathCase {
    const char* name;
    const char* scenario;
    bool radioOff;
    std::vector<DeviceState> path;
    int pinDialogs;
    int pukDialogs;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartupPathTest : public DeviceStateMachineTest, public testing::WithParamInterface<PathCase> {};

TEST_P(StartupPathTest, WalksTheCardToItsState)
{
    const PathCase& row = GetParam();
    Start(row.scenario, [&](modemsim::SimulatedCard& card) {
        if (row.radioOff)
            card.setRadio(false);
    });
    if (m_machine->State() == DS::SimAccepted)
        FinishSimInit();

    EXPECT_EQ(m_host.notified, row.path);
    EXPECT_EQ(m_host.pinDialogs, row.pinDialogs);
    EXPECT_EQ(m_host.pukDialogs, row.pukDialogs);
    // The splash gives way as soon as the card asks for a code.
    EXPECT_EQ(m_host.startSteps, row.pinDialogs + row.pukDialogs);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, StartupPathTest,
    testing::Values(PathCase{"ready", "ready", false, {DS::CardFound, DS::CheckingMode, DS::Online, DS::SimAccepted, DS::Ready}, 0, 0},
                    PathCase{"offline", "ready", true, {DS::CardFound, DS::CheckingMode, DS::Offline, DS::CheckingMode, DS::Online, DS::SimAccepted, DS::Ready}, 0, 0},
                    PathCase{"pin", "pin-locked", false, {DS::CardFound, DS::CheckingMode, DS::Online, DS::PinRequired}, 1, 0},
                    PathCase{"puk", "puk-locked", false, {DS::CardFound, DS::CheckingMode, DS::Online, DS::PukRequired}, 0, 1},
                    PathCase{"nosim", "no-sim", false, {DS::CardFound, DS::CheckingMode, DS::Online, DS::NoSim}, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

struct FaultCase {
    const char* name;
    const char* failingCall;
    int failures;
    int ticks;            // ticks of the fault's timer after start-up
    DeviceState expectedState;
    bool timerStillRunning;
    bool radioOff = false;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class FaultTest : public DeviceStateMachineTest, public testing::WithParamInterface<FaultCase> {
protected:
    // The card-answers and mode steps retry with the state-retry timer, the PIN steps with
    // the SIM-busy one.
    static bool StateRetried(const std::string& call)
    {
        return call == "Echo" || call == "GetOperationMode" || call == "SetOperationMode";
    }
    QTimer& TimerFor(const std::string& call)
    {
        if (StateRetried(call))
            return m_machine->Timer_StateRetry;
        return m_machine->Timer_SimBusy;
    }
    void Tick(const std::string& call)
    {
        if (StateRetried(call))
            m_machine->Timer_StateRetryTimer();
        else
            m_machine->Timer_SimBusyTimer();
        Drain();
    }
};

TEST_P(FaultTest, RetriesAsLongAsTheRuleSays)
{
    const FaultCase& row = GetParam();
    m_calls.failures[row.failingCall] = std::deque<int>(row.failures, MEC_ERR_TIMEOUT);
    Start("ready", [&](modemsim::SimulatedCard& card) { card.setRadio(!row.radioOff); });
    for (int tick = 0; tick < row.ticks; ++tick) {
        if (m_machine->State() == DS::SimAccepted)
            FinishSimInit();
        Tick(row.failingCall);
    }
    if (m_machine->State() == DS::SimAccepted)
        FinishSimInit();

    EXPECT_EQ(m_machine->State(), row.expectedState);
    EXPECT_EQ(TimerFor(row.failingCall).isActive(), row.timerStillRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    testing::Values(
        // MEC_Echo failing keeps state 2 and retries every 5 s for as long as it fails.
        FaultCase{"echo_fails_long", "Echo", 10, 7, DS::CardFound, true},
        FaultCase{"echo_recovers", "Echo", 2, 2, DS::Ready, false},
        // An unreadable PIN state is tried five more times, then the window stays in state 6.
        FaultCase{"pin_state_never_readable", "GetPinState", 100, 6, DS::Online, false},
        FaultCase{"pin_state_readable_late", "GetPinState", 3, 3, DS::Ready, false},
        // A failing start of the card is tried again by the SIM-busy poll, uncounted.
        FaultCase{"netcard_start_fails", "NetcardStart", 1, 0, DS::Online, true},
        FaultCase{"netcard_start_recovers", "NetcardStart", 8, 8, DS::Ready, false},
        // A failing mode read stays in state 3 and is read again until it answers.
        FaultCase{"mode_unreadable", "GetOperationMode", 1, 0, DS::CheckingMode, true},
        FaultCase{"mode_readable_late", "GetOperationMode", 3, 3, DS::Ready, false},
        // A radio that does not come online is asked again until it does.
        FaultCase{"switch_online_fails", "SetOperationMode", 10, 7, DS::Offline, true, true},
        FaultCase{"switch_online_late", "SetOperationMode", 2, 2, DS::Ready, false, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DeviceStateMachineTest, SimBusyAttemptsStopAfterFive)
{
    m_calls.failures["GetPinState"] = std::deque<int>(100, MEC_ERR_SIM_BUSY);
    Start("ready");
    for (int tick = 0; tick < 10; ++tick) {
        m_machine->Timer_SimBusyTimer();
        Drain();
    }
    // The first read in state 6 and five attempts of the SIM-busy poll.
    EXPECT_EQ(m_calls.Count("GetPinState"), 1 + DeviceStateMachine::kSimBusyAttempts);
    EXPECT_FALSE(m_machine->Timer_SimBusy.isActive());
}

TEST_F(DeviceStateMachineTest, FieldSizesReadLateReachTheSmsAndContactsWindows)
{
    m_calls.failures["RefreshFieldSizes"] = {MEC_ERR_TIMEOUT, MEC_ERR_TIMEOUT};
    Start("ready");
    FinishSimInit();
    // A tick whose read is still under way on a busy machine asks nothing: tick until the windows
    // are told, then count the reads. Each failed read kept the timer on and told nobody.
    for (int tick = 0; tick < 20 && m_host.fieldSizesReady == 0; ++tick) {
        EXPECT_TRUE(m_machine->Timer_CardSettings.isActive());
        m_machine->Timer_CardSettingsTimer();
        Drain();
    }
    EXPECT_EQ(m_host.fieldSizesReady, 1);
    EXPECT_EQ(m_calls.Count("RefreshFieldSizes"), 3);  // the first at Ready, then one per failure
    EXPECT_FALSE(m_machine->Timer_CardSettings.isActive());
}

TEST_F(DeviceStateMachineTest, RepeatedStateRunsOnlyForNoCard)
{
    Start("ready");
    FinishSimInit();
    ASSERT_EQ(m_machine->State(), DS::Ready);
    const std::size_t actions = m_host.shown.size();

    m_machine->OnDeviceState(DS::Ready);
    EXPECT_EQ(m_host.shown.size(), actions);
    m_machine->OnDeviceState(DS::NoCard);
    m_machine->OnDeviceState(DS::NoCard);
    EXPECT_EQ(m_host.shown.size(), actions + 2);
}

TEST_F(DeviceStateMachineTest, AccountButtonOnlyInReady)
{
    Start("ready");
    FinishSimInit();
    ASSERT_EQ(m_host.accountEnabled.back(), std::make_pair(DS::Ready, true));
    for (const auto& [state, enabled] : m_host.accountEnabled)
        EXPECT_EQ(enabled, state == DS::Ready) << "state " << StateNumber(state);
}

TEST_F(DeviceStateMachineTest, SimNoticeWhileDiallingWaitsForTheSimStateTimer)
{
    Start("ready");
    ASSERT_EQ(m_machine->State(), DS::SimAccepted);
    ASSERT_TRUE(m_machine->Timer_SimState.isActive());

    m_machine->OnCallState(CallState::Dialling);
    EXPECT_FALSE(m_machine->Timer_SimState.isActive());
    m_machine->OnEngineSimStatus(2);
    Drain();
    EXPECT_EQ(m_machine->State(), DS::SimAccepted);

    m_machine->OnCallState(CallState::Idle);
    EXPECT_TRUE(m_machine->Timer_SimState.isActive());
    FinishSimInit();
    EXPECT_EQ(m_machine->State(), DS::Ready);
}

TEST_F(DeviceStateMachineTest, CardRemovedAndInsertedGoesToNoCardAndBack)
{
    Start("ready");
    FinishSimInit();

    m_engine->Card().unplug();
    ASSERT_TRUE(PumpWatching([&] { return m_machine->State() == DS::NoCard; }));
    m_engine->Card().plug();
    ASSERT_TRUE(PumpWatching([&] { return m_machine->State() != DS::NoCard; }));
    Drain();
    EXPECT_EQ(m_host.notified.at(5), DS::NoCard);
    EXPECT_EQ(m_host.notified.at(6), DS::CardFound);
}

struct RadioOffCase {
    const char* name;
    const char* scenario;
    bool pinStateToo;
    DeviceState stateBefore;
    DeviceState stateAfter;
};

TEST_F(DeviceStateMachineTest, LowSupplyTakesOnlineStatesOffline)
{
    const RadioOffCase rows[] = {
        {"ready", "ready", false, DS::Ready, DS::Offline},
        {"no_sim", "no-sim", false, DS::NoSim, DS::Offline},
        {"pin_prompt_empty_supply", "pin-locked", true, DS::PinRequired, DS::Offline},
        {"pin_prompt_low_supply", "pin-locked", false, DS::PinRequired, DS::PinRequired},
    };
    for (const RadioOffCase& row : rows) {
        Start(row.scenario);
        if (m_machine->State() == DS::SimAccepted)
            FinishSimInit();
        ASSERT_EQ(m_machine->State(), row.stateBefore) << row.name;
        m_machine->OnRadioTurnedOff(row.pinStateToo);
        Drain();
        EXPECT_EQ(m_machine->State(), row.stateAfter) << row.name;
        TearDown();
        m_host = RecordingHost{};
    }
}

TEST_F(DeviceStateMachineTest, LowSupplyInTheOfflineStateChangesNothing)
{
    Start("ready");
    FinishSimInit();
    m_machine->OnDeviceState(DS::Offline);
    const std::size_t actions = m_host.shown.size();
    m_machine->OnRadioTurnedOff(true);
    Drain();
    EXPECT_EQ(m_machine->State(), DS::Offline);
    EXPECT_EQ(m_host.shown.size(), actions);
}

TEST_F(DeviceStateMachineTest, LowSupplyDuringTheModeCheckShowsOfflineAndStaysThere)
{
    m_calls.failures["GetOperationMode"] = {MEC_ERR_TIMEOUT};
    Start("ready");
    ASSERT_EQ(m_machine->State(), DS::CheckingMode);

    // The status bar switched the radio off on a low supply.
    m_engine->Card().setRadio(false);
    const int switchesBefore = m_calls.Count("SetOperationMode");
    m_machine->OnRadioTurnedOff(false);
    Drain();
    EXPECT_EQ(m_machine->State(), DS::Offline);
    EXPECT_EQ(m_host.shown.back(), DS::Offline);
    EXPECT_EQ(m_calls.Count("SetOperationMode"), switchesBefore);

    // The user's Online from the offline state switches it back on.
    m_machine->OnDeviceState(DS::CheckingMode);
    Drain();
    EXPECT_FALSE(m_machine->IsRadioHeldOff());
    if (m_machine->State() == DS::SimAccepted)
        FinishSimInit();
    EXPECT_EQ(m_machine->State(), DS::Ready);
}

TEST_F(DeviceStateMachineTest, CardRefusingToGoOnlineShowsTheOfflineState)
{
    m_calls.failures["SetOperationMode"] = {MEC_ERR_TIMEOUT};
    Start("ready", [](modemsim::SimulatedCard& card) { card.setRadio(false); });
    EXPECT_EQ(m_machine->State(), DS::Offline);
    EXPECT_EQ(m_host.shown.back(), DS::Offline);
}

} // namespace
