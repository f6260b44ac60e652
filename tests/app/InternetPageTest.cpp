// The Internet page inside the real main window against the simulated card: the automatic
// connection at registration, the traffic, the tray's summary, the close refusal while
// connected, the hang-up and the log entry, dialled through pppd's stand-in and real chat.
#include "MainWindowFixture.h"
#include "StandInDialUp.h"

#include "dataconn/TrafficLimitDialog.h"
#include "dataconn/Ui_dataconnect.h"
#include "dataconn/Ui_dataconnectlog.h"
#include "devengine/devctl.h"
#include "engine/settings/Settings.h"
#include "modemsim/transport/SimDataPort.h"
#include "platform/core/ProfileIni.h"
#include "tests/support/Shots.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class InternetPageTest : public MainWindowFixture {
protected:
    ~InternetPageTest() override
    {
        // The card's data port goes after the main window that dials on it.
        CloseMainWindow();
        m_dataPort.reset();
        CloseAll();
        // Keys are overwritten with empty values rather than removed, and the automatic-connect
        // flag is put back to 0.
        for (const char* key : {"Pppd", "NetRoot", "RunRoot", "DataDir"})
            platform::WritePrivateProfileString("dialup", key, "", m_appIni);
        platform::WritePrivateProfileString("device", "DataPort", "", m_appIni);
        for (const char* key : {"LimitMB", "BillingDay", "NoticePercent", "DisconnectAtLimit"})
            platform::WritePrivateProfileString("traffic", key, "", m_appIni);
        platform::WritePrivateProfileString("automatically connect to the internet", "yes", "0", m_appIni);
    }

    // The dial string and the AskCredentials value of 0 are set after the window opens, and Drain
    // runs the messages those settings post before the test drives the card.
    void Start(bool automatic)
    {
        OpenMainWindow(
            "ready",
            {.prepareCard = [&](modemsim::SimulatedCard& card) { PrepareDialUp(card, automatic); }, .dialUp = true});
        UseWebProfile("*99***1#").setText(NetConfigRecord::AskCredentials, "0");
        Drain();
    }

    // pppd's stand-in, its folders and the card's data port in app.ini.
    void PrepareDialUp(modemsim::SimulatedCard& card, bool automatic)
    {
        // The data port is built on the same simulated card the engine talks to, and its path is
        // what app.ini's DataPort key receives below.
        m_dataPort = std::make_unique<modemsim::SimDataPort>(card);
        m_appIni = TMainform::BesideExecutable("app.ini");
        platform::WritePrivateProfileString("dialup", "Pppd", MODEMDESK_PPPD_STANDIN, m_appIni);
        platform::WritePrivateProfileString("dialup", "NetRoot", m_dialUp.net().string(), m_appIni);
        platform::WritePrivateProfileString("dialup", "RunRoot", m_dialUp.run().string(), m_appIni);
        platform::WritePrivateProfileString("dialup", "DataDir", (m_dialUp.root() / "ppp").string(), m_appIni);
        platform::WritePrivateProfileString("device", "DataPort", m_dataPort->path(), m_appIni);
        platform::WritePrivateProfileString("automatically connect to the internet", "yes", automatic ? "1" : "0",
                                            m_appIni);
        // Set to 1 on every start: the first test expects an automatic dial to use it up (0), and
        // the second expects it untouched (1) when nothing dialled automatically.
        platform::WritePrivateProfileString("first connect to the internet", "yes", "1", m_appIni);
    }

    // Valid only after Start has opened the main window.
    TData_connectform& Page() { return *m_mainform->DataForm(); }

    // pppd is a real process: its news arrive on their own time.
    bool RunUntilConnection(ConnectionState state)
    {
        // After the wait, Drain runs the messages the state change posted. The final re-check
        // returns false if the wait ran out before the state came.
        PumpWhilePppdRuns([&] { return Page().State() == state; });
        Drain();
        return Page().State() == state;
    }

    StandInDialUp m_dialUp;
    std::string m_appIni;
    std::unique_ptr<modemsim::SimDataPort> m_dataPort;
};

