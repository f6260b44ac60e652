// The call manager's window against the card-engine double: dialling with post-dial tones,
// ringing, rejecting and missed calls and what each leaves in the records, the multi-call
// dialog whose choice a change of the calls makes void, the star key's clicks on the clock
// service, the volume file and the word on the audio path.
#include "voice/Ui_callmanager.h"

#include "ScriptedCardEngine.h"
#include "SettleCardCalls.h"

#include "controls/TImButton.h"
#include "platform/core/ManualClock.h"
#include "ScratchDir.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/StringTable.h"
#include "ui_common/TResStringManager.h"
#include "voice/Ui_callhangupmsg.h"
#include "voice/VolumeFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using S = CallState;

class CallManagerTest : public testing::Test {
protected:
    CallManagerTest()
        : m_texts(StringTable{{5004, QStringLiteral("Dialling")}, {5006, QStringLiteral("Connected")},
                              {5007, QStringLiteral("Incoming")}, {5021, QStringLiteral("Waiting")},
                              {5048, QStringLiteral("On hold: ")}, {5054, QStringLiteral("no audio here")},
                              {5055, QStringLiteral("modem sound device")}, {5031, QStringLiteral("Reject")},
                              {5032, QStringLiteral("End active")}, {5034, QStringLiteral("End held")},
                              {5030, QStringLiteral("End all")},
                              {5011, QStringLiteral("earphone refused")}})
    {
        platform::setClock(&m_clock);
        SetResStringManager(&m_texts);
        m_form = std::make_unique<TCall_managerform>(nullptr, m_engine, m_dir.path() / "volconfig.ran");
        CallShell shell;
        shell.deviceState = [] { return DeviceState::Ready; };
        shell.connectionState = [this] { return m_connection; };
        shell.postCallState = [this](CallState s) { m_posted.push_back(s); };
        shell.showIncomingCallNotice = [this](const QString& text, bool update) { m_notices << (update ? "update " : "ring ") + text; };
        shell.clearIncomingCallNotice = [] {};
        shell.showMissedCallNotice = [this] { ++m_missedNotices; };
        shell.addCallEntry = [this](CallEntry::List type, const QDateTime&, const std::string& number) {
            m_records.push_back(std::to_string(type) + number);
        };
        shell.nameOf = [](const QString&) { return QString(); };
        shell.isEmergency = [](const QString& n) { return n == QLatin1String("112"); };
        m_form->SetShell(std::move(shell));
        m_form->DeviceStateChanged(DeviceState::Ready);
        Settle();
    }
    ~CallManagerTest() override
    {
        m_form.reset();
        Settle();
        SetResStringManager(nullptr);
        platform::setClock(nullptr);
    }

    void Settle() { SettleCardCalls(); }
    // The post-dial sender hands its steps over from its own thread.
    bool SettleUntil(const std::function<bool()>& pred)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!pred() && elapsed.elapsed() < 5000) {
            SettleCardCalls(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        }
        return pred();
    }

    void Type(const QString& text)
    {
        for (QChar c : text)
            m_form->Memo1KeyChar(c);
    }

    // A dialled call to number, connected.
    void DialAndConnect(const QString& number)
    {
        Type(number);
        m_form->ImButtonDialClick();
        Settle();
        ASSERT_EQ(m_form->GetCallState(), S::Dialling);
        m_form->DialResult(1);
        Settle();
    }

    ScratchDir m_dir;
    platform::ManualClock m_clock;
    TResStringManager m_texts;
    ScriptedDialogService m_dialogs;
    ScriptedCardEngine m_engine;
    std::unique_ptr<TCall_managerform> m_form;
    ConnectionState m_connection = ConnectionState::Idle;
    std::vector<CallState> m_posted;
    QStringList m_notices;
    int m_missedNotices = 0;
    std::vector<std::string> m_records;
};

TEST_F(CallManagerTest, APauseAndAWaitInTheNumberSendTheirTonesAfterTheCallConnects)
{
    DialAndConnect(QStringLiteral("12345P678W9"));
    EXPECT_EQ(m_engine.Dialled(), std::vector<std::string>{"12345"});
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    // Nothing is sent before the pause is over.
    EXPECT_EQ(m_engine.Tones(), "");

    ASSERT_TRUE(SettleUntil([&] { return m_form->Screen().SpicalDTMF->text() == QLatin1String("678W9"); }));
    m_clock.advance(3000ms);
    ASSERT_TRUE(SettleUntil([&] { return m_form->AwaitingWaitKey(); }));
    EXPECT_EQ(m_engine.Tones(), "678");
    // The wait: the field shows what is left; Dial sends it.
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("9"));
    m_form->ImButtonDialClick();
    Settle();
    EXPECT_EQ(m_engine.Tones(), "6789");
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("123456789"));
    EXPECT_FALSE(m_form->HasDtmfTail());

    // In a dialled call the keypad sends tones; the call ends with one dialled record.
    m_form->KeypadClick(QLatin1Char('#'));
    Settle();
    EXPECT_EQ(m_engine.Tones(), "6789#");
    m_form->ImButtonHangupClick();
    Settle();
    EXPECT_EQ(m_form->GetCallState(), S::Idle);
    EXPECT_EQ(m_records, std::vector<std::string>{"312345P678W9"});
}

