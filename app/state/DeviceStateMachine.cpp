#include "app/state/DeviceStateMachine.h"

#include "app/state/CardEngineCalls.h"
#include "app/state/DeviceStateHost.h"
#include "app/state/PinEnabledFlag.h"
#include "engine/bridge/EngineCalls.h"
#include "platform/MessageIds.h"
#include "ui_common/MsgId.h"
#include "ui_common/TResStringManager.h"

#include <string>

namespace {

constexpr int kNoUsableSim = 7307;
constexpr std::uint8_t kModeOnline = 5;
constexpr std::uint8_t kModeOffline1 = 1;
constexpr std::uint8_t kModeOffline6 = 6;
constexpr std::uint8_t kPinStatePin = 1;
constexpr std::uint8_t kPinStatePuk = 2;
constexpr WPARAM kSimInitialised = 2;

int LowWord(int status)
{
    return status & 0xFFFF;
}

} // namespace

DeviceStateMachine::DeviceStateMachine(DeviceStateHost& host, CardEngineCalls& engine, HWND window,
                                       QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(engine)
    , m_window(window)
{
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
    m_backgroundTimers.Add(&Timer_SimState);
    m_backgroundTimers.Add(&Timer_StateRetry);
    m_backgroundTimers.Add(&Timer_CardSettings);
}

bool DeviceStateMachine::IsDiallingState(int callState)
{
    return callState == 1 || callState == 6 || callState == 15;
}

void DeviceStateMachine::PostDeviceState(int state)
{
    PostMessage(m_window, WM_DEVICE_STATE, static_cast<WPARAM>(state), 0);
}

void DeviceStateMachine::OnDeviceState(int w)
{
    if (w == NoCard || w != m_state) {
        RunAction(w);
        m_host.RefreshStatus();
        m_host.NotifyDeviceStateChanged(w);
        m_state = w;
    }
    m_host.SetAccountButtonEnabled(m_state == Ready);
}

void DeviceStateMachine::RunAction(int w)
{
    const int previous = m_state;
    const bool requestOnline = w == Offline && previous == CheckingMode && !m_radioHeldOff;
    if (w == CheckingMode && previous == Offline && m_offlineShown)
        m_radioHeldOff = false;
    if (!requestOnline)
        m_host.ShowState(w, previous);
    m_offlineShown = w == Offline && !requestOnline;

    switch (w) {
    case NoCard:
        m_radioHeldOff = false;
        m_host.ClosePinDialogs();
        break;
    case CardFound:
        m_radioHeldOff = false;
        CheckCardAnswers();
        break;
    case CheckingMode:
        CheckOperationMode();
        break;
    case Online:
        m_engine.SetOperationMode(kModeOnline);
        ReadEmergencyNumbers();
        CheckPinState();
        break;
    case Offline:
        // Coming from the mode check, offline is the request to bring the radio online; when
        // the card refuses, the offline display offers the user the Online entry instead.
        if (!requestOnline)
            break;
        if (!EngineFailed(m_engine.SetOperationMode(kModeOnline))) {
            PostDeviceState(CheckingMode);
            break;
        }
        m_host.ShowState(Offline, previous);
        m_offlineShown = true;
        break;
    case PinRequired:
        m_host.OpenPinDialog();
        break;
    case PukRequired:
        m_host.OpenPukDialogs();
        break;
    case SimAccepted:
        AcceptSim();
        break;
    case Ready:
        EnterReady();
        break;
    default:
        break;
    }
}

void DeviceStateMachine::CheckCardAnswers()
{
    if (EngineFailed(m_engine.Echo())) {
        Timer_StateRetry.start();
        return;
    }
    Timer_StateRetry.stop();
    PostDeviceState(CheckingMode);
}

void DeviceStateMachine::CheckOperationMode()
{
    std::uint8_t mode = 0;
    if (EngineFailed(m_engine.GetOperationMode(mode)))
        return;
    if (mode == kModeOnline)
        PostDeviceState(Online);
    else if (mode == kModeOffline1 || mode == kModeOffline6)
        PostDeviceState(Offline);
}

DeviceStateMachine::PinOutcome DeviceStateMachine::ReadPinStateAndStart()
{
    std::uint8_t pinState = 0;
    const int status = m_engine.GetPinState(pinState);
    if (LowWord(status) == kNoUsableSim)
        return PinOutcome::NoSim;
    if (EngineFailed(status))
        return PinOutcome::Unreadable;
    if (pinState == kPinStatePin)
        return PinOutcome::Pin;
    if (pinState == kPinStatePuk)
        return PinOutcome::Puk;
    if (EngineFailed(m_engine.NetcardStart()))
        return PinOutcome::StartFailed;
    m_engine.ClearEcho();
    return PinOutcome::Started;
}

void DeviceStateMachine::AskForCode(int state)
{
    PostDeviceState(state);
    // The code dialog needs the main window on screen, splash or not.
    m_host.RunStartTimerStep();
}

void DeviceStateMachine::ReadEmergencyNumbers()
{
    // A failed read still gives the fixed numbers the engine always lists.
    std::vector<std::string> numbers;
    m_engine.GetEmergencyCall(numbers);
    QStringList list;
    for (const std::string& number : numbers)
        list << QString::fromStdString(number);
    m_emergency.Set(std::move(list));
}

void DeviceStateMachine::CheckPinState()
{
    const PinOutcome outcome = ReadPinStateAndStart();
    if (outcome != PinOutcome::Unreadable)
        Timer_SimBusy.stop();
    switch (outcome) {
    case PinOutcome::NoSim:
        PostDeviceState(NoSim);
        break;
    case PinOutcome::Unreadable:
        Timer_SimBusy.start();
        break;
    case PinOutcome::Pin:
        AskForCode(PinRequired);
        break;
    case PinOutcome::Puk:
        AskForCode(PukRequired);
        break;
    case PinOutcome::Started:
        PostDeviceState(SimAccepted);
        break;
    case PinOutcome::StartFailed:
        break;
    }
    m_simBusyCount = 0;
}

void DeviceStateMachine::AcceptSim()
{
    std::uint8_t pinEnabled = 0;
    m_engine.IfPinEnable(pinEnabled);
    SetPinEnabledFlag(pinEnabled);

    std::uint8_t ready = 0;
    if (EngineFailed(m_engine.TestSimState(ready))) {
        Timer_SimState.start();
        return;
    }
    Timer_SimState.stop();
    PostDeviceState(Ready);
}

void DeviceStateMachine::EnterReady()
{
    std::string pdpType;
    std::string apn;
    std::string pdpAddress;
    if (m_engine.ReadDefaultModemParams(pdpType, apn, pdpAddress) == 0) {
        pdpType.clear();
        apn.clear();
        pdpAddress.clear();
        m_host.ShowMessage(GetString(1018_msg) + QStringLiteral("defaultcfg.ran"));
    }
    m_engine.SetModemPara(pdpType, apn, pdpAddress);
    if (EngineFailed(m_engine.RefreshFieldSizes()))
        Timer_CardSettings.start();
}

void DeviceStateMachine::Timer_StateRetryTimer()
{
    // A state change meanwhile (card removed, suspend) ends the retries.
    if (m_state != CardFound) {
        Timer_StateRetry.stop();
        return;
    }
    m_host.ShowState(CardFound, m_state);
    CheckCardAnswers();
}

void DeviceStateMachine::Timer_SimBusyTimer()
{
    if (m_simBusyCount >= kSimBusyAttempts || m_state != Online) {
        Timer_SimBusy.stop();
        return;
    }
    switch (ReadPinStateAndStart()) {
    case PinOutcome::Unreadable:
    case PinOutcome::NoSim:
        ++m_simBusyCount;
        break;
    case PinOutcome::Pin:
        AskForCode(PinRequired);
        Timer_SimBusy.stop();
        break;
    case PinOutcome::Puk:
        AskForCode(PukRequired);
        Timer_SimBusy.stop();
        break;
    case PinOutcome::StartFailed:
        break;
    case PinOutcome::Started:
        PostDeviceState(SimAccepted);
        Timer_SimBusy.stop();
        m_simBusyCount = 0;
        break;
    }
}

void DeviceStateMachine::Timer_SimStateTimer()
{
    if (m_state != SimAccepted) {
        Timer_SimState.stop();
        return;
    }
    std::uint8_t ready = 0;
    if (EngineFailed(m_engine.TestSimState(ready)))
        return;
    Timer_SimState.stop();
    PostDeviceState(Ready);
}

void DeviceStateMachine::Timer_CardSettingsTimer()
{
    if (m_state != Ready) {
        Timer_CardSettings.stop();
        return;
    }
    if (EngineFailed(m_engine.RefreshFieldSizes()))
        return;
    Timer_CardSettings.stop();
    m_host.NotifyFieldSizesReady();
}

void DeviceStateMachine::ResumeToolsAndPolls()
{
    if (m_dataState != 1 && m_dataState != 2 && m_dataState != 4) {
        m_host.EnableAllTools();
        if (m_state == SimAccepted || m_state == Ready)
            m_host.StartSignalPoll();
    }
}

void DeviceStateMachine::OnCallState(int callState)
{
    m_callState = callState;
    if (IsDiallingState(callState)) {
        m_engine.SetIsDialing(1);
        m_backgroundTimers.Pause();
        m_host.DisableAllTools();
        Timer_SimState.stop();
        Timer_StateRetry.stop();
        m_host.StopSignalPoll();
        return;
    }
    m_engine.SetIsDialing(0);
    switch (callState) {
    case 0:
    case 3:
    case 5:
    case 8:
    case 12:
    case 14:
        ResumeToolsAndPolls();
        m_backgroundTimers.Resume();
        break;
    default:
        break;
    }
}

void DeviceStateMachine::OnDataState(int dataState)
{
    m_dataState = dataState;
    const bool inService = m_state == SimAccepted || m_state == Ready;
    switch (dataState) {
    case 1:
    case 2:
    case 4:
        m_host.DisableAllTools();
        m_host.StopSignalPoll();
        m_host.StopSupplyPoll();
        break;
    case 3:
        if (!IsDialling()) {
            m_host.EnableAllTools();
            if (inService) {
                m_host.StartSignalPoll();
                m_host.StartSupplyPoll();
            }
        }
        break;
    case 0:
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
    if (IsDialling())
        return;
    if (m_state == SimAccepted && value == kSimInitialised) {
        Timer_SimState.stop();
        std::uint8_t ready = 0;
        m_engine.TestSimState(ready);
        PostDeviceState(Ready);
    }
}

void DeviceStateMachine::OnRadioTurnedOff(bool pinStateToo)
{
    m_radioHeldOff = true;
    // From the offline state there is nothing to change; while the mode check is under way its
    // answer (offline now) brings the offline state.
    const bool goesOffline = m_state == CheckingMode || m_state == NoSim || m_state == Online ||
                             m_state == SimAccepted || m_state == Ready ||
                             (pinStateToo && m_state == PinRequired);
    if (goesOffline)
        PostDeviceState(Offline);
}

void DeviceStateMachine::OnEngineOffline(WPARAM value)
{
    if (value == 0)
        PostDeviceState(Offline);
}
