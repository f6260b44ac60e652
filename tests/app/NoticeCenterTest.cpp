/*
 * Drives NoticeCenter against StatusBarRig, which supplies the window state, panel, tray, popups,
 * dialogs and engine. The fixture adds a temporary settings store, a recording sound output and an
 * AlertSoundPlayer. Tests set the rig's window fields, such as device state, connection state and
 * hidden, then call the Show and Clear notice methods. They read back the tray image list, panel
 * icons, sound priority and dialogs. The balance-offer tests cover the poll that reads the
 * "balance activation" flag in app.ini, through a timer and a file watcher, and sends one USSD
 * request.
 */
#include "StatusBarRig.h"

#include "app/notices/NoticeCenter.h"
#include "app/sound/AlertSoundPlayer.h"
#include "engine/settings/Settings.h"
#include "platform/core/ProfileIni.h"
#include "sms/Ui_newmsgfrm.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Icon = StatusPanel::NoticeIcon;

class NoticeCenterTest : public ::testing::Test, protected StatusBarRig {
protected:
    NoticeCenterTest()
    {
        // app.ini lives in the temporary folder, so the balance tests' profile writes stay inside
        // it; dir is a member and is already constructed when this body runs.
        window.appIni = dir.filePath("app.ini").toStdString();
        // The sound slots point at files that exist, so the notices' sounds play.
        SetProcessSettingsStore(std::make_unique<SettingsStore>(dir.path().toStdString()));
        // All four notice slots share one file, so any notice that plays shows up in out->opened
        // under the same path.
        for (SoundSlot slot : {SoundSlot::NewMessage, SoundSlot::IncomingCall, SoundSlot::InternetConnected,
                               SoundSlot::InternetDisconnected})
            AllConfig().setSoundPath(slot, dir.filePath("alert.wav").toStdString());
        SaveAllConfig();
        // The file is created empty after the settings are saved; the QFile closes when it goes
        // out of scope at the end of the constructor.
        QFile file(dir.filePath("alert.wav"));
        file.open(QIODevice::WriteOnly);
        auto output = std::make_unique<RecordingSoundOutput>();
        // The raw pointer is taken before ownership moves into the player; it stays usable only as
        // long as sound lives.
        out = output.get();
        sound = std::make_unique<AlertSoundPlayer>(std::move(output));
        // NoticeCenter is built last because it takes references to the rig parts and to *sound.
        notices = std::make_unique<NoticeCenter>(window, panel, tray, popups, *sound, engine);
    }
    // Clears the process-wide store so later tests do not read settings from this folder, which is
    // deleted together with dir.
    ~NoticeCenterTest() override { SetProcessSettingsStore(nullptr); }

    QTemporaryDir dir;
    RecordingSoundOutput* out = nullptr;
    std::unique_ptr<AlertSoundPlayer> sound;
    // Declared after sound, so it is destroyed first and never outlives the player it refers to.
    std::unique_ptr<NoticeCenter> notices;
};

TEST_F(NoticeCenterTest, NoNoticeActsWhileThePinIsRequired)
{
    window.deviceState = DeviceState::PinRequired;
    const std::pair<const char*, std::function<void()>> notices_[] = {
        {"new SMS", [&] { notices->ShowNewSmsNotice("123\r\nhello"); }},
        {"incoming call", [&] { notices->ShowIncomingCallNotice("123", false); }},
        {"missed call", [&] { notices->ShowMissedCallNotice(); }},
    };
    // With the window hidden, an incoming call would normally take the modal-dialog path, so an
    // empty dialog list here really shows that the PIN state blocked it.
    window.hidden = true;
    // Every check is repeated for each notice because any one of the three could leak through on
    // its own.
    for (const auto& [name, show] : notices_) {
        show();
        EXPECT_FALSE(panel.IsNoticeIconShown(Icon::NewSms)) << name;
        EXPECT_FALSE(panel.IsNoticeIconShown(Icon::MissedCall)) << name;
        EXPECT_EQ(tray.CurrentList(), ImageList::Main) << name;
        EXPECT_FALSE(tray.IsAnimating()) << name;
        EXPECT_FALSE(tray.IsRinging()) << name;
        EXPECT_TRUE(out->opened.isEmpty()) << name;
        EXPECT_TRUE(dialogs.Shown().empty()) << name;
    }
    // The same notice acts once the SIM is accepted.
    window.deviceState = DeviceState::SimAccepted;
    // Only the device state has changed, so this shows that the PIN state alone was what held the
    // notice back.
    notices->ShowNewSmsNotice("123\r\nhello");
    EXPECT_TRUE(panel.IsNoticeIconShown(Icon::NewSms));
}

