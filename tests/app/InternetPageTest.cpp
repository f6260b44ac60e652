// The Internet page inside the real main window against the simulated card: the automatic
// connection at registration, the traffic, the tray's summary, the close refusal while
// connected, the hang-up and the log entry, dialled through pppd's stand-in and real chat.
#include "MainTestSupport.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "dataconn/TrafficLimitDialog.h"
#include "dataconn/Ui_dataconnect.h"
#include "dataconn/Ui_dataconnectlog.h"
#include "devengine/devctl.h"
#include "engine/settings/Settings.h"
#include "modemsim/transport/SimDataPort.h"
#include "platform/core/ProfileIni.h"
#include "tests/support/Shots.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class InternetPageTest : public testing::Test {
protected:
    InternetPageTest()
    {
        std::string pattern = ::testing::TempDir() + "internet-XXXXXX";
        m_root = ::mkdtemp(pattern.data());
        ::setenv("MODEMDESK_STANDIN_NET", (m_root / "net").c_str(), 1);
        ::setenv("MODEMDESK_STANDIN_RUN", (m_root / "run").c_str(), 1);
        fs::create_directories(m_root / "run");
        SetResStringManager(&m_english);
    }
    ~InternetPageTest() override
    {
        m_windows.reset();
        m_mainform.reset();
        m_dataPort.reset();
        m_sim.reset();
        Drain();
        for (const char* key : {"Pppd", "NetRoot", "RunRoot", "DataDir"})
            platform::WritePrivateProfileString("dialup", key, "", m_appIni);
        platform::WritePrivateProfileString("device", "DataPort", "", m_appIni);
        for (const char* key : {"LimitMB", "BillingDay", "NoticePercent", "DisconnectAtLimit"})
            platform::WritePrivateProfileString("traffic", key, "", m_appIni);
        platform::WritePrivateProfileString("automatically connect to the internet", "yes", "0", m_appIni);
        fs::remove_all(m_root);
        SetResStringManager(nullptr);
    }

    void Start(bool automatic)
    {
        m_sim = std::make_unique<SimulatedEngine>("ready");
        m_dataPort = std::make_unique<modemsim::SimDataPort>(m_sim->Card());
        m_appIni = TMainform::BesideExecutable("app.ini");
        platform::WritePrivateProfileString("dialup", "Pppd", MODEMDESK_PPPD_STANDIN, m_appIni);
        platform::WritePrivateProfileString("dialup", "NetRoot", (m_root / "net").string(), m_appIni);
        platform::WritePrivateProfileString("dialup", "RunRoot", (m_root / "run").string(), m_appIni);
        platform::WritePrivateProfileString("dialup", "DataDir", (m_root / "ppp").string(), m_appIni);
        platform::WritePrivateProfileString("device", "DataPort", m_dataPort->path(), m_appIni);
        platform::WritePrivateProfileString("automatically connect to the internet", "yes", automatic ? "1" : "0",
                                            m_appIni);
        platform::WritePrivateProfileString("first connect to the internet", "yes", "1", m_appIni);
        m_mainform = std::make_unique<TMainform>(&m_calls);
        m_windows =
            std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel(), m_mainform->DataEnvironment());
        m_mainform->SetWindows(m_windows.get());
        NetConfigRecord& p = DefaultProfile();
        p.setText(NetConfigRecord::Name, "Operator web");
        p.setText(NetConfigRecord::DialNumber, "*99***1#");
        p.setText(NetConfigRecord::ApnMode, "0");
        p.setText(NetConfigRecord::Apn, "internet");
        p.setText(NetConfigRecord::PdpType, "IP");
        p.setText(NetConfigRecord::AskCredentials, "0");
        Drain();
    }

    TData_connectform& Page() { return *m_mainform->DataForm(); }

    bool RunToReady()
    {
        return PumpUntil([&] {
            m_sim->Clock().advance(std::chrono::milliseconds(500));
            if (m_mainform->GetDeviceState() == DeviceState::SimAccepted)
                m_mainform->StateMachine().Timer_SimStateTimer();
            Drain();
            return m_mainform->GetDeviceState() == DeviceState::Ready;
        });
    }

    // pppd is a real process: its news arrive on their own time.
    bool RunUntilConnection(ConnectionState state)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (Page().State() != state && elapsed.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            platform::ProcessPendingMessages();
        }
        Drain();
        return Page().State() == state;
    }

    TResStringManager m_english{QStringLiteral(MODEMDESK_LANGUAGE_DIR)};
    fs::path m_root;
    std::string m_appIni;
    ScriptedDialogService m_dialogs;
    ScriptedCardEngine m_calls{RealCardEngine()};
    std::unique_ptr<SimulatedEngine> m_sim;
    std::unique_ptr<modemsim::SimDataPort> m_dataPort;
    std::unique_ptr<TMainform> m_mainform;
    std::unique_ptr<AppWindows> m_windows;
};

