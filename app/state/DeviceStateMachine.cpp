/*
 * Drives the card through its start-up states. Each WM_DEVICE_STATE runs the action of the state
 * being entered; its card calls go through m_calls, and their answers post the next state, so
 * CardFound, CheckingMode, Online, SimAccepted and Ready advance one posted message at a time. A
 * failed step starts a timer that retries it, and each new state drops pending retries and answers
 * that no longer apply. Call and connection states switch the tools and polls through the host,
 * and dialling pauses the background timers.
 */
#include "app/state/DeviceStateMachine.h"

#include "engine/card/CardEngine.h"
#include "app/state/DeviceStateHost.h"
#include "app/state/PinEnabledFlag.h"
#include "app/state/PortProblemMessage.h"
#include "platform/MessageIds.h"
#include "platform/core/AppDirectory.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <string>

namespace {

// Compared only with the low word of GetPinState's status.
constexpr int kNoUsableSim = 7307;
constexpr std::uint8_t kPinStatePin = 1;
constexpr std::uint8_t kPinStatePuk = 2;
// The WM_ENGINE_SIM_STATUS value on which SimAccepted moves straight to Ready.
constexpr WPARAM kSimInitialised = 2;

int LowWord(int status)
{
    // Keeps the low 16 bits, where the engine's result code lies: 0x00011C8B gives 0x1C8B, that is
    // 7307.
    return status & 0xFFFF;
}

} // namespace

