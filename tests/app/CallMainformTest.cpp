// Voice calls in the real main window against the simulated card: the Calls page dials and the
// main window follows the call state (navigation locked while dialling, no exit during a call);
// an incoming call from the engine rings, the popup's Reject records it as received, a call that
// rings out blinks the missed-call icon, which opens the missed calls.
#include "MainWindowFixture.h"
#include "Shots.h"

#include "app/navigation/Navigation.h"
#include "app/notices/NoticeCenter.h"
#include "app/status/StatusPanel.h"
#include "voice/Ui_callhangupmsg.h"
#include "voice/Ui_callmanager.h"
#include "voice/Ui_cr.h"
#include "voice/Ui_sendspecialdtmf.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using S = CallState;

class CallMainformTest : public MainWindowFixture {
protected:
    CallMainformTest()
        : MainWindowFixture(StringTable{{1032, QStringLiteral("call in progress")},
                                        {5054, QStringLiteral("no audio path")},
                                        {7013, QStringLiteral("Missed calls")}})
    {
        // Voice calls answer from the double while the card's own are not in the engine.
        m_calls.voiceFromFields = true;
    }

    TCall_managerform& Calls() { return *FindWindow<TCall_managerform>(); }
    TCrForm& Records() { return *FindWindow<TCrForm>(); }

    // The far ends of the simulated card's calls, and its calls as it holds them.
    void OnCard(const std::function<void(modemsim::CallTable&)>& change)
    {
        m_sim->Card().update([&](modemsim::CardModel& model) { change(model.calls()); });
    }
    std::vector<modemsim::Call> CardCalls()
    {
        std::vector<modemsim::Call> calls;
        m_sim->Card().inspect([&](const modemsim::CardModel& model) { calls = model.calls().calls(); });
        return calls;
    }
    // The card's time moves on until the call page is in state with no card call under way.
    bool Reach(CallState state)
    {
        return RunCardUntil(100ms, [&] { return Calls().GetCallState() == state && !Calls().Busy(); });
    }
};

TEST_F(CallMainformTest, TheCallsPageDialsAndTheMainWindowFollowsTheCall)
{
    StartReady();
    ClickPage(TMainform::Calls);
    ASSERT_TRUE(Calls().isVisible());
    EXPECT_EQ(Calls().Levels().AudioPathLabel->text(), QStringLiteral("no audio path"));
    ASSERT_TRUE(Calls().Keypad().ImButtonDial->isEnabled());
    for (QChar key : QStringLiteral("0301234"))
        Calls().KeypadClick(key);
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(DrainUntil([&] { return m_mainform->GetCallState() == S::Dialling; }));
    EXPECT_EQ(m_calls.Dialled(), std::vector<std::string>{"0301234"});
    EXPECT_FALSE(m_mainform->PageButton(TMainform::Messages)->isEnabled());

    // The engine reports the call connected.
    PostMessage(m_mainform->handle(), WM_ENGINE_DIAL_RESULT, 1, 0);
    ASSERT_TRUE(DrainUntil([&] { return m_mainform->GetCallState() == S::Active; }));
    EXPECT_TRUE(m_mainform->PageButton(TMainform::Messages)->isEnabled());
    EXPECT_TRUE(Calls().Screen().CallTimeLabel->isVisible());

    // No exit during a call.
    m_mainform->RequestClose();
    Drain();
    EXPECT_TRUE(WasShown(QStringLiteral("call in progress")));
    EXPECT_TRUE(m_mainform->isVisible());

    // The other side hangs up: the engine says every call ended.
    PostMessage(m_mainform->handle(), WM_ENGINE_CALL_IDLE, 0, 0);
    ASSERT_TRUE(DrainUntil([&] { return m_mainform->GetCallState() == S::Idle; }));
}

TEST_F(CallMainformTest, AnIncomingCallRingsRejectIsReceivedAndARungOutCallBlinksMissed)
{
    UseEnglishTexts();
    StartReady();
    BL_OnCallComing("+4930111");
    ASSERT_TRUE(DrainUntil([&] { return Calls().GetCallState() == S::Ringing; }));
    EXPECT_TRUE(Calls().isVisible());
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("+4930111"));
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("call-ringing"));
    // The call popup's Reject.
    m_mainform->RejectCall();
    ASSERT_TRUE(DrainUntil([&] { return m_mainform->GetCallState() == S::Idle; }));
    EXPECT_EQ(m_calls.Count("Hangup"), 1);

    BL_OnCallComing("+4930222");
    ASSERT_TRUE(DrainUntil([&] { return Calls().GetCallState() == S::Ringing; }));
    PostMessage(m_mainform->handle(), WM_ENGINE_CALL_MISSED, 0, 0);
    ASSERT_TRUE(DrainUntil([&] { return Calls().GetCallState() == S::Idle; }));
    EXPECT_TRUE(m_mainform->Status().IsNoticeIconShown(StatusPanel::NoticeIcon::MissedCall));
    EXPECT_TRUE(m_mainform->Notices().IsBlinking(true, false, false));

    // The icon opens the missed calls and stops blinking.
    m_mainform->Notices().MissedCallIconClick();
    Drain();
    EXPECT_TRUE(Records().isVisible());
    EXPECT_EQ(Records().CurrentType(), CallEntry::Missed);
    EXPECT_FALSE(m_mainform->Notices().IsBlinking(true, false, false));
    ASSERT_FALSE(Records().Rows().empty());
    EXPECT_EQ(Records().Rows().back().number, "+4930222");
    Records().CRReceivedClick();
    ASSERT_FALSE(Records().Rows().empty());
    EXPECT_EQ(Records().Rows().back().number, "+4930111");
}