TEST_F(InternetPageTest, ConnectsAtRegistrationShowsTrafficRefusesCloseAndHangsUp)
{
    Start(true);
    const int loggedBefore = std::max(0, MEC_GetCallEntryCount(4, 2));
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Connected)) << m_dialogs.Shown().size();
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 1, m_appIni), 0)
        << "the once-only flag is used up by a dial that really started";
    EXPECT_EQ(m_mainform->GetConnectionState(), ConnectionState::Connected);

    std::ofstream(m_root / "net/ppp0/statistics/tx_bytes") << "524288\n";
    std::ofstream(m_root / "net/ppp0/statistics/rx_bytes") << "1572864\n";
    m_sim->Clock().advance(std::chrono::seconds(65));
    Page().LinkDataUpdateTimer();
    EXPECT_TRUE(Page().DataTimeLabel()->text().contains(QStringLiteral("01"))) << Page().DataTimeLabel()->text().toStdString();
    EXPECT_TRUE(Page().DataTrafficLabel()->text().contains(QStringLiteral("2.00"))) << Page().DataTrafficLabel()->text().toStdString();
    EXPECT_TRUE(m_mainform->DataWindowExists());
    EXPECT_FALSE(m_mainform->DataStatusText().isEmpty());
    m_mainform->ShowInternetPage();
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("internet-connected"));

    int accepted = 0;
    QObject::connect(m_mainform.get(), &TMainform::CloseAccepted, [&] { ++accepted; });
    m_mainform->RequestClose();
    EXPECT_EQ(accepted, 0);

    Page().ImButtonConnect()->click();
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Idle));
    EXPECT_EQ(m_mainform->GetConnectionState(), ConnectionState::Idle);
    EXPECT_EQ(MEC_GetCallEntryCount(4, 2), loggedBefore + 1);
    EXPECT_TRUE(m_mainform->DataStatusText().isEmpty());
}

TEST_F(InternetPageTest, CarrierLostReturnsToIdleOnce)
{
    Start(false);
    ASSERT_TRUE(RunToReady());
    EXPECT_EQ(platform::GetPrivateProfileInt("first connect to the internet", "yes", 0, m_appIni), 1);
    ASSERT_TRUE(m_mainform->StartDataConnection());
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Connected));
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

    auto* log = qobject_cast<TDataLogForm*>(m_windows->Window(QStringLiteral("TDataLogForm")));
    ASSERT_NE(log, nullptr);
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
    m_dialogs.OnShow({});
    EXPECT_EQ(platform::GetPrivateProfileInt("traffic", "LimitMB", 0, m_appIni), 1);
    EXPECT_EQ(platform::GetPrivateProfileInt("traffic", "BillingDay", 0, m_appIni), 31);
    EXPECT_EQ(Page().TrafficLimit().limitMB, 1u);
    EXPECT_FALSE(log->lbl_month()->isHidden());
    log->Open();
    test_support::SaveShotIfAsked(*m_mainform, QStringLiteral("statistics-allowance"));

    std::ofstream(m_root / "net/ppp0/statistics/tx_bytes") << "524288\n";
    std::ofstream(m_root / "net/ppp0/statistics/rx_bytes") << "524288\n";
    Page().LinkDataUpdateTimer();
    ASSERT_TRUE(RunUntilConnection(ConnectionState::Idle)) << "the allowance is used up";
    EXPECT_EQ(m_dialogs.Shown().back().text, GetString(6125_msg));
}

} // namespace