TEST_F(CallManagerTest, ARejectedCallIsReceivedAMissedOneMissedAndAnAnsweredOneSendsNoTones)
{
    m_form->IncomingCall("+4930111");
    EXPECT_EQ(m_form->GetCallState(), S::Ringing);
    EXPECT_EQ(m_notices, QStringList{"ring +4930111"});
    // The same notice again only refreshes the ringing call.
    m_form->IncomingCall("+4930111");
    EXPECT_EQ(m_notices.last(), QStringLiteral("update +4930111"));
    m_form->RejectRequest();
    Settle();
    EXPECT_EQ(m_engine.Count("Hangup"), 1);
    EXPECT_EQ(m_records, std::vector<std::string>{"2+4930111"});

    m_form->IncomingCall("+4930222");
    m_form->EngineCallMissed();
    EXPECT_EQ(m_form->GetCallState(), S::Idle);
    EXPECT_EQ(m_missedNotices, 1);
    EXPECT_EQ(m_records.back(), "1+4930222");

    m_form->IncomingCall("+4930333");
    m_form->AnswerRequest();
    Settle();
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    m_form->KeypadClick(QLatin1Char('5'));
    Settle();
    EXPECT_EQ(m_engine.Tones(), "");
}

TEST_F(CallManagerTest, AnIncomingCallBesideAnActiveOneWaitsAndIsSilentWhileTheInternetDialsUp)
{
    DialAndConnect(QStringLiteral("0301234"));
    m_form->IncomingCall("+4930999");
    EXPECT_EQ(m_form->GetCallState(), S::ActiveWaiting);
    EXPECT_EQ(m_form->Screen().CallStateLabel->text(), QStringLiteral("Waiting"));
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("+4930999"));
    m_form->EngineCallMissed();
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    // A notice for a number already in the table is ignored.
    m_form->IncomingCall("0301234");
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    m_form->ImButtonHangupClick();
    Settle();

    // While the Internet connection is being set up a call takes its slot without ringing.
    m_connection = ConnectionState::Dialling;
    const QStringList before = m_notices;
    m_form->IncomingCall("+4930777");
    EXPECT_EQ(m_form->GetCallState(), S::Ringing);
    EXPECT_EQ(m_notices, before);
    EXPECT_EQ(m_form->Model().CallCount(), 1);
}

TEST_F(CallManagerTest, AChoiceMadeInADialogTheCallsOutranIsIgnored)
{
    DialAndConnect(QStringLiteral("0301234"));
    m_form->IncomingCall("+4930999");
    ASSERT_EQ(m_form->GetCallState(), S::ActiveWaiting);
    m_dialogs.OnShow([&](QDialog& dialog) {
        auto* options = qobject_cast<TCallHangupMsgDfm*>(&dialog);
        ASSERT_TRUE(options);
        ASSERT_EQ(options->EntryCount(), 3);
        // The waiting call stops ringing while the dialog is up; the user then clicks Reject.
        m_form->EngineCallMissed();
        options->Entry(0)->click();
    });
    m_form->ImButtonHangupClick();
    Settle();
    EXPECT_TRUE(m_engine.ChldValues().empty());
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    EXPECT_EQ(m_records, std::vector<std::string>{"1+4930999"});

    // A choice the calls did not outrun is sent: Reject records the waiting call as received.
    m_form->IncomingCall("+4930888");
    m_dialogs.OnShow([&](QDialog& dialog) {
        if (auto* options = qobject_cast<TCallHangupMsgDfm*>(&dialog))
            options->Entry(0)->click();
    });
    m_form->ImButtonHangupClick();
    Settle();
    EXPECT_EQ(m_engine.ChldValues(), std::vector<std::int32_t>{0});
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    EXPECT_EQ(m_records.back(), "2+4930888");
}

