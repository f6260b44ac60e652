/*
 * Drives the notices for new messages, calls, the internet connection and the balance-activation
 * offer across the status panel, tray icon, popups and alert sound. Show methods reset a frame
 * counter, show a status icon, start its blink timer and switch the tray's image list. Clear
 * methods stop the blinks and put the tray back to the right list. Every message and call method
 * that changes a notice does nothing unless the device is in service. The balance poll watches the
 * application INI file and, while its flag is 1, a timer asks the card engine in the background
 * whether packet service is up before offering activation once.
 */
#include "app/notices/NoticeCenter.h"

#include "app/MainWindowContext.h"
#include "app/notices/NoticePopups.h"
#include "app/sound/AlertSoundPlayer.h"
#include "app/status/StatusPanel.h"
#include "app/tray/TrayIcon.h"
#include "controls/TImMemo.h"
#include "engine/FieldText.h"
#include "engine/card/CardEngine.h"
#include "engine/sms/SmsRecord.h"
#include "platform/MessageIds.h"
#include "platform/core/ProfileIni.h"
#include "sms/Ui_newmsgfrm.h"
#include "ui_common/DialogService.h"
#include "ui_common/MessageRouter.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

#include <QFileInfo>

namespace {

using Icon = StatusPanel::NoticeIcon;

} // namespace

