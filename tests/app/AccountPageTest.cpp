// The account page in the real main window against the simulated card: a balance request from
// the Account button, a menu session answered and ended, a UCS-2 answer, the wait that ends
// after 24 seconds, the navigation that ends a session, and a request the modem refuses; none
// of it reaches the modem from the UI thread.
#include "MainWindowFixture.h"

#include "app/notices/NoticeCenter.h"
#include "engine/bridge/EngineCalls.h"
#include "platform/core/ProfileIni.h"
#include "services/Ui_affixationfrm.h"
#include "services/Ui_ussd.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Side = UssdConversation::Side;

// Stands between the USSD session and the engine: counts the calls that reach the engine from
// the UI thread, and refuses requests when told to.
class UssdCallSpy {
public:
    UssdCallSpy()
        : m_real(engine())
    {
        s_spy = this;
        engine().SendUssdRequest = [](const char* text, std::int32_t length) {
            s_spy->Note();
            return s_spy->refuseRequests ? 1 : s_spy->m_real.SendUssdRequest(text, length);
        };
        engine().SendUssdCancel = [] {
            s_spy->Note();
            return s_spy->m_real.SendUssdCancel();
        };
    }
    ~UssdCallSpy()
    {
        engine().SendUssdRequest = m_real.SendUssdRequest;
        engine().SendUssdCancel = m_real.SendUssdCancel;
        s_spy = nullptr;
    }

    std::atomic<bool> refuseRequests = false;
    std::atomic<int> calls = 0;
    std::atomic<int> onUiThread = 0;

private:
    void Note()
    {
        ++calls;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onUiThread;
    }

    static inline UssdCallSpy* s_spy = nullptr;
    const EngineCalls m_real;
};

class AccountPageTest : public MainWindowFixture {
protected:
    AccountPageTest()
        : MainWindowFixture(StringTable{{9060, QStringLiteral("no answer in time")},
                                        {9005, QStringLiteral("ended by the network")},
                                        {9007, QStringLiteral("not supported")}})
    {
        OpenMainWindow();
    }
    // The spy stays until the windows that ask for USSD are gone.
    ~AccountPageTest() override { CloseAll(); }

    TAffixationfrm& Account() { return *FindWindow<TAffixationfrm>(); }
    Tussdfrm& Ussd() { return *FindWindow<Tussdfrm>(); }

    void OpenAccountPage()
    {
        ASSERT_TRUE(RunToReady());
        m_mainform->show();
        ASSERT_TRUE(m_mainform->PageButton(TMainform::Account)->isEnabled());
        ClickPage(TMainform::Account);
        ASSERT_TRUE(Account().isVisible());
        ASSERT_EQ(Account().ListBoxAccount->count(), 5);
    }

    void Choose(int entry)
    {
        Account().ListBoxAccount->setCurrentRow(entry);
        Account().ListBoxAccountClick();
    }

    // Sends what the Send button sends now (after typing input, if given) and waits for the
    // network's answer.
    bool SendAndWait(const QString& input = {})
    {
        if (!input.isNull())
            Ussd().UserEdit->setText(input);
        // A reply continues the conversation; a new request starts it afresh.
        const std::size_t turns = Ussd().FurtherActionPending() ? Ussd().Conversation().Turns().size() + 2 : 2;
        Ussd().btnSend->click();
        return DrainUntil([&] {
            const auto& all = Ussd().Conversation().Turns();
            return all.size() == turns && all.back().side == Side::Network;
        });
    }

    const UssdConversation::Turn& LastTurn() { return Ussd().Conversation().Turns().back(); }

    bool NavigationEnabled() const { return m_mainform->PageButton(TMainform::Messages)->isEnabled(); }

    UssdCallSpy m_ussdCalls;
};

TEST_F(AccountPageTest, BalanceFromTheAccountButton)
{
    OpenAccountPage();
    Choose(1);
    ASSERT_TRUE(SendAndWait());
    EXPECT_EQ(Ussd().Conversation().Turns().front().text, QStringLiteral("*111#"));
    EXPECT_EQ(LastTurn().text, QStringLiteral("Your balance is 12.34 EUR, valid until 31.01.2027."));
    EXPECT_TRUE(Ussd().USSDinf->toPlainText().contains(QStringLiteral("12.34 EUR")));
    EXPECT_FALSE(m_mainform->IsUssdPending());
    EXPECT_TRUE(NavigationEnabled());
    EXPECT_TRUE(Account().ListBoxAccount->isEnabled());
}

