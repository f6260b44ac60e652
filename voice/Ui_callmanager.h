#pragma once

#include "engine/AppStates.h"
#include "engine/card/CardWorker.h"
#include "ui_common/BoxKind.h"
#include "ui_common/DeviceStateListener.h"
#include "ui_common/EmergencyNumbers.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/MsgId.h"
#include "voice/CallMenus.h"
#include "voice/CallModel.h"
#include "voice/DialRules.h"
#include "voice/VolumeFile.h"
#include "voice/Ui_callhangupmsg.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CardEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSlider;
class SendSpecialDTMF;
class TCallHangupMsgDfm;
class TMessageBoxForm;

namespace controls {
class TImButton;
} // namespace controls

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

// Owns the voice-call screen: the call model (up to three calls, the call state), dialling with
// the post-dial tones, incoming calls, answering, the engine's call events, ending calls and the
// multi-call choices; the screen for each call state with the keypad, the call timer, the
// earphone and microphone levels and the mute box; and the honest word on where the call's
// sound goes. Its card calls run on the card worker; their results apply on the UI thread.
class TCall_managerform : public QWidget,
                          public MessageHandlerOwner,
                          public DeviceStateListener,
                          public EmergencyNumbers {
    Q_OBJECT

public:
    static constexpr int kDialTimeout = 95000;
    static constexpr int kFieldChars = 32;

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
    void ImButtonDeleteClick();
    void KeypadClick(QChar c);
    void ImButtonStarClick();
    // A character typed into the number field; false when it was swallowed or refused.
    bool Memo1KeyChar(QChar c);
    void tmrDialTimer();
    void CallTimerTimer();
    void DelayTimer();
    void StarSingleClkTimerTimer();
    void StartSecondTimerTimer();
    void StartThirdTimerTimer();
    void EarphoneLevelChosen(int position);
    void MicrophoneLevelChosen(int position);
    void MuteCheckBoxClick(bool mute);
    // The conference list's menu items.
    void HangupSelClick();
    void HoldItemSelClick();

    // Card calls asked for and not yet applied.
    bool Busy() const { return m_calls.Busy(); }
    // A call-hold command the engine accepted (also after the choice of a dialog).
    void SendHoldCommand(int value);
    // The option dialog open now, if any.
    TCallHangupMsgDfm* OpenOptionDialog() const { return m_optionDialog; }
    // The post-dial tones: the tail still to send and the wait at a W.
    const QString& DtmfTail() const { return m_dtmfTail; }
    bool AwaitingWaitKey() const { return m_awaitingWaitKey; }
    bool HasDtmfTail() const { return m_hasDtmfTail; }

    // Screen elements.
    QLineEdit* Memo1 = nullptr;
    QLabel* CallStateLabel = nullptr;
    QLabel* CallTimeLabel = nullptr;
    QLabel* HoldCallLable = nullptr;
    QLabel* SpicalDTMF = nullptr;
    QLabel* CallTitleLabel = nullptr;
    QLabel* AudioPathLabel = nullptr;
    QListWidget* CallListView = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* HangupSel = nullptr;
    QAction* HoldItemSel = nullptr;
    controls::TImButton* ImButtonDial = nullptr;
    controls::TImButton* ImButtonDelete = nullptr;
    controls::TImButton* ImButtonHangup = nullptr;
    controls::TImButton* ImButtonFuc = nullptr;
    controls::TImButton* ImButtonStar = nullptr;
    controls::TImButton* ImButtonHash = nullptr;
    std::array<controls::TImButton*, 10> ImButtonDigits{};
    QLabel* EarphoneLabel = nullptr;
    QSlider* EarphoneTrackBar = nullptr;
    QSlider* MicrophoneTrackBar = nullptr;
    QCheckBox* MuteCheckBox = nullptr;
    QTimer tmrDial;
    QTimer CallTimer;
    QTimer Delay;
    QTimer StarSingleClkTimer;
    QTimer StartSecondTimer;
    QTimer StartThirdTimer;

    // The sender's steps, applied on the UI thread (SendSpecialDTMF posts them).
    void PostDialShowNumber(std::uint64_t sender, const QString& dialledPart, const QString& tail);
    void PostDialWait(std::uint64_t sender, const QString& dialledPart, const QString& tail);
    void PostDialDone(std::uint64_t sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FillTexts();

    // Dialling.
    void DialFromIdle(const QString& text);
    void DialAdditional(const QString& text);
    // The common steps 1, 2, 4, 5 and 6; false when dialling stops.
    bool PrepareDial(const QString& text, bool fromIdle);
    void DialEnded();
    void DialConnected();
    void AbortDial();
    // Answering and ending.
    void Answer();
    void EndAllCalls();
    // The call of slot r ended from the other side: recorded, the release table, the screen.
    void ApplyRelease(int r);
    void ShowIncoming(const QString& number, CallState next, bool repeated, bool silent);
    // The earphone notice when no earphone is plugged in, then next.
    void CheckEarPhone(std::function<void()> next);

    // ShowCallState: WM_CALL_STATE, the option dialog closed, the model's effects, the screen.
    void ShowCallState(CallState s);
    void RedrawCallScreen(CallState s);
    QString NameOrNumber(int slot) const;
    QString HeldText(CallState s) const;
    void SetVolumeControls(std::optional<bool> mic, std::optional<bool> ear, std::optional<bool> mute);
    void ShowTimeLabel(int slot);
    void ShowAudioPath();

    // Post-dial tones.
    void StartPostDialSender();
    void StopPostDial();
    void DropPendingWait();
    void ContinueAfterWait();

    // Multi-call choices.
    struct Choice {
        MsgId text;
        std::function<void()> action;
    };
    void OfferChoices(const std::vector<Choice>& choices);
    void AskAndSend(MsgId question, bool withQuestionMark, int value);
    void OfferMenu(const callmenus::Offer& offer);
    void HangupChoices();
    void DialChoices();
    int MemberCallValue(int base, int member) const;

    // Audio levels.
    void ReadEarphoneLevel();
    void SetEarphoneLevel(int position, bool moveBar = true);
    void SetDialLevel();
    void RestoreEarLevel();
    void LoadLevels();
    VolumeLevels LevelsOrDefaults();

    void ShowBox(MsgId text, BoxKind kind);
    void PostToField(QChar c);
    void FieldFocus();
    QString FieldTextCut() const;
    DeviceState Device() const;

    CardEngine& m_engine;
    CardCalls m_calls;
    CallShell m_shell;
    CallModel m_model;
    VolumeFile m_volumeFile;
    StarKeyCounter m_star;
    CallState m_shownState = CallState::Idle;
    DeviceState m_deviceState = DeviceState::NoCard;
    QString m_currentNumber;
    QString m_currentName;
    bool m_isEmergency = false;
    bool m_hasDtmfTail = false;
    bool m_awaitingWaitKey = false;
    bool m_dialogSuperseded = false;
    QString m_dialledPart;
    QString m_dtmfTail;
    // A dial asked of the card and not yet answered, and a dial result that came meanwhile.
    bool m_dialPending = false;
    std::optional<WPARAM> m_earlyDialResult;
    // Releases waiting for the call list, and an "all calls ended" that came meanwhile.
    int m_releasesPending = 0;
    bool m_idleAfterRelease = false;
    std::unique_ptr<SendSpecialDTMF> m_sender;
    std::uint64_t m_senderId = 0;
    QPointer<TCallHangupMsgDfm> m_optionDialog;
    QPointer<TMessageBoxForm> m_earphoneNotice;
    // The call timer.
    platform::Clock::TimePoint m_lastTick{};
    std::int64_t m_remainder = 0;
    int m_savedEarPosition = 3;
    int m_savedMicPosition = 2;
};