TEST_F(NoticeCenterTest, NewSmsDuringARingKeepsTheCallImagesAndTheRing)
{
    window.hidden = false;
    // A visible window makes the call notice use the popup instead of a modal dialog.
    notices->ShowIncomingCallNotice("123", false);
    ASSERT_EQ(sound->CurrentPriority(), AlertSoundPlayer::Ring);

    notices->ShowNewSmsNotice("456\r\nhello");

    EXPECT_EQ(tray.CurrentList(), ImageList::IncomingCall);
    EXPECT_TRUE(panel.IsNoticeIconShown(Icon::NewSms));
    // Only the middle flag is asked about here; the internet tests below ask about the third.
    EXPECT_TRUE(notices->IsBlinking(false, true, false));
    EXPECT_EQ(sound->CurrentPriority(), AlertSoundPlayer::Ring);
    ASSERT_TRUE(popups.HasSmsPopup());
    EXPECT_EQ(popups.SmsPopup()->Text(), QString("456\r\nhello"));

    // Reading the message does not silence the call.
    notices->ClearNewSmsNotice();
    EXPECT_EQ(sound->CurrentPriority(), AlertSoundPlayer::Ring);
    // Clearing the SMS notice must release the kept message exactly once while the ring carries
    // on.
    EXPECT_EQ(window.keptMessageReleases, 1);

    // The call ends: the tray goes back to the in-service image.
    notices->ClearIncomingCallNotice();
    EXPECT_EQ(tray.CurrentList(), ImageList::Main);
    EXPECT_EQ(tray.CurrentIcon(), 3);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(NoticeCenterTest, EndedCallReturnsTheTrayToWhatStillNeedsAttention)
{
    const struct {
        const char* name;
        bool newSms;
        ConnectionState connectionState;
        ImageList list;
        int icon;
    } rows[] = {
        {"nothing pending", false, ConnectionState::Idle, ImageList::Main, 3},
        {"connected", false, ConnectionState::Connected, ImageList::Internet, 2},
        {"unread message", true, ConnectionState::Idle, ImageList::NewSms, -1},
    };
    for (const auto& row : rows) {
        // Resets all blinks between rows so an unread message from an earlier row does not carry
        // into the next.
        notices->StopBlinks(true, true, true);
        window.connectionState = row.connectionState;
        if (row.newSms)
            notices->ShowNewSmsNotice("1\r\nx");
        notices->ShowIncomingCallNotice("123", false);
        notices->ClearIncomingCallNotice();
        EXPECT_EQ(tray.CurrentList(), row.list) << row.name;
        if (row.icon >= 0) {
            EXPECT_EQ(tray.CurrentIcon(), row.icon) << row.name;
        }
        // The tray should still be animating only when an unread message is left after the call
        // ends.
        EXPECT_EQ(tray.IsAnimating(), row.newSms) << row.name;
    }
}

TEST_F(NoticeCenterTest, HiddenWindowShowsTheCallPopupModally)
{
    // A hidden window turns the call notice into a modal dialog carrying the number, and no call
    // popup is made.
    window.hidden = true;
    notices->ShowIncomingCallNotice("+441234", false);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(dialogs.Shown()[0].modal);
    EXPECT_EQ(dialogs.Shown()[0].text, QString("+441234"));
    EXPECT_FALSE(popups.HasCallPopup());
}

TEST_F(NoticeCenterTest, InternetNoticesActOnlyInTheirConnectionState)
{
    // PinRequired is left set for the whole test; only the connection state decides whether the
    // internet notices act.
    window.deviceState = DeviceState::PinRequired;
    window.connectionState = ConnectionState::Dialling;
    notices->ShowInternetConnected();
    EXPECT_FALSE(notices->IsBlinking(false, false, true));

    window.connectionState = ConnectionState::Connected;
    notices->ShowInternetConnected();
    EXPECT_TRUE(notices->IsBlinking(false, false, true));
    EXPECT_EQ(tray.CurrentList(), ImageList::Internet);
    EXPECT_EQ(sound->CurrentPriority(), AlertSoundPlayer::Internet);

    // A disconnect notice while still Connected changes nothing; only in Idle does it stop the
    // blink and return the tray to Main.
    notices->ShowInternetDisconnected();
    EXPECT_TRUE(notices->IsBlinking(false, false, true));
    window.connectionState = ConnectionState::Idle;
    notices->ShowInternetDisconnected();
    EXPECT_FALSE(notices->IsBlinking(false, false, true));
    EXPECT_EQ(tray.CurrentList(), ImageList::Main);
}

TEST_F(NoticeCenterTest, BalanceOfferIsAskedOnceWhenPacketServiceComes)
{
    platform::WritePrivateProfileString("balance activation", "active", "1", window.appIni);
    // Domain 0 gives no offer even with the flag set, and the poll keeps running for a later step.
    engine.domain = 0;
    notices->StartBalancePoll();
    notices->Timer_BalanceTimer();
    // SettleCardCalls lets the queued card calls finish before the dialogs are read.
    SettleCardCalls();
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(notices->IsBalancePollRunning());

    // Once domain 2 is reported, the offer is shown, the USSD request goes out, the poll ends, the
    // flag is written back to 0, and no UI-thread calls are left pending.
    engine.domain = 2;
    notices->Timer_BalanceTimer();
    SettleCardCalls();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, NumberedTexts::Text(9026));
    EXPECT_EQ(window.ussdRequests, QStringList{"*101*1111#"});
    EXPECT_FALSE(notices->IsBalancePollRunning());
    EXPECT_EQ(platform::GetPrivateProfileInt("balance activation", "active", 0, window.appIni), 0);
    EXPECT_TRUE(engine.uiThreadCalls.empty());
}