TEST_F(AccountPageTest, TopUpSendsTheVoucherCodeInsideTheServiceString)
{
    OpenAccountPage();
    Choose(3);
    Ussd().btnSend->click();  // no code typed: nothing is sent
    Drain();
    EXPECT_TRUE(Ussd().Conversation().Turns().empty());
    ASSERT_TRUE(SendAndWait(QStringLiteral("12345678901234")));
    EXPECT_EQ(Ussd().Conversation().Turns().front().text, QStringLiteral("*123*12345678901234#"));
    EXPECT_EQ(LastTurn().text, QStringLiteral("Top-up of 10.00 EUR accepted. New balance 22.34 EUR."));
}

TEST_F(AccountPageTest, MenuSessionTakesRepliesAndEndsWhenTheUserEndsIt)
{
    OpenAccountPage();
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("*100#")));
    EXPECT_TRUE(LastTurn().text.startsWith(QStringLiteral("Service menu\n1 Balance")));
    EXPECT_TRUE(Ussd().FurtherActionPending());
    EXPECT_TRUE(m_mainform->IsUssdPending());  // closing is refused mid-session
    EXPECT_TRUE(Ussd().UserEdit->isVisibleTo(&Ussd()));

    ASSERT_TRUE(SendAndWait(QStringLiteral("2")));
    EXPECT_TRUE(LastTurn().text.startsWith(QStringLiteral("Data bundles")));
    EXPECT_EQ(Ussd().Conversation().Turns().size(), 4u);  // the whole session stays on the page

    Ussd().btnBack->click();  // "End session"
    Drain();
    EXPECT_FALSE(Ussd().FurtherActionPending());
    EXPECT_FALSE(m_mainform->IsUssdPending());
    // The network's session is gone: a "1" now is a request of its own.
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("1")));
    EXPECT_EQ(LastTurn().text, QStringLiteral("not supported"));
    SettleCardCalls();
    EXPECT_EQ(m_ussdCalls.calls, 4);  // three requests and the cancel
    EXPECT_EQ(m_ussdCalls.onUiThread, 0);
}

// While the modem takes a request nothing else can be asked; a refusal says so and gives the
// page back as it was.
TEST_F(AccountPageTest, RequestTheModemRefusesGivesThePageBack)
{
    OpenAccountPage();
    Choose(1);
    m_ussdCalls.refuseRequests = true;
    const std::size_t boxes = m_dialogs.Shown().size();
    Ussd().btnSend->click();
    EXPECT_FALSE(Ussd().btnSend->isEnabled());
    EXPECT_FALSE(Account().ListBoxAccount->isEnabled());
    SettleCardCalls();
    ASSERT_EQ(m_dialogs.Shown().size(), boxes + 1);
    EXPECT_EQ(m_dialogs.Shown().back().kind, BoxKind::Error);
    EXPECT_FALSE(m_mainform->IsUssdPending());
    EXPECT_TRUE(Ussd().btnSend->isEnabled());
    EXPECT_TRUE(Account().ListBoxAccount->isEnabled());
    EXPECT_TRUE(Ussd().Conversation().Turns().empty());

    m_ussdCalls.refuseRequests = false;
    ASSERT_TRUE(SendAndWait());
    EXPECT_EQ(LastTurn().text, QStringLiteral("Your balance is 12.34 EUR, valid until 31.01.2027."));
    EXPECT_EQ(m_ussdCalls.onUiThread, 0);
}

TEST_F(AccountPageTest, NetworkEndsTheMenuSession)
{
    OpenAccountPage();
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("*100#")));
    ASSERT_TRUE(SendAndWait(QStringLiteral("3")));
    EXPECT_EQ(LastTurn().text, QStringLiteral("ended by the network"));
    EXPECT_FALSE(Ussd().FurtherActionPending());
    EXPECT_FALSE(Ussd().UserEdit->isVisibleTo(&Ussd()));
}