// Answers the next option dialog with its entry n.
void ChooseNext(ScriptedDialogService& dialogs, int n)
{
    dialogs.OnShow([n](QDialog& dialog) {
        if (auto* options = qobject_cast<TCallHangupMsgDfm*>(&dialog))
            options->Entry(n)->click();
    });
}

TEST_F(CallMainformTest, HoldSwapJoinAPrivateCallAndEndingOneConferenceParty)
{
    UseEnglishTexts();
    StartReady();
    m_mainform->PageButton(TMainform::Calls)->click();
    auto settle
        = [&](S state) { return DrainUntil([&] { return Calls().GetCallState() == state && !Calls().Busy(); }); };
    auto dial = [&](const QString& number) {
        for (QChar key : number)
            Calls().KeypadClick(key);
        Calls().Keypad().ImButtonDial->click();
    };

    dial(QStringLiteral("0301234"));
    ASSERT_TRUE(settle(S::Dialling));
    m_calls.callList = {{1, CallListEntry::Active, false, false, "0301234"}};
    PostMessage(m_mainform->handle(), WM_ENGINE_DIAL_RESULT, 1, 0);
    ASSERT_TRUE(settle(S::Active));
    m_sim->Clock().advance(65s);
    Calls().CallTimerTimer();
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("call-active"));

    ChooseNext(m_dialogs, 0);  // hold the call
    Calls().Keypad().ImButtonFuc->click();
    ASSERT_TRUE(settle(S::Held));
    dial(QStringLiteral("0409999"));
    ASSERT_TRUE(settle(S::DiallingWithHeld));
    m_calls.callList = {{1, CallListEntry::Held, false, false, "0301234"}, {2, CallListEntry::Active, false, false, "0409999"}};
    PostMessage(m_mainform->handle(), WM_ENGINE_DIAL_RESULT, 1, 0);
    ASSERT_TRUE(settle(S::ActiveHeld));
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("0409999"));
    EXPECT_TRUE(Calls().Screen().HoldCallLable->text().endsWith(QStringLiteral("0301234")));
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("call-active-held"));

    // Swap: the held call is back, the other one waits.
    ChooseNext(m_dialogs, 0);
    Calls().Keypad().ImButtonFuc->click();
    ASSERT_TRUE(settle(S::ActiveHeld));
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("0301234"));
    EXPECT_TRUE(Calls().Screen().HoldCallLable->text().endsWith(QStringLiteral("0409999")));

    // Join: the active call is the first party.
    ChooseNext(m_dialogs, 3);
    Calls().Keypad().ImButtonFuc->click();
    ASSERT_TRUE(settle(S::Conference));
    ASSERT_EQ(Calls().Screen().CallListView->count(), 2);
    EXPECT_EQ(Calls().Screen().CallListView->item(0)->text(), QStringLiteral("0301234"));
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("call-conference"));

    // A private call with the second party.
    ChooseNext(m_dialogs, 1);
    Calls().Keypad().ImButtonFuc->click();
    ASSERT_TRUE(settle(S::ActiveHeld));
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("0409999"));

    // Join again from the Dial button's question, then end the first party of the conference.
    m_dialogs.OnShow({});
    m_dialogs.AnswerNext(ScriptedDialogService::kOk);
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(settle(S::Conference));
    ChooseNext(m_dialogs, 0);
    Calls().Keypad().ImButtonHangup->click();
    ASSERT_TRUE(settle(S::Active));
    EXPECT_EQ(m_calls.ChldValues(), (std::vector<std::int32_t>{2, 2, 3, 22, 3, 12}));

    m_dialogs.OnShow({});
    Calls().Keypad().ImButtonHangup->click();
    ASSERT_TRUE(settle(S::Idle));
    Records().ShowList(CallEntry::Dialled);
    Drain();
    EXPECT_EQ(Records().Rows().size(), 2u);
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("call-records"));
}