TEST_F(NoticeCenterTest, BalanceFlagIsWatchedNotReadOnATimer)
{
    // Absolute paths are compared because that is how the watched paths are expected back.
    const QString appIni = QFileInfo(QString::fromStdString(window.appIni)).absoluteFilePath();
    const QString folder = QFileInfo(appIni).absolutePath();
    engine.domain = 2;
    // No app.ini yet: its folder is watched.
    notices->StartBalancePoll();
    EXPECT_TRUE(notices->IsBalancePollRunning());
    EXPECT_FALSE(notices->IsBalanceTimerRunning());
    EXPECT_EQ(notices->BalanceWatchedPaths(), QStringList{folder});

    // Once the file exists, the watch moves from the folder to the file itself; a flag of 0 still
    // leaves the timer off.
    platform::WritePrivateProfileString("balance activation", "active", "0", window.appIni);
    notices->AppIniChanged();
    EXPECT_FALSE(notices->IsBalanceTimerRunning());
    EXPECT_EQ(notices->BalanceWatchedPaths(), QStringList{appIni});

    // The flag set by another program: the offer follows at the next 5 s step.
    platform::WritePrivateProfileString("balance activation", "active", "1", window.appIni);
    notices->AppIniChanged();
    // Setting the flag only starts the timer; the dialog waits for the next tick.
    EXPECT_TRUE(notices->IsBalanceTimerRunning());
    EXPECT_TRUE(dialogs.Shown().empty());
    notices->Timer_BalanceTimer();
    SettleCardCalls();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(notices->IsBalancePollRunning());
    EXPECT_TRUE(notices->BalanceWatchedPaths().isEmpty());
}

TEST_F(NoticeCenterTest, BalanceOfferStaysWhenTheRequestCannotBeSent)
{
    platform::WritePrivateProfileString("balance activation", "active", "1", window.appIni);
    // When the request cannot start, the offer is still shown and the poll still stops, but the
    // flag stays 1.
    window.ussdStarts = false;
    notices->StartBalancePoll();
    notices->Timer_BalanceTimer();
    SettleCardCalls();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(notices->IsBalancePollRunning());
    EXPECT_EQ(platform::GetPrivateProfileInt("balance activation", "active", 0, window.appIni), 1);
}

TEST_F(NoticeCenterTest, PopupsBelongToTheMainWindowWhileItIsOnScreen)
{
    QWidget mainWindow;
    window.mainWindow = &mainWindow;
    popups.ShowShortNotice(10, QStringLiteral("low"));
    ASSERT_TRUE(popups.HasCallPopup());
    // The window handle may not exist yet, so a missing handle counts the same as having no
    // transient parent.
    EXPECT_EQ(popups.CallPopup()->windowHandle() ? popups.CallPopup()->windowHandle()->transientParent() : nullptr,
              nullptr);
    popups.CloseCallPopup();

    // Once the main window is on screen, a new popup must be transient for it.
    mainWindow.show();
    popups.ShowShortNotice(10, QStringLiteral("low"));
    ASSERT_TRUE(popups.HasCallPopup());
    ASSERT_NE(popups.CallPopup()->windowHandle(), nullptr);
    EXPECT_EQ(popups.CallPopup()->windowHandle()->transientParent(), mainWindow.windowHandle());
    popups.CloseCallPopup();
}

} // namespace