TEST_F(AccountPageTest, LeavingThePageEndsAMenuSession)
{
    OpenAccountPage();
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("*100#")));
    ClickPage(TMainform::Messages);
    EXPECT_FALSE(Ussd().FurtherActionPending());
    m_mainform->PageButton(TMainform::Account)->click();
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("1")));
    EXPECT_EQ(LastTurn().text, QStringLiteral("not supported"));
}

TEST_F(AccountPageTest, Ucs2AnswerIsReadable)
{
    OpenAccountPage();
    Choose(4);
    ASSERT_TRUE(SendAndWait(QStringLiteral("*122#")));
    EXPECT_EQ(LastTurn().text, QString::fromUtf8("Бонус: 150 баллов"));
}

TEST_F(AccountPageTest, SilentNetworkFreesThePageAfter24Seconds)
{
    OpenAccountPage();
    Choose(4);
    Ussd().UserEdit->setText(QStringLiteral("*198#"));
    Ussd().btnSend->click();
    Drain();
    ASSERT_TRUE(m_mainform->IsUssdPending());
    EXPECT_FALSE(NavigationEnabled());
    EXPECT_FALSE(Account().ListBoxAccount->isEnabled());

    m_sim->Clock().advance(23s);
    Ussd().USSDTimerTimer();
    EXPECT_TRUE(m_mainform->IsUssdPending());
    EXPECT_FALSE(m_mainform->PageButton(TMainform::Account)->isEnabled());

    m_sim->Clock().advance(1s);
    Ussd().USSDTimerTimer();
    EXPECT_FALSE(m_mainform->IsUssdPending());
    EXPECT_TRUE(NavigationEnabled());
    EXPECT_TRUE(Account().ListBoxAccount->isEnabled());
    EXPECT_TRUE(m_mainform->PageButton(TMainform::Account)->isEnabled());
    EXPECT_EQ(LastTurn().side, Side::Notice);
    EXPECT_EQ(LastTurn().text, QStringLiteral("no answer in time"));
}

TEST_F(AccountPageTest, BalanceActivationIsSentThroughTheUssdWindow)
{
    ASSERT_TRUE(RunToReady());
    std::optional<bool> sent;
    m_mainform->SendUssdRequest(QStringLiteral("*101*1111#"), [&sent](bool s) { sent = s; });
    ASSERT_TRUE(DrainUntil([&] { return !Ussd().Conversation().Turns().empty() && LastTurn().side == Side::Network; }));
    EXPECT_EQ(LastTurn().text, QStringLiteral("Balance service activated."));
    EXPECT_EQ(sent, true);
}

// The one-time offer waits for app.ini's flag without reading the file on a timer: the flag set
// by another program while the window runs brings the offer at the next step.
TEST_F(AccountPageTest, BalanceOfferFollowsTheFlagSetWhileTheWindowRuns)
{
    ASSERT_TRUE(RunToReady());
    NoticeCenter& notices = m_mainform->Notices();
    ASSERT_TRUE(notices.IsBalancePollRunning());
    EXPECT_FALSE(notices.IsBalanceTimerRunning());

    const std::string appIni = m_mainform->AppIniPath();
    platform::WritePrivateProfileString("balance activation", "active", "1", appIni);
    notices.AppIniChanged(); // as the file watcher reports it
    ASSERT_TRUE(notices.IsBalanceTimerRunning());
    const std::size_t boxes = m_dialogs.Shown().size();
    notices.Timer_BalanceTimer();
    SettleCardCalls();
    EXPECT_EQ(m_dialogs.Shown().size(), boxes + 1);
    ASSERT_TRUE(DrainUntil([&] { return !Ussd().Conversation().Turns().empty() && LastTurn().side == Side::Network; }));
    EXPECT_EQ(LastTurn().text, QStringLiteral("Balance service activated."));
    EXPECT_EQ(platform::GetPrivateProfileInt("balance activation", "active", 1, appIni), 0);
    EXPECT_FALSE(notices.IsBalancePollRunning());
}

} // namespace