TEST_F(CallMainformTest, TheSimulatedCardRingsTheCallsPageAnswersAndDialsWithAPostDialTail)
{
    m_calls.voiceFromFields = false;
    StartReady();
    auto tones = [&] {
        std::string sent;
        m_sim->Card().inspect([&](const modemsim::CardModel& model) { sent = model.calls().tonesSent(); });
        return sent;
    };

    // A call rings from the card; the Call button answers it, the caller hangs up.
    OnCard([](modemsim::CallTable& calls) { calls.ring("+4930111"); });
    ASSERT_TRUE(Reach(S::Ringing));
    // The caller's number may follow the ring.
    ASSERT_TRUE(DrainUntil([&] { return !Calls().Screen().Memo1->text().isEmpty(); }));
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("+4930111"));
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(Reach(S::Active));
    ASSERT_EQ(CardCalls().size(), 1u);
    EXPECT_EQ(CardCalls()[0].state, modemsim::CallState::Active);
    OnCard([](modemsim::CallTable& calls) { calls.farRelease(0); });
    ASSERT_TRUE(Reach(S::Idle));

    // 12345P678W9: 12345 is dialled, 678 follow the pause once the called party answers, 9 waits
    // for the Call button.
    for (QChar key : QStringLiteral("12345"))
        Calls().KeypadClick(key);
    Calls().Memo1KeyChar(QLatin1Char('P'));
    for (QChar key : QStringLiteral("678"))
        Calls().KeypadClick(key);
    Calls().Memo1KeyChar(QLatin1Char('W'));
    Calls().KeypadClick(QLatin1Char('9'));
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(Reach(S::Dialling));
    ASSERT_EQ(CardCalls().size(), 1u);
    EXPECT_EQ(CardCalls()[0].number, "12345");
    OnCard([](modemsim::CallTable& calls) { calls.farAnswer(); });
    ASSERT_TRUE(Reach(S::Active));
    // The pause runs on the clock from when the screen shows the tail after it; the tones then go
    // while the clock stands still, so none of their commands runs out of time on a busy machine.
    ASSERT_TRUE(DrainUntil([&] { return Calls().Screen().SpicalDTMF->text() == QStringLiteral("678W9"); }));
    m_sim->Clock().advance(std::chrono::milliseconds(SendSpecialDTMF::kPauseMs));
    ASSERT_TRUE(DrainUntil([&] { return Calls().AwaitingWaitKey(); }));
    EXPECT_EQ(tones(), "678");
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(DrainUntil([&] { return tones() == "6789"; }));
    Calls().Keypad().ImButtonHangup->click();
    ASSERT_TRUE(Reach(S::Idle));
    EXPECT_TRUE(CardCalls().empty());

    Records().ShowList(CallEntry::Received);
    ASSERT_FALSE(Records().Rows().empty());
    EXPECT_EQ(Records().Rows().back().number, "+4930111");
}

TEST_F(CallMainformTest, AWaitingCallOnTheSimulatedCardIsTakenJoinedAndOnePartyEnded)
{
    m_calls.voiceFromFields = false;
    StartReady();
    m_mainform->PageButton(TMainform::Calls)->click();

    for (QChar key : QStringLiteral("0301234"))
        Calls().KeypadClick(key);
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(Reach(S::Dialling));
    OnCard([](modemsim::CallTable& calls) { calls.farAnswer(); });
    ASSERT_TRUE(Reach(S::Active));

    OnCard([](modemsim::CallTable& calls) { calls.ring("+4930999"); });
    ASSERT_TRUE(Reach(S::ActiveWaiting));
    ChooseNext(m_dialogs, 0);  // hold the call and answer
    Calls().Keypad().ImButtonDial->click();
    ASSERT_TRUE(Reach(S::ActiveHeld));
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("+4930999"));

    ChooseNext(m_dialogs, 3);  // join
    Calls().Keypad().ImButtonFuc->click();
    ASSERT_TRUE(Reach(S::Conference));
    ASSERT_EQ(CardCalls().size(), 2u);
    EXPECT_TRUE(CardCalls()[0].multiparty && CardCalls()[1].multiparty);

    ChooseNext(m_dialogs, 0);  // end the first party: the call taken last
    Calls().Keypad().ImButtonHangup->click();
    ASSERT_TRUE(Reach(S::Active));
    ASSERT_EQ(CardCalls().size(), 1u);
    EXPECT_EQ(CardCalls()[0].number, "0301234");
    EXPECT_EQ(Calls().Screen().Memo1->text(), QStringLiteral("0301234"));

    m_dialogs.OnShow({});
    Calls().Keypad().ImButtonHangup->click();
    ASSERT_TRUE(Reach(S::Idle));
    EXPECT_TRUE(CardCalls().empty());
}

} // namespace
