#pragma once

#include "engine/card/CardWorker.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class AlertSoundPlayer;
class CardEngine;
class MainWindowContext;
class MessageRouter;
class NoticePopups;
class StatusPanel;
class TrayIcon;

// Owns the notices other windows raise through the main window: the new-SMS, incoming-call,
// missed-call and internet notices with their device-state rule, the three blinking icons, the
// alert sound of each notice and the one-time balance-activation poll.
class NoticeCenter : public QObject {
    Q_OBJECT

public:
    NoticeCenter(MainWindowContext& context, StatusPanel& status, TrayIcon& tray,
                 NoticePopups& popups, AlertSoundPlayer& sound, CardEngine& engine,
                 QObject* parent = nullptr);

    // Registers what follows the windows' handlers: the new-SMS notice of WM_SMS_ARRIVE_NEW and
    // the call popup closing on WM_ENGINE_CALL_CONNECTED and WM_ENGINE_CALL_MISSED.
    void RegisterHandlers(MessageRouter& router);

    // The notices. Except the internet ones, they act only in device states 11 and 12.
    void ShowNewSmsNotice(const QString& text);
    void ClearNewSmsNotice();
    // update: only replace the text of an open call popup.
    void ShowIncomingCallNotice(const QString& text, bool update);
    void ClearIncomingCallNotice();
    void AnswerFromTray();
    void ShowMissedCallNotice();
    void ClearMissedCallNotice();
    // Only while the data connection is connected / idle.
    void ShowInternetConnected();
    void ShowInternetDisconnected();
    void CloseCallPopup();
    void ReleaseSmsPopup();

    // Stops the chosen blinks; stopping the missed-call or new-SMS blink hides its icon.
    void StopBlinks(bool missedCall, bool newSms, bool internet);
    bool IsBlinking(bool missedCall, bool newSms, bool internet) const;

    // Balance activation (started in device state 12): app.ini's flag is watched, not read on a
    // timer; while it is set, the network is asked every 5000 ms until packet service comes.
    void StartBalancePoll();
    void StopBalancePoll();
    bool IsBalancePollRunning() const { return m_balancePoll; }
    bool IsBalanceTimerRunning() const { return Timer_Balance.isActive(); }
    // What the balance poll watches for a change of the flag: app.ini, or its folder while the
    // file does not exist.
    QStringList BalanceWatchedPaths() const;
    // app.ini or its folder changed (the watcher's signal; tests call it directly).
    void AppIniChanged();

    // The two clickable notice icons; the main window connects the status bar's click signals.
    void NewSmsIconClick();
    void MissedCallIconClick();

    // Timer handlers, called by the timers and directly by tests.
    void Timer_SmsBlinkTimer();
    void Timer_CallBlinkTimer();
    void Timer_InternetBlinkTimer();
    void Timer_BalanceTimer();

    static constexpr int kBlinkInterval = 800;
    static constexpr int kBalanceInterval = 5000;

private:
    bool NoticesAllowed() const;
    bool IsConnected() const;
    // The tray back to the main list with the in-service icon, or the internet list when the
    // data connection is up.
    void ShowTrayIdle();
    // The tray after the call images: the new-SMS animation while a message is unread, else idle.
    void ShowTrayAfterCall();
    // The 5000 ms step runs while app.ini's flag asks for the offer.
    void FollowBalanceFlag();
    void WatchAppIni();
    void EndBalancePoll();
    // The card has packet service: asks once whether to activate the balance service.
    void OfferBalanceActivation();

    MainWindowContext& m_context;
    StatusPanel& m_status;
    TrayIcon& m_tray;
    NoticePopups& m_popups;
    AlertSoundPlayer& m_sound;
    CardEngine& m_engine;

    QTimer Timer_SmsBlink;
    QTimer Timer_CallBlink;
    QTimer Timer_InternetBlink;
    QTimer Timer_Balance;
    bool m_balancePoll = false;
    QFileSystemWatcher m_appIniWatch;
    CardCalls m_balanceCalls;  // the poll's network read, off the UI thread
    int m_smsFrame = 0;
    int m_callFrame = 0;
    int m_internetFrame = 0;
};