TEST_F(CallManagerTest, TheCallListTellsWhichOfTwoCallsTheOtherSideEnded)
{
    m_engine.callList = {{1, CallListEntry::Active, false, false, "0301"}};
    DialAndConnect(QStringLiteral("0301"));
    m_dialogs.OnShow([](QDialog& dialog) {
        if (auto* options = qobject_cast<TCallHangupMsgDfm*>(&dialog))
            options->Entry(0)->click();
    });
    m_form->ImButtonFucClick();  // hold
    Settle();
    ASSERT_EQ(m_form->GetCallState(), S::Held);
    m_engine.callList = {{1, CallListEntry::Held, false, false, "0301"}, {2, CallListEntry::Active, false, false, "0402"}};
    Type(QStringLiteral("0402"));
    m_form->ImButtonDialClick();
    Settle();
    m_form->DialResult(1);
    Settle();
    ASSERT_EQ(m_form->GetCallState(), S::ActiveHeld);

    // The held party hangs up: the active call stays.
    m_engine.callList = {{2, CallListEntry::Active, false, false, "0402"}};
    m_form->EngineCallReleased();
    Settle();
    EXPECT_EQ(m_form->GetCallState(), S::Active);
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("0402"));
    EXPECT_EQ(m_records, std::vector<std::string>{"30301"});

    // The last call ends and the modem says all calls ended at once: the call is still recorded.
    m_engine.callList.clear();
    m_form->EngineCallReleased();
    m_form->EngineCallIdle();
    Settle();
    EXPECT_EQ(m_form->GetCallState(), S::Idle);
    EXPECT_EQ(m_records.back(), "30402");
}

TEST_F(CallManagerTest, AnEarphoneLevelTheModemRefusesPutsTheBarBackATakenOneIsKept)
{
    const int before = m_form->Levels().EarphoneTrackBar->value();
    m_engine.failures["SetEarphoneVol"].push_back(1);
    m_form->Levels().EarphoneTrackBar->setValue(5);
    m_form->Levels().EarphoneLevelChosen(5);
    Settle();
    EXPECT_EQ(m_form->Levels().EarphoneTrackBar->value(), before);
    ASSERT_FALSE(m_dialogs.Shown().empty());
    EXPECT_EQ(m_dialogs.Shown().back().text, QStringLiteral("earphone refused"));

    m_form->Levels().EarphoneLevelChosen(4);
    Settle();
    EXPECT_EQ(m_engine.EarphoneLevels().back(), 4);
    EXPECT_EQ(VolumeFile(m_dir.path() / "volconfig.ran").Read()->earLevel, 4);
}

TEST_F(CallManagerTest, StarClicksBecomeStarPlusPauseOrWait)
{
    m_form->Keypad().ImButtonStarClick();
    EXPECT_TRUE(m_form->Keypad().StarSingleClkTimer.isActive());
    m_form->Keypad().StarSingleClkTimerTimer();
    for (int i = 0; i < 2; ++i)
        m_form->Keypad().ImButtonStarClick();
    m_form->Keypad().StartSecondTimerTimer();
    for (int i = 0; i < 3; ++i)
        m_form->Keypad().ImButtonStarClick();
    m_form->Keypad().StartThirdTimerTimer();
    for (int i = 0; i < 4; ++i)
        m_form->Keypad().ImButtonStarClick();
    EXPECT_FALSE(m_form->Keypad().StartThirdTimer.isActive());
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("*+PW"));
    // A click later than the double-click time after the one before is ignored.
    m_form->Keypad().ImButtonStarClick();
    m_clock.advance(std::chrono::milliseconds(QApplication::doubleClickInterval()));
    m_form->Keypad().ImButtonStarClick();
    EXPECT_TRUE(m_form->Keypad().StarSingleClkTimer.isActive());
    m_form->Keypad().StarSingleClkTimerTimer();
    EXPECT_EQ(m_form->Screen().Memo1->text(), QStringLiteral("*+PW*"));
}

TEST_F(CallManagerTest, TheFirstStartWritesTheVolumeFileAndTheScreenSaysThereIsNoAudioPath)
{
    const auto levels = VolumeFile(m_dir.path() / "volconfig.ran").Read();
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->micLevel, 2);
    EXPECT_EQ(levels->earLevelAtDial, 2);
    EXPECT_EQ(m_form->Levels().AudioPathLabel->text(), QStringLiteral("no audio here"));
    // An engine earphone volume off the scale reads as position 0.
    m_engine.earphoneVolume = 100;
    m_form->DeviceStateChanged(DeviceState::SimBlocked);
    Settle();
    EXPECT_EQ(m_form->Levels().EarphoneTrackBar->value(), 0);

    m_engine.audioPath = VoiceAudioPath::ModemSoundDevice;
    m_form->DeviceStateChanged(DeviceState::Ready);
    Settle();
    EXPECT_EQ(m_form->Levels().AudioPathLabel->text(), QStringLiteral("modem sound device"));

    // While the call is set up the earphone is at position 2; connected, the user's level is back.
    m_form->Levels().EarphoneTrackBar->setValue(4);
    DialAndConnect(QStringLiteral("0301234"));
    const auto sent = m_engine.EarphoneLevels();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], 2);
    EXPECT_EQ(sent.back(), 4);
}

} // namespace
