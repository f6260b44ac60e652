#pragma once

#include "engine/AppStates.h"
#include "engine/card/CardWorker.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/EmergencyNumbers.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/MsgId.h"
#include "voice/CallChoices.h"
#include "voice/CallKeypad.h"
#include "voice/CallLevels.h"
#include "voice/CallModel.h"
#include "voice/CallScreen.h"
#include "voice/PostDialTones.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

class CardEngine;
class QLineEdit;
class TCallHangupMsgDfm;
class TMessageBoxForm;

// What the call manager needs of the main window and the windows beside it.
struct CallShell {
    std::function<DeviceState()> deviceState;
    std::function<ConnectionState()> connectionState;
    // Shows this window in the main window's content panel.
    std::function<void()> showPage;
    std::function<bool()> mainWindowEnabled;
    // WM_CALL_STATE to the main window and the settings windows.
    std::function<void(CallState)> postCallState;
    std::function<void(const QString& text, bool update)> showIncomingCallNotice;
    std::function<void()> clearIncomingCallNotice;
    std::function<void()> showMissedCallNotice;
    // The call records' AddCallEntry, and their window on the dialled list.
    std::function<void(CallEntry::List, const QDateTime&, const std::string&)> addCallEntry;
    std::function<void()> openDialledCalls;
    // The contact name of a number (storages 2, 1, 0), empty when none.
    std::function<QString(const QString&)> nameOf;
    // The card's emergency numbers.
    std::function<bool(const QString&)> isEmergency;
};

// The Calls page: owns the call model and runs the calls (dialling, incoming calls, answering,
// the engine's call events, ending calls, the call-hold commands), composing its parts: the
// call screen (CallScreen), the keypad (CallKeypad), the levels panel (CallLevels), the
// post-dial tones (PostDialTones) and the multi-call menus (CallChoices). Its card calls run on
// the card worker; their results apply on the UI thread.
class TCall_managerform : public QWidget,
                          public MessageHandlerOwner,
                          public DeviceStateListener,
                          public EmergencyNumbers {
    Q_OBJECT

public:
    static constexpr int kDialTimeout = 95000;
    static constexpr int kFieldChars = CallScreen::kFieldChars;

    TCall_managerform(QWidget* parent, CardEngine& engine, std::filesystem::path volumeFile);
    ~TCall_managerform() override;

    void SetShell(CallShell shell) { m_shell = std::move(shell); }

    // MessageHandlerOwner: the incoming-call notice and the engine's call events.
    void RegisterHandlers(MessageRouter& router) override;
    // DeviceStateListener.
    void DeviceStateChanged(DeviceState state) override;
    // EmergencyNumbers: the PIN prompt asks what is typed here.
    bool IsEmergencyNumber(const QString& number) const override;
    QString TypedNumber() const override;

    CallState GetCallState() const { return m_model.State(); }
    const CallModel& Model() const { return m_model; }
    CallScreen& Screen() { return m_screen; }
    CallKeypad& Keypad() { return m_keypad; }
    CallLevels& Levels() { return m_levels; }

    // Dials number as if typed (Idle), or as an additional call while calls are held.
    void DialNumber(const QString& number);
    // The call popup's Call and Reject.
    void AnswerRequest() { ImButtonDialClick(); }
    void RejectRequest() { ImButtonHangupClick(); }

    // The handlers of the messages the main window forwards.
    void IncomingCall(const std::string& number);
    void EngineCallConnected();
    void EngineCallMissed();
    void EngineCallReleased();
    void EngineCallIdle();
    void DialResult(WPARAM result);

    // Buttons, keys and timers (called by their controls and by tests).
    void ImButtonDialClick();
    void ImButtonHangupClick();
    void ImButtonFucClick();
    void KeypadClick(QChar c) { m_keypad.KeypadClick(c); }
    // A character typed into the number field; false when it was swallowed or refused.
    bool Memo1KeyChar(QChar c);
    void tmrDialTimer();
    void CallTimerTimer() { m_screen.CallTimerTimer(); }

    // Card calls asked for and not yet applied.
    bool Busy() const { return m_calls.Busy() || m_levels.Busy(); }
    // A call-hold command the engine accepted (also after the choice of a dialog).
    void SendHoldCommand(int value);
    // The option dialog open now, if any.
    TCallHangupMsgDfm* OpenOptionDialog() const { return m_choices.OpenDialog(); }
    // The post-dial tones: the tail still to send and the wait at a W.
    const QString& DtmfTail() const { return m_tones.Tail(); }
    bool AwaitingWaitKey() const { return m_tones.AwaitingWaitKey(); }
    bool HasDtmfTail() const { return m_tones.HasTail(); }

    QTimer tmrDial;

private:
    void FillTexts();
    void ApplySkin();

    // Dialling.
    void DialFromIdle(const QString& text);
    void DialAdditional(const QString& text);
    // The common steps: the post-dial split, the checks, the call's slot; false when dialling stops.
    bool PrepareDial(const QString& text, bool fromIdle);
    // What the card dials of a typed text: the part before the post-dial tail.
    std::string DialledNumber(const QString& text) const;
    // Asks the card to dial; on success the state becomes next, on failure failed runs.
    void Dial(const std::string& number, CallState next, std::function<void()> failed);
    void DialEnded();
    void DialConnected();
    void AbortDial();
    // Answering and ending.
    void Answer();
    void EndAllCalls();
    // The call of slot r ended from the other side: recorded, the release table, the screen.
    void ApplyRelease(int r);
    void ShowIncoming(const QString& number, CallState next, bool repeated, bool silent);
    // A new call in the model's table: its slot, or -1 (and the user told) when the table is full.
    int AddCall(const QString& number, CallEntry::List type);
    // The earphone notice when no earphone is plugged in, then next.
    void CheckEarPhone(std::function<void()> next);
    // The list indexes of the calls, from the modem's call list.
    void RefreshCallIds();
    // The conference list's menu items.
    void EndMember(int row);
    void PrivateWith(int row);

    // The model's state becomes s and is shown.
    void MoveTo(CallState s);
    // ShowCallState: WM_CALL_STATE, the option dialog closed, the model's effects, the screen.
    void ShowCallState(CallState s);
    void RedrawCallScreen(CallState s);

    void ShowBox(MsgId text, BoxKind kind = BoxKind::Error);
    void ShowPage();
    void ClearIncomingNotice();
    QLineEdit* Field() const { return m_screen.Memo1; }
    void PostToField(QChar c);
    void FieldFocus();
    // Dial and the keys wait for Dial at a "W" of the post-dial tones.
    bool KeysLocked() const { return m_tones.AwaitingWaitKey() && m_model.inCall; }

    CardEngine& m_engine;
    CardCalls m_calls;
    CallShell m_shell;
    CallModel m_model;
    CallScreen m_screen;
    CallLevels m_levels;
    CallKeypad m_keypad;
    PostDialTones m_tones;
    CallChoices m_choices;
    CallState m_shownState = CallState::Idle;
    DeviceState m_deviceState = DeviceState::NoCard;
    QString m_currentNumber;
    QString m_currentName;
    bool m_isEmergency = false;
    // A dial asked of the card and not yet answered, and a dial result that came meanwhile.
    bool m_dialPending = false;
    std::optional<WPARAM> m_earlyDialResult;
    // Releases waiting for the call list, and an "all calls ended" that came meanwhile.
    int m_releasesPending = 0;
    bool m_idleAfterRelease = false;
    QPointer<TMessageBoxForm> m_earphoneNotice;
};