DeviceStateMachine::DeviceStateMachine(DeviceStateHost& host, CardEngine& engine, HWND window,
                                       QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(engine)
    , m_window(window)
{
    // Each timer's interval and tick handler in one table, wired up by the loop below.
    const struct {
        QTimer* timer;
        int interval;
        void (DeviceStateMachine::*tick)();
    } timers[] = {
        {&Timer_StateRetry, kStateRetryInterval, &DeviceStateMachine::Timer_StateRetryTimer},
        {&Timer_SimBusy, kSimBusyInterval, &DeviceStateMachine::Timer_SimBusyTimer},
        {&Timer_SimState, kSimStateInterval, &DeviceStateMachine::Timer_SimStateTimer},
        {&Timer_CardSettings, kCardSettingsInterval, &DeviceStateMachine::Timer_CardSettingsTimer},
    };
    for (const auto& entry : timers) {
        entry.timer->setInterval(entry.interval);
        connect(entry.timer, &QTimer::timeout, this, entry.tick);
    }
    // Only these three are paused while dialling; Timer_SimBusy is left out of the pause.
    m_backgroundTimers.Add(&Timer_SimState);
    m_backgroundTimers.Add(&Timer_StateRetry);
    m_backgroundTimers.Add(&Timer_CardSettings);
}

void DeviceStateMachine::RegisterHandlers(MessageRouter& router)
{
    // WM_STOP_STATE_RETRY only stops the retry timer; m_retryStep keeps its value.
    router.OnWParam(WM_DEVICE_STATE, [this](WPARAM state) { OnDeviceState(StateOfMessage<DeviceState>(state)); });
    router.OnWParam(WM_CALL_STATE, [this](WPARAM state) { OnCallState(StateOfMessage<CallState>(state)); });
    router.OnWParam(WM_DATA_STATE, [this](WPARAM state) { OnConnectionState(StateOfMessage<ConnectionState>(state)); });
    router.OnWParam(WM_ENGINE_SIM_STATUS, [this](WPARAM value) { OnEngineSimStatus(value); });
    router.OnWParam(WM_ENGINE_OFFLINE, [this](WPARAM value) { OnEngineOffline(value); });
    router.OnWParam(WM_STOP_STATE_RETRY, [this](WPARAM) { Timer_StateRetry.stop(); });
}

void DeviceStateMachine::PostDeviceState(DeviceState state)
{
    // Posted, not sent, so the next state runs from the queue after the current handler returns.
    PostMessage(m_window, WM_DEVICE_STATE, MessageValue(state), 0);
}

void DeviceStateMachine::OnDeviceState(DeviceState w)
{
    // NoCard runs again even when it is already the state, so the port is checked on each repeat;
    // any other state runs only when it changes. For example, Ready followed by Ready only
    // refreshes the account button.
    if (w == DeviceState::NoCard || w != m_state) {
        // A new state ends the retries of the step before it, and what its card calls answer
        // no longer applies.
        m_calls.NewState();
        RetryLater(RetryStep::None);
        RunAction(w);
        m_host.RefreshStatus();
        m_host.NotifyDeviceStateChanged(w);
        // m_state changes only after RunAction, so the action still sees the state it leaves as
        // m_state.
        m_state = w;
    }
    m_host.SetAccountButtonEnabled(m_state == DeviceState::Ready);
}

void DeviceStateMachine::RunAction(DeviceState w)
{
    const DeviceState previous = m_state;
    // Offline right after CheckingMode is the request to go online, unless the radio was turned
    // off by hand.
    const bool requestOnline = w == DeviceState::Offline && previous == DeviceState::CheckingMode && !m_radioHeldOff;
    // Leaving a displayed offline state for the mode check clears the radio hold, so the Offline
    // answer that follows asks to go online again.
    if (w == DeviceState::CheckingMode && previous == DeviceState::Offline && m_offlineShown)
        m_radioHeldOff = false;
    // The online request shows nothing, so the offline display appears only if the card refuses.
    if (!requestOnline)
        m_host.ShowState(w, previous);
    m_offlineShown = w == DeviceState::Offline && !requestOnline;

    switch (w) {
    case DeviceState::NoCard:
        // Losing the card, or finding it, clears the radio hold.
        m_radioHeldOff = false;
        m_host.ClosePinDialogs();
        ReportPortProblem();
        break;
    case DeviceState::CardFound:
        m_radioHeldOff = false;
        CheckCardAnswers();
        break;
    case DeviceState::CheckingMode:
        CheckOperationMode();
        break;
    case DeviceState::Online:
        GoOnline();
        break;
    case DeviceState::Offline:
        // Coming from the mode check, offline is the request to bring the radio online; while
        // the card refuses, the offline display offers the user the Online entry and the
        // state-retry timer asks the card again.
        if (requestOnline)
            SwitchOnline(true);
        break;
    case DeviceState::PinRequired:
        m_host.OpenPinDialog();
        break;
    case DeviceState::PukRequired:
        m_host.OpenPukDialogs();
        break;
    case DeviceState::SimAccepted:
        AcceptSim();
        break;
    case DeviceState::Ready:
        EnterReady();
        break;
    default:
        break;
    }
}

void DeviceStateMachine::RetryLater(RetryStep step)
{
    // The step to retry and the timer are set together; None stops the timer.
    m_retryStep = step;
    if (step == RetryStep::None)
        Timer_StateRetry.stop();
    else
        Timer_StateRetry.start();
}

void DeviceStateMachine::ReportPortProblem()
{
    PortProblem problem;
    // A failed query, or no problem at all, clears the remembered message, so the same problem is
    // shown again once it has gone away and come back.
    if (EngineFailed(m_engine.GetPortProblem(problem)) || problem.kind == PortProblem::None) {
        m_lastPortProblem.clear();
        return;
    }
    const QString ruleFile = QString::fromStdString(platform::appFile("77-modemdesk.rules").string());
    const QString message = PortProblemMessage(problem, HeldByModemManager(problem), ruleFile);
    // The watch keeps trying the port; the user hears of one problem once.
    if (message.isEmpty() || message == m_lastPortProblem)
        return;
    m_lastPortProblem = message;
    m_host.ShowMessage(message);
}

void DeviceStateMachine::CheckCardAnswers()
{
    CardEngine& engine = m_engine;
    // The first lambda makes the card call; the second receives its status and moves the state on
    // or schedules a retry.
    m_calls.Run<int>([&engine] { return engine.Echo(); }, [this](int status) {
        if (EngineFailed(status)) {
            RetryLater(RetryStep::CardAnswers);
            return;
        }
        RetryLater(RetryStep::None);
        PostDeviceState(DeviceState::CheckingMode);
    });
}

void DeviceStateMachine::SwitchOnline(bool showRefusal)
{
    CardEngine& engine = m_engine;
    // showRefusal is true only for the first attempt, from RunAction; timer retries pass false, so
    // the offline display is shown once.
    m_calls.Run<int>([&engine] { return engine.SetOperationMode(OperationMode::Online); },
                     [this, showRefusal](int status) {
                         if (EngineFailed(status)) {
                             RetryLater(RetryStep::SwitchOnline);
                             if (showRefusal) {
                                 // The offline display offers the user the Online entry meanwhile.
                                 m_host.ShowState(DeviceState::Offline, DeviceState::CheckingMode);
                                 m_offlineShown = true;
                             }
                             return;
                         }
                         RetryLater(RetryStep::None);
                         PostDeviceState(DeviceState::CheckingMode);
                     });
}

void DeviceStateMachine::CheckOperationMode()
{
    struct ModeRead {
        int status = 0;
        OperationMode mode{};
    };
    CardEngine& engine = m_engine;
    m_calls.Run<ModeRead>(
        [&engine] {
            ModeRead read;
            read.status = engine.GetOperationMode(read.mode);
            return read;
        },
        [this](ModeRead read) {
            if (EngineFailed(read.status)) {
                RetryLater(RetryStep::OperationMode);
                return;
            }
            RetryLater(RetryStep::None);
            // Any other mode posts nothing and schedules no retry, so the state stays at
            // CheckingMode.
            if (read.mode == OperationMode::Online)
                PostDeviceState(DeviceState::Online);
            else if (read.mode == OperationMode::MinimumFunction || read.mode == OperationMode::Offline)
                PostDeviceState(DeviceState::Offline);
        });
}

// Static, and it uses only the engine passed in, so the card-call lambdas of GoOnline and
// Timer_SimBusyTimer can run it without capturing this.
DeviceStateMachine::PinOutcome DeviceStateMachine::ReadPinStateAndStart(CardEngine& engine)
{
    std::uint8_t pinState = 0;
    const int status = engine.GetPinState(pinState);
    // Checked first, so this status yields NoSim whatever EngineFailed makes of it.
    if (LowWord(status) == kNoUsableSim)
        return PinOutcome::NoSim;
    if (EngineFailed(status))
        return PinOutcome::Unreadable;
    // A PIN state other than 1 or 2 needs no code, and NetcardStart follows.
    if (pinState == kPinStatePin)
        return PinOutcome::Pin;
    if (pinState == kPinStatePuk)
        return PinOutcome::Puk;
    if (EngineFailed(engine.NetcardStart()))
        return PinOutcome::StartFailed;
    engine.ClearEcho();
    return PinOutcome::Started;
}

void DeviceStateMachine::AskForCode(DeviceState state)
{
    // RunStartTimerStep runs now, while the posted state opens the dialog only when the queue
    // reaches it.
    PostDeviceState(state);
    // The code dialog needs the main window on screen, splash or not.
    m_host.RunStartTimerStep();
}

// One card call sets the mode to online, reads the emergency numbers and the PIN state; the answer
// stores the numbers for the PIN prompt and applies the outcome.
void DeviceStateMachine::GoOnline()
{
    struct OnlineReads {
        std::vector<std::string> emergency;
        PinOutcome outcome = PinOutcome::Unreadable;
    };
    CardEngine& engine = m_engine;
    m_calls.Run<OnlineReads>(
        [&engine] {
            OnlineReads reads;
            // Its status is not checked; the PIN read alone decides the outcome.
            engine.SetOperationMode(OperationMode::Online);
            // A failed read still gives the fixed numbers the engine always lists.
            engine.GetEmergencyCall(reads.emergency);
            reads.outcome = ReadPinStateAndStart(engine);
            return reads;
        },
        [this](OnlineReads reads) {
            QStringList list;
            for (const std::string& number : reads.emergency)
                list << QString::fromStdString(number);
            m_emergency.Set(std::move(list));
            ApplyPinOutcome(reads.outcome);
        });
}

void DeviceStateMachine::ApplyPinOutcome(PinOutcome outcome)
{
    // Any outcome but Unreadable ends an earlier SIM-busy poll; Unreadable and StartFailed start
    // it again below.
    if (outcome != PinOutcome::Unreadable)
        Timer_SimBusy.stop();
    switch (outcome) {
    case PinOutcome::NoSim:
        PostDeviceState(DeviceState::NoSim);
        break;
    case PinOutcome::Unreadable:
        Timer_SimBusy.start();
        break;
    case PinOutcome::Pin:
        AskForCode(DeviceState::PinRequired);
        break;
    case PinOutcome::Puk:
        AskForCode(DeviceState::PukRequired);
        break;
    case PinOutcome::Started:
        PostDeviceState(DeviceState::SimAccepted);
        break;
    case PinOutcome::StartFailed:
        // The SIM-busy poll starts the card again; those attempts are not counted.
        Timer_SimBusy.start();
        break;
    }
    // The count restarts with each Online action, so the SIM-busy poll gets its full
    // kSimBusyAttempts again.
    m_simBusyCount = 0;
}

void DeviceStateMachine::AcceptSim()
{
    struct SimReads {
        std::uint8_t pinEnabled = 0;
        int simStatus = 0;
    };
    CardEngine& engine = m_engine;
    m_calls.Run<SimReads>(
        [&engine] {
            SimReads reads;
            // pinEnabled starts at 0, which is what SetPinEnabledFlag receives if the engine does
            // not fill it.
            engine.IfPinEnable(reads.pinEnabled);
            std::uint8_t ready = 0;
            reads.simStatus = engine.TestSimState(ready);
            return reads;
        },
        [this](SimReads reads) {
            SetPinEnabledFlag(reads.pinEnabled);
            if (EngineFailed(reads.simStatus)) {
                // Until the SIM reports ready, Timer_SimState polls TestSimState and posts Ready
                // on its first success.
                Timer_SimState.start();
                return;
            }
            Timer_SimState.stop();
            PostDeviceState(DeviceState::Ready);
        });
}

void DeviceStateMachine::EnterReady()
{
    std::string pdpType;
    std::string apn;
    std::string pdpAddress;
    // 0 means defaultcfg.ran was not read: the parameters are sent empty and the user is told.
    if (m_engine.ReadDefaultModemParams(pdpType, apn, pdpAddress) == 0) {
        pdpType.clear();
        apn.clear();
        pdpAddress.clear();
        m_host.ShowMessage(GetString(1018_msg) + QStringLiteral("defaultcfg.ran"));
    }
    CardEngine& engine = m_engine;
    m_calls.Run<int>(
        [&engine, pdpType, apn, pdpAddress] {
            engine.SetModemPara(pdpType, apn, pdpAddress);
            return engine.RefreshFieldSizes();
        },
        [this](int status) {
            // SetModemPara's result is ignored; only a failed field-size refresh starts the
            // Timer_CardSettings retries.
            if (EngineFailed(status))
                Timer_CardSettings.start();
        });
}

void DeviceStateMachine::Timer_StateRetryTimer()
{
    // A step whose card call is still under way is not asked twice.
    if (m_calls.Busy())
        return;
    switch (m_retryStep) {
    case RetryStep::CardAnswers:
        // A retried echo shows CardFound again first, with the current state as the previous one.
        m_host.ShowState(DeviceState::CardFound, m_state);
        CheckCardAnswers();
        break;
    case RetryStep::OperationMode:
        CheckOperationMode();
        break;
    case RetryStep::SwitchOnline:
        SwitchOnline(false);
        break;
    case RetryStep::None:
        Timer_StateRetry.stop();
        break;
    }
}

void DeviceStateMachine::Timer_SimBusyTimer()
{
    // The poll ends after kSimBusyAttempts counted failures, or once the state has left Online.
    if (m_simBusyCount >= kSimBusyAttempts || m_state != DeviceState::Online) {
        Timer_SimBusy.stop();
        return;
    }
    // A pending card call skips this tick without counting it.
    if (m_calls.Busy())
        return;
    CardEngine& engine = m_engine;
    m_calls.Run<PinOutcome>([&engine] { return ReadPinStateAndStart(engine); },
                            [this](PinOutcome outcome) { ApplySimBusyOutcome(outcome); });
}

void DeviceStateMachine::ApplySimBusyOutcome(PinOutcome outcome)
{
    switch (outcome) {
    case PinOutcome::Unreadable:
    case PinOutcome::NoSim:
        // Only unreadable and no-SIM answers count towards the limit; a NoSim answer here does not
        // post NoSim.
        ++m_simBusyCount;
        break;
    case PinOutcome::Pin:
        AskForCode(DeviceState::PinRequired);
        Timer_SimBusy.stop();
        break;
    case PinOutcome::Puk:
        AskForCode(DeviceState::PukRequired);
        Timer_SimBusy.stop();
        break;
    case PinOutcome::StartFailed:
        break;
    case PinOutcome::Started:
        PostDeviceState(DeviceState::SimAccepted);
        Timer_SimBusy.stop();
        m_simBusyCount = 0;
        break;
    }
}

void DeviceStateMachine::Timer_SimStateTimer()
{
    // Leaving SimAccepted ends the poll; a failed read simply waits for the next tick.
    if (m_state != DeviceState::SimAccepted) {
        Timer_SimState.stop();
        return;
    }
    if (m_calls.Busy())
        return;
    CardEngine& engine = m_engine;
    m_calls.Run<int>(
        [&engine] {
            std::uint8_t ready = 0;
            return engine.TestSimState(ready);
        },
        [this](int status) {
            if (EngineFailed(status))
                return;
            Timer_SimState.stop();
            PostDeviceState(DeviceState::Ready);
        });
}

void DeviceStateMachine::Timer_CardSettingsTimer()
{
    // Runs only in Ready; success tells the SMS and contacts windows that the field sizes have
    // been read.
    if (m_state != DeviceState::Ready) {
        Timer_CardSettings.stop();
        return;
    }
    if (m_calls.Busy())
        return;
    CardEngine& engine = m_engine;
    m_calls.Run<int>([&engine] { return engine.RefreshFieldSizes(); }, [this](int status) {
        if (EngineFailed(status))
            return;
        Timer_CardSettings.stop();
        m_host.NotifyFieldSizesReady();
    });
}

void DeviceStateMachine::ResumeToolsAndPolls()
{
    // Nothing is enabled while the connection is in transition; the later Idle or Connected
    // message enables the tools then.
    if (!IsInTransition(m_connectionState)) {
        m_host.EnableAllTools();
        if (IsInService(m_state))
            m_host.StartSignalPoll();
    }
}

void DeviceStateMachine::OnCallState(CallState callState)
{
    m_callState = callState;
    CardEngine& engine = m_engine;
    // The engine learns of every call state as 1 while dialling and 0 otherwise.
    const std::uint8_t dialling = ::IsDialling(callState) ? 1 : 0;
    m_calls.Send([&engine, dialling] { engine.SetIsDialing(dialling); });
    if (dialling) {
        m_backgroundTimers.Pause();
        m_host.DisableAllTools();
        Timer_SimState.stop();
        Timer_StateRetry.stop();
        m_host.StopSignalPoll();
        return;
    }
    // Only these settled call states resume; any other state that is not dialling leaves tools and
    // timers as they are.
    switch (callState) {
    case CallState::Idle:
    case CallState::Active:
    case CallState::Held:
    case CallState::ActiveHeld:
    case CallState::ActiveWithHeldConference:
    case CallState::HeldConference:
        ResumeToolsAndPolls();
        m_backgroundTimers.Resume();
        break;
    default:
        break;
    }
}

void DeviceStateMachine::OnConnectionState(ConnectionState connectionState)
{
    m_connectionState = connectionState;
    // Read before the switch; polls start only in a state that is in service.
    const bool inService = IsInService(m_state);
    switch (connectionState) {
    case ConnectionState::Dialling:
    case ConnectionState::Cancelling:
    case ConnectionState::Disconnecting:
        m_host.DisableAllTools();
        m_host.StopSignalPoll();
        m_host.StopSupplyPoll();
        break;
    // Connected starts the supply poll as well, while Idle starts only the signal poll; both wait
    // while a call is dialling, and the call's end resumes them.
    case ConnectionState::Connected:
        if (!IsDialling()) {
            m_host.EnableAllTools();
            if (inService) {
                m_host.StartSignalPoll();
                m_host.StartSupplyPoll();
            }
        }
        break;
    case ConnectionState::Idle:
        if (!IsDialling()) {
            m_host.EnableAllTools();
            if (inService)
                m_host.StartSignalPoll();
        }
        break;
    default:
        break;
    }
}

void DeviceStateMachine::OnEngineSimStatus(WPARAM value)
{
    // Ignored while dialling; after the call, the resumed SIM-state poll carries SimAccepted on to
    // Ready.
    if (IsDialling())
        return;
    if (m_state == DeviceState::SimAccepted && value == kSimInitialised) {
        Timer_SimState.stop();
        CardEngine& engine = m_engine;
        m_calls.Run<int>(
            [&engine] {
                std::uint8_t ready = 0;
                return engine.TestSimState(ready);
            },
            [this](int) { PostDeviceState(DeviceState::Ready); });
    }
}

void DeviceStateMachine::OnRadioTurnedOff(bool pinStateToo)
{
    // The hold keeps a later Offline after the mode check from being taken as the request to go
    // online.
    m_radioHeldOff = true;
    // From the offline state there is nothing to change; while the mode check is under way its
    // answer (offline now) brings the offline state.
    const bool goesOffline = m_state == DeviceState::CheckingMode || m_state == DeviceState::NoSim || m_state == DeviceState::Online ||
                             m_state == DeviceState::SimAccepted || m_state == DeviceState::Ready ||
                             (pinStateToo && m_state == DeviceState::PinRequired);
    // pinStateToo adds the PIN prompt; NoCard, CardFound and PukRequired never go offline here.
    if (goesOffline)
        PostDeviceState(DeviceState::Offline);
}

void DeviceStateMachine::OnEngineOffline(WPARAM value)
{
    // Only the value 0 brings the offline state; any other value is ignored.
    if (value == 0)
        PostDeviceState(DeviceState::Offline);
}