TEST_F(InternetPageTest, ConnectsAtRegistrationShowsTrafficRefusesCloseAndHangsUp)
{
    Start(true);
    // A negative count is clamped to 0, so the later check for exactly one new entry still works.
    const int loggedBefore = std::max(0, MEC_GetCallEntryCount(4, 2));
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Connected)) << m_dialogs.Shown().size();
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 1, m_appIni), 0)
        << "the once-only flag is used up by a dial that really started";
    EXPECT_EQ(m_mainform->GetConnectionState(), ConnectionState::Connected);

    // The two counters sum to 2097152 bytes, which is 2.00 in units of 1024 × 1024, the figure the
    // traffic label must show.
    m_dialUp.setCounters("524288", "1572864");
    // With 65 seconds on the manual clock, the connection time passes one minute, hence "01" in
    // the label.
    m_sim->Clock().advance(std::chrono::seconds(65));
    // The update handler is called directly, so the labels are checked without waiting on a real
    // timer.
    Page().LinkDataUpdateTimer();
    EXPECT_TRUE(Page().DataTimeLabel()->text().contains(QStringLiteral("01"))) << Page().DataTimeLabel()->text().toStdString();
    EXPECT_TRUE(Page().DataTrafficLabel()->text().contains(QStringLiteral("2.00"))) << Page().DataTrafficLabel()->text().toStdString();
    EXPECT_TRUE(m_mainform->DataWindowExists());
    EXPECT_FALSE(m_mainform->DataStatusText().isEmpty());
    m_mainform->ShowInternetPage();
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("internet-connected"));

    int accepted = 0;
    // If close were accepted while connected, this counter would rise. It must stay 0.
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, [&] { ++accepted; });
    m_mainform->RequestClose();
    EXPECT_EQ(accepted, 0);

    // While connected, the connect button hangs up.
    Page().ImButtonConnect()->click();
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Idle));
    EXPECT_EQ(m_mainform->GetConnectionState(), ConnectionState::Idle);
    // The hang-up adds exactly one log entry.
    EXPECT_EQ(MEC_GetCallEntryCount(4, 2), loggedBefore + 1);
    EXPECT_TRUE(m_mainform->DataStatusText().isEmpty());
}

TEST_F(InternetPageTest, CarrierLostReturnsToIdleOnce)
{
    Start(false);
    ASSERT_TRUE(RunToReady());
    // The default here is 0, so reading 1 proves the flag was written and, with no automatic dial,
    // left unused.
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 0, m_appIni), 1);
    ASSERT_TRUE(m_mainform->StartDataConnection());
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Connected));
    // The link drops from the card's side. The page must reach Idle by itself and re-enable the
    // connect button.
    m_sim->Card().dropCarrier();
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Idle));
    EXPECT_EQ(m_mainform->GetConnectionState(), ConnectionState::Idle);
    EXPECT_TRUE(Page().ImButtonConnect()->isEnabled());
}

TEST_F(InternetPageTest, TrafficAllowanceSetOnTheStatisticsPageIsKeptAndEndsTheConnection)
{
    Start(false);
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(m_mainform->StartDataConnection());
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Connected));

    auto* log = FindWindow<TDataLogForm>();
    ASSERT_NE(log, nullptr);
    // The handler is installed before the click because the dialog is shown from inside the click.
    m_dialogs.OnShow([](QDialog& shown) {
        auto& dialog = dynamic_cast<TTrafficLimitDialog&>(shown);
        EXPECT_FALSE(dialog.LimitMB()->isEnabled()) << "no allowance yet";
        dialog.LimitCheck()->setChecked(true);
        dialog.LimitMB()->setValue(1);
        dialog.BillingDay()->setValue(31);
        dialog.DisconnectCheck()->setChecked(true);
        dialog.adjustSize();
        test_support::SaveShotIfAsked(dialog, QStringLiteral("traffic-allowance"));
        dialog.done(QDialog::Accepted);
    });
    log->TrafficLimitButton()->click();
    // Cleared so that later boxes are only recorded, not driven.
    m_dialogs.OnShow({});
    EXPECT_EQ(platform::GetPrivateProfileInt("traffic", "LimitMB", 0, m_appIni), 1);
    EXPECT_EQ(platform::GetPrivateProfileInt("traffic", "BillingDay", 0, m_appIni), 31);
    EXPECT_EQ(Page().TrafficLimit().limitMB, 1u);
    EXPECT_FALSE(log->lbl_month()->isHidden());
    log->Open();
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("statistics-allowance"));

    // 524288 + 524288 = 1048576 bytes, exactly the 1 MB allowance. With DisconnectAtLimit ticked,
    // the next update ends the connection.
    m_dialUp.setCounters("524288", "524288");
    Page().LinkDataUpdateTimer();
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Idle)) << "the allowance is used up";
    EXPECT_EQ(m_dialogs.Shown().back().text, GetString(6125_msg));
}

} // namespace
