#pragma once

#include "app/state/BackgroundTimers.h"
#include "app/state/CardEmergencyNumbers.h"
#include "engine/AppStates.h"
#include "engine/card/CardWorker.h"
#include "platform/WindowMessages.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

class CardEngine;
class DeviceStateHost;
class MessageRouter;

// Owns the device state and everything that moves it: the action of
// each state, the repeat rule of WM_DEVICE_STATE, the state-retry, SIM-busy, SIM-state and
// card-settings timers with the SIM-busy attempt count and the start-up step being retried, the call and connection states as
// last reported with their effect on polls and tools, the busy flag and the pause of the
// background timers while a call is being dialled. Its card calls run on the card worker; a
// result is applied on the UI thread only while the machine is still in the state that asked.
class DeviceStateMachine : public QObject {
    Q_OBJECT

public:
    static constexpr int kStateRetryInterval = 5000;
    static constexpr int kSimBusyInterval = 3000;
    static constexpr int kSimStateInterval = 10000;
    static constexpr int kCardSettingsInterval = 3000;
    static constexpr int kSimBusyAttempts = 5;

    // window receives the WM_DEVICE_STATE messages the actions post (the main window).
    DeviceStateMachine(DeviceStateHost& host, CardEngine& engine, HWND window,
                       QObject* parent = nullptr);

    DeviceState State() const { return m_state; }

    // Registers the machine's messages: the three states, the engine's SIM and offline notices
    // and the stop of the state-retry poll.
    void RegisterHandlers(MessageRouter& router);

    // WM_DEVICE_STATE with state w.
    void OnDeviceState(DeviceState w);
    // WM_CALL_STATE and WM_DATA_STATE.
    void OnCallState(CallState callState);
    void OnConnectionState(ConnectionState connectionState);
    // WM_ENGINE_SIM_STATUS and WM_ENGINE_OFFLINE.
    void OnEngineSimStatus(WPARAM value);
    void OnEngineOffline(WPARAM value);
    // A low supply switched the radio off: an online state (and, with pinStateToo, the PIN
    // prompt) or the mode check goes offline, and the radio stays off until the user asks for
    // Online from the offline state or the card starts again.
    void OnRadioTurnedOff(bool pinStateToo);
    bool IsRadioHeldOff() const { return m_radioHeldOff; }

    CallState GetCallState() const { return m_callState; }
    ConnectionState GetConnectionState() const { return m_connectionState; }
    bool IsDialling() const { return ::IsDialling(m_callState); }

    // While set, closing is refused (1098) and suspend is denied.
    void SetBusy(std::uint8_t busy) { m_busy = busy; }
    bool IsBusy() const { return m_busy != 0; }

    // Posts WM_DEVICE_STATE with state to the main window.
    void PostDeviceState(DeviceState state);

    BackgroundTimers& PausedTimers() { return m_backgroundTimers; }
    // The card's emergency numbers, read each time the card comes online.
    const CardEmergencyNumbers& CardEmergency() const { return m_emergency; }
    int SimBusyCount() const { return m_simBusyCount; }

    // Timer handlers, called by the timers and directly by tests.
    void Timer_StateRetryTimer();
    void Timer_SimBusyTimer();
    void Timer_SimStateTimer();
    void Timer_CardSettingsTimer();

    QTimer Timer_StateRetry;
    QTimer Timer_SimBusy;
    QTimer Timer_SimState;
    QTimer Timer_CardSettings;

private:
    // The start-up steps the state-retry timer repeats until the card answers them.
    enum class RetryStep { None, CardAnswers, OperationMode, SwitchOnline };

    void RunAction(DeviceState w);
    void RetryLater(RetryStep step);
    // Asks the card to bring its radio online, retried later while it refuses; a refusal shows
    // the offline state when showRefusal.
    void SwitchOnline(bool showRefusal);
    // A port that could not be opened (busy, held by ModemManager, not permitted) is said once.
    void ReportPortProblem();
    void CheckCardAnswers();
    void CheckOperationMode();
    // State 6: the radio online, the emergency numbers and the PIN state read, the card started.
    void GoOnline();
    void AcceptSim();
    void EnterReady();
    // The PIN state read and its outcome, shared by state 6 and the SIM-busy step (on the card
    // worker).
    enum class PinOutcome { Unreadable, NoSim, Pin, Puk, Started, StartFailed };
    static PinOutcome ReadPinStateAndStart(CardEngine& engine);
    void ApplyPinOutcome(PinOutcome outcome);
    void ApplySimBusyOutcome(PinOutcome outcome);
    // The SIM wants its PIN (state 8) or PUK (state 9).
    void AskForCode(DeviceState state);
    void ResumeToolsAndPolls();

    DeviceStateHost& m_host;
    CardEngine& m_engine;
    HWND m_window;
    DeviceState m_state = DeviceState::NoCard;
    CallState m_callState = CallState::Idle;
    ConnectionState m_connectionState = ConnectionState::Idle;
    int m_simBusyCount = 0;
    RetryStep m_retryStep = RetryStep::None;
    std::uint8_t m_busy = 0;
    bool m_radioHeldOff = false;
    QString m_lastPortProblem;  // the port problem last shown
    // The offline state's own display is up (not the request to go online from the mode check).
    bool m_offlineShown = false;
    BackgroundTimers m_backgroundTimers;
    CardEmergencyNumbers m_emergency;
    CardCalls m_calls;
};