NoticeCenter::NoticeCenter(MainWindowContext& context, StatusPanel& status, TrayIcon& tray,
                           NoticePopups& popups, AlertSoundPlayer& sound, CardEngine& engine,
                           QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_status(status)
    , m_tray(tray)
    , m_popups(popups)
    , m_sound(sound)
    , m_engine(engine)
{
    // All three blinks share one interval; they differ only in what they animate.
    for (QTimer* blink : {&Timer_SmsBlink, &Timer_CallBlink, &Timer_InternetBlink})
        blink->setInterval(kBlinkInterval);
    Timer_Balance.setInterval(kBalanceInterval);
    connect(&Timer_SmsBlink, &QTimer::timeout, this, [this] { Timer_SmsBlinkTimer(); });
    connect(&Timer_CallBlink, &QTimer::timeout, this, [this] { Timer_CallBlinkTimer(); });
    connect(&Timer_InternetBlink, &QTimer::timeout, this, [this] { Timer_InternetBlinkTimer(); });
    connect(&Timer_Balance, &QTimer::timeout, this, [this] { Timer_BalanceTimer(); });
    // Either the file or, while it is missing, its folder is watched, so both signals lead to the
    // same check.
    connect(&m_appIniWatch, &QFileSystemWatcher::fileChanged, this, [this] { AppIniChanged(); });
    connect(&m_appIniWatch, &QFileSystemWatcher::directoryChanged, this, [this] { AppIniChanged(); });
}

bool NoticeCenter::NoticesAllowed() const
{
    return IsInService(m_context.GetDeviceState());
}

bool NoticeCenter::IsConnected() const
{
    return m_context.GetConnectionState() == ConnectionState::Connected;
}

void NoticeCenter::ShowTrayIdle()
{
    // The animation stops and the main list is shown; a live connection then switches to the
    // internet list instead.
    m_tray.SetAnimation(false);
    m_tray.ShowImageList(ImageList::Main);
    m_tray.SetIcon(3);
    if (IsConnected()) {
        m_tray.ShowImageList(ImageList::Internet);
        m_tray.SetIcon(2);
    }
}

void NoticeCenter::ShowTrayAfterCall()
{
    // A message notice still showing takes the tray back to the blinking message list rather than
    // to idle.
    if (m_status.IsNoticeIconShown(Icon::NewSms)) {
        m_tray.ShowImageList(ImageList::NewSms);
        m_tray.SetAnimation(true);
    } else {
        ShowTrayIdle();
    }
}

// ---- New message ------------------------------------------------------------------------

void NoticeCenter::RegisterHandlers(MessageRouter& router)
{
    // The sender and text are built once the router's earlier handlers for the message have run.
    router.OnPayload<SmsRecord>(
        WM_SMS_ARRIVE_NEW,
        [this](SmsRecord& record) {
            // A message the engine could not read is kept on the card; the notice says so.
            const QString text = record.unreadable ? GetString(2098_msg) : FieldText(record.text);
            // A sender in the phonebook is named.
            const QString sender = record.name[0] ? FieldText(record.name) : FieldText(record.number);
            ShowNewSmsNotice(sender + QStringLiteral("\r\n") + text);
        },
        MessageRouter::Step::After);
    // A call that was answered or missed both end the incoming-call popup.
    for (const UINT callEnded : {WM_ENGINE_CALL_CONNECTED, WM_ENGINE_CALL_MISSED})
        router.OnWParam(callEnded, [this](WPARAM) { CloseCallPopup(); }, MessageRouter::Step::After);
}

void NoticeCenter::ShowNewSmsNotice(const QString& text)
{
    if (!NoticesAllowed())
        return;
    // Resetting the frame makes each new notice start its blink from the first image.
    m_smsFrame = 0;
    m_status.SetNoticeIconFrame(Icon::NewSms, m_smsFrame);
    m_status.ShowNoticeIcon(Icon::NewSms, true);
    Timer_SmsBlink.start();
    // An incoming call's tray list outranks a message, so a ringing tray is left alone.
    if (m_tray.CurrentList() != ImageList::IncomingCall) {
        m_tray.ShowImageList(ImageList::NewSms);
        m_tray.SetAnimation(true);
    }
    // Only one message popup exists at a time: a later message while it is open still blinks and
    // sounds, but keeps the first popup's text.
    if (!m_popups.HasSmsPopup()) {
        TNewMsgForm* popup = m_popups.ShowSmsPopup(text);
        connect(popup, &TNewMsgForm::SmsClicked, this, [this] {
            m_context.RestoreFromTray();
            m_context.ShowContentPanel();
            m_context.OpenKeptNewMessage();
            ClearNewSmsNotice();
        });
    }
    m_sound.PlaySoundKind(AlertSoundPlayer::NewSms, AlertSoundPlayer::Sms);
}

void NoticeCenter::ClearNewSmsNotice()
{
    if (!NoticesAllowed())
        return;
    StopBlinks(false, true, false);
    if (m_tray.CurrentList() == ImageList::NewSms)
        ShowTrayIdle();
    // The popup is released only while the main window is minimised or hidden.
    if (m_context.IsMinimisedOrHidden())
        m_popups.ReleaseSmsPopup();
    // Only the message's own sound stops: a ringing call keeps ringing.
    if (m_sound.CurrentPriority() <= AlertSoundPlayer::Sms)
        m_sound.StopAlertSound();
    // The kept message is let go last, after the blink, tray, popup and sound are cleared.
    m_context.ReleaseKeptNewMessage();
}

void NoticeCenter::NewSmsIconClick()
{
    m_context.ShowContentPanel();
    m_context.OpenKeptNewMessage();
    ClearNewSmsNotice();
}

void NoticeCenter::ReleaseSmsPopup()
{
    m_popups.ReleaseSmsPopup();
}

// ---- Calls ------------------------------------------------------------------------------

void NoticeCenter::ShowIncomingCallNotice(const QString& text, bool update)
{
    if (!NoticesAllowed())
        return;
    // An update with a popup already open only changes its text; the tray and the ringing are not
    // started again.
    if (update && m_popups.HasCallPopup()) {
        m_popups.UpdateCallPopupText(text);
        return;
    }
    m_tray.SetRinging(true);
    m_tray.ShowImageList(ImageList::IncomingCall);
    m_tray.SetAnimation(true);
    // A ring already playing is left running instead of being restarted.
    if (m_sound.CurrentPriority() != AlertSoundPlayer::Ring)
        m_sound.PlaySoundKind(AlertSoundPlayer::IncomingCall, AlertSoundPlayer::Ring);
    // The call popup appears only while the main window is minimised or hidden, and only once.
    if (m_context.IsMinimisedOrHidden() && !m_popups.HasCallPopup())
        m_popups.ShowCallPopup(text);
}

void NoticeCenter::ClearIncomingCallNotice()
{
    if (!NoticesAllowed())
        return;
    m_tray.SetRinging(false);
    // While the missed-call icon shows, the tray is left on the call list.
    if (m_tray.CurrentList() == ImageList::IncomingCall && !m_status.IsNoticeIconShown(Icon::MissedCall))
        ShowTrayAfterCall();
    m_sound.StopAlertSound();
}

void NoticeCenter::AnswerFromTray()
{
    if (!NoticesAllowed())
        return;
    if (m_context.IsMinimisedOrHidden())
        m_context.RestoreFromTray();
    ClearIncomingCallNotice();
}

void NoticeCenter::ShowMissedCallNotice()
{
    if (!NoticesAllowed())
        return;
    m_tray.SetRinging(false);
    // The missed-call blink steps through as many frames as the incoming-call image list holds.
    m_callFrame = 0;
    m_status.SetNoticeIconFrame(Icon::MissedCall, m_callFrame);
    m_status.ShowNoticeIcon(Icon::MissedCall, true);
    Timer_CallBlink.start();
    m_sound.StopAlertSound();
}

void NoticeCenter::ClearMissedCallNotice()
{
    if (!NoticesAllowed())
        return;
    StopBlinks(true, false, false);
    if (m_tray.CurrentList() == ImageList::IncomingCall)
        ShowTrayAfterCall();
}

void NoticeCenter::MissedCallIconClick()
{
    m_context.ShowContentPanel();
    m_context.OpenCallRecords();
    ClearMissedCallNotice();
}

void NoticeCenter::CloseCallPopup()
{
    m_popups.CloseCallPopup();
}

// ---- Internet ---------------------------------------------------------------------------

void NoticeCenter::ShowInternetConnected()
{
    // A signal that arrives after the state has moved on is ignored, so a stale one neither blinks
    // nor plays a sound.
    if (m_context.GetConnectionState() != ConnectionState::Connected)
        return;
    m_internetFrame = 0;
    m_status.SetInternetFrame(m_internetFrame);
    m_status.SetInternetHint(1063_msg);
    Timer_InternetBlink.start();
    // The tray changes only from the main list; a message or call list showing keeps its place.
    if (m_tray.CurrentList() == ImageList::Main) {
        m_tray.SetAnimation(false);
        m_tray.ShowImageList(ImageList::Internet);
        m_tray.SetIcon(2);
    }
    m_sound.PlaySoundKind(AlertSoundPlayer::InternetConnected, AlertSoundPlayer::Internet);
}

void NoticeCenter::ShowInternetDisconnected()
{
    if (m_context.GetConnectionState() != ConnectionState::Idle)
        return;
    m_status.SetInternetIcon(6, 1072_msg);
    Timer_InternetBlink.stop();
    if (m_tray.CurrentList() == ImageList::Internet) {
        m_tray.SetAnimation(false);
        m_tray.ShowImageList(ImageList::Main);
        m_tray.SetIcon(3);
    }
    m_sound.PlaySoundKind(AlertSoundPlayer::InternetDisconnected, AlertSoundPlayer::Internet);
}

// ---- Blinks -----------------------------------------------------------------------------

void NoticeCenter::StopBlinks(bool missedCall, bool newSms, bool internet)
{
    if (missedCall) {
        Timer_CallBlink.stop();
        m_status.ShowNoticeIcon(Icon::MissedCall, false);
    }
    if (newSms) {
        Timer_SmsBlink.stop();
        m_status.ShowNoticeIcon(Icon::NewSms, false);
    }
    if (internet)
        Timer_InternetBlink.stop();
}

// Answers true when any of the selected blinks is running.
bool NoticeCenter::IsBlinking(bool missedCall, bool newSms, bool internet) const
{
    return (missedCall && Timer_CallBlink.isActive()) || (newSms && Timer_SmsBlink.isActive()) ||
           (internet && Timer_InternetBlink.isActive());
}

void NoticeCenter::Timer_SmsBlinkTimer()
{
    // The modulo wraps the frame: with four images it runs 0, 1, 2, 3, 0.
    m_smsFrame = (m_smsFrame + 1) % ImageCount(ImageList::NewSms);
    m_status.SetNoticeIconFrame(Icon::NewSms, m_smsFrame);
}

void NoticeCenter::Timer_CallBlinkTimer()
{
    m_callFrame = (m_callFrame + 1) % ImageCount(ImageList::IncomingCall);
    m_status.SetNoticeIconFrame(Icon::MissedCall, m_callFrame);
}

void NoticeCenter::Timer_InternetBlinkTimer()
{
    m_internetFrame = (m_internetFrame + 1) % ImageCount(ImageList::Internet);
    m_status.SetInternetFrame(m_internetFrame);
}

// ---- Balance activation -----------------------------------------------------------------

void NoticeCenter::StartBalancePoll()
{
    // The flag is set before watching so that a change arriving at once is acted on by
    // AppIniChanged.
    m_balancePoll = true;
    WatchAppIni();
    FollowBalanceFlag();
}

void NoticeCenter::StopBalancePoll()
{
    EndBalancePoll();
}

void NoticeCenter::EndBalancePoll()
{
    m_balancePoll = false;
    Timer_Balance.stop();
    // Every watched path belongs to the INI watch, so all are removed; an empty list is not passed
    // to the watcher.
    if (const QStringList paths = BalanceWatchedPaths(); !paths.isEmpty())
        m_appIniWatch.removePaths(paths);
    m_balanceCalls.NewState();
}

QStringList NoticeCenter::BalanceWatchedPaths() const
{
    return m_appIniWatch.files() + m_appIniWatch.directories();
}

void NoticeCenter::WatchAppIni()
{
    // A rewrite puts a new file in place of the watched one, and the watcher lets the old one go:
    // the file is watched anew after each change; while it is missing, its folder is.
    const QFileInfo appIni(QString::fromStdString(m_context.AppIniPath()));
    const QString file = appIni.absoluteFilePath();
    const QString folder = appIni.absolutePath();
    // When the file exists, the folder watch is dropped and the file is watched; when it is
    // missing, only its folder is watched, so its creation is seen.
    if (appIni.exists()) {
        if (m_appIniWatch.directories().contains(folder))
            m_appIniWatch.removePath(folder);
        if (!m_appIniWatch.files().contains(file))
            m_appIniWatch.addPath(file);
    } else if (!m_appIniWatch.directories().contains(folder)) {
        m_appIniWatch.addPath(folder);
    }
}

void NoticeCenter::AppIniChanged()
{
    if (!m_balancePoll)
        return;
    WatchAppIni();
    FollowBalanceFlag();
}

void NoticeCenter::FollowBalanceFlag()
{
    // Only a value of exactly 1 counts; a missing key reads as 0.
    const bool offer = platform::GetPrivateProfileInt("balance activation", "active", 0, m_context.AppIniPath()) == 1;
    if (!offer)
        Timer_Balance.stop();
    else if (!Timer_Balance.isActive())
        Timer_Balance.start();
}

void NoticeCenter::Timer_BalanceTimer()
{
    const std::string appIni = m_context.AppIniPath();
    if (platform::GetPrivateProfileInt("balance activation", "active", 0, appIni) != 1) {
        // Nothing to offer: the watcher wakes the poll when the flag changes.
        Timer_Balance.stop();
        return;
    }
    // Only one read runs at a time; a tick that finds one busy is skipped.
    if (m_balanceCalls.Busy())
        return;  // the last read is still with the card
    // The worker lambda captures the engine by reference rather than this.
    CardEngine& engine = m_engine;
    m_balanceCalls.Run<bool>(
        [&engine] {
            NetworkParams network;
            // A failed network read counts as no packet service.
            return !EngineFailed(engine.GetNetwork(network)) && network.HasPacketService();
        },
        [this](bool packetService) {
            // The poll may have ended while the read ran, so the offer needs the flag still set
            // and the timer still running.
            if (packetService && m_balancePoll && Timer_Balance.isActive())
                OfferBalanceActivation();
        });
}

void NoticeCenter::OfferBalanceActivation()
{
    const std::string appIni = m_context.AppIniPath();
    // The poll is ended before the modal box, so ticks and file changes during the box cannot
    // offer again.
    EndBalancePoll();

    TMessageBoxForm box(m_context.MainWindow(), BoxKind::ActivateCancel, MSG_BUTTON_DOUBLE);
    SetMessageText(&box, GetString(9026_msg));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    controls::TImMemo* memo = box.MessageMemo();
    // The memo keeps its x and width but is moved to y 26 with a height of 101, and its text is
    // aligned to the top left.
    memo->setGeometry(memo->x(), 26, memo->width(), 101);
    memo->SetTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    const bool accepted = GetDialogService().ExecModal(box) == TMessageBoxForm::kResultOk;
    // The offer is used up once declined or once the modem took the request; a request that
    // could not be sent is offered again at the next card start.
    const auto useUp = [appIni] { platform::WritePrivateProfileString("balance activation", "active", "0", appIni); };
    if (!accepted) {
        useUp();
        return;
    }
    // The flag is written to 0 only when the callback reports the request sent; otherwise it stays
    // 1.
    m_context.SendUssdRequest(QStringLiteral("*101*1111#"), [useUp](bool sent) {
        if (sent)
            useUp();
    });
}
