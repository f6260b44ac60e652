// The network page and the manual selection window against the simulated card.
#include "RecordingHost.h"
#include "SimCardEngine.h"

#include "settings/TStatusWindow.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setnetselectfrm.h"

#include "controls/TImButton.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class NetworkPageTest : public testing::Test {
protected:
    NetworkPageTest() { SetResStringManager(&m_texts); }
    void Start(const std::string& scenario)
    {
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir.path().toStdString()));
        m_sim = std::make_unique<SimCardEngine>(scenario);
        ASSERT_EQ(m_sim->StartResult(), 0);
        // Searches answer at once unless the scenario is about their length, so that nothing
        // but that scenario depends on how fast the simulated time runs.
        if (scenario != "slow-listing")
            m_sim->Card().update([](modemsim::CardModel& m) { m.network().setSearchDuration({}); });
        m_page = std::make_unique<TSet_netform>(&m_panel, m_host, RealCardEngine());
        m_manual = std::make_unique<TManual_Set>(m_host, RealCardEngine());
        m_page->SetManualWindow(m_manual.get());
        m_manual->SetNetworkPage(m_page.get());
        m_page->DeviceStateChanged(DeviceState::Ready);
        ASSERT_TRUE(Settle());
    }
    ~NetworkPageTest() override
    {
        m_manual.reset();
        m_page.reset();
        m_sim.reset();
        SetProcessSettingsStore(nullptr);
        SetResStringManager(nullptr);
    }

    // Runs until no engine call of the page or the window is under way; with a step, the
    // simulated time runs on meanwhile.
    bool Settle(std::chrono::milliseconds step = {})
    {
        return RunUntil([&] { return m_page->PendingCalls() == 0 && (!m_manual || m_manual->PendingCalls() == 0); },
                        step.count() ? &m_sim->Clock() : nullptr, step);
    }
    std::uint8_t EngineMode()
    {
        std::uint8_t mode = 99;
        EXPECT_EQ(RealCardEngine().GetNetworkSelectMode(mode), 0);
        return mode;
    }
    bool Shows(int message) const
    {
        for (const ShownDialog& shown : m_dialogs.Shown()) {
            if (shown.text == GetString(MsgId{message}))
                return true;
        }
        return false;
    }
    QTreeWidgetItem* RowOf(const QString& id, const QString& technology) const
    {
        QTreeWidget* list = m_manual->OperatorList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->text(2) == id && row->text(3) == technology)
                return row;
        }
        return nullptr;
    }
    void OpenManualAndSearch()
    {
        m_page->ManualRadio()->setChecked(true);
        ASSERT_TRUE(m_page->ApplyButton()->isEnabled());
        m_page->ApplyButtonClick();
        EXPECT_FALSE(m_host.settingsEntry);
        EXPECT_FALSE(m_host.powerMenus);
        ASSERT_TRUE(Settle());
    }

    TResStringManager m_texts{QStringLiteral(PROJECT_SOURCE_DIR "/language")};
    ScriptedDialogService m_dialogs;
    QTemporaryDir m_dir;
    QWidget m_panel;
    RecordingHost m_host;
    std::unique_ptr<SimCardEngine> m_sim;
    std::unique_ptr<TSet_netform> m_page;
    std::unique_ptr<TManual_Set> m_manual;
};

TEST_F(NetworkPageTest, ApplyingAnAutomaticModeReachesTheModemOnce)
{
    Start("ready");
    EXPECT_TRUE(m_page->AutomaticRadio()->isChecked());
    EXPECT_FALSE(m_page->ApplyButton()->isEnabled());

    m_page->AutoChoiceRadio(AutoChoice::Prefer2G)->click();
    ASSERT_TRUE(m_page->ApplyButton()->isEnabled());
    m_page->ApplyButtonClick();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(3033));
    EXPECT_EQ(EngineMode(), 1);
    EXPECT_EQ(AllConfig().autoNetType(), 2);
    EXPECT_FALSE(m_page->ApplyButton()->isEnabled());
}

TEST_F(NetworkPageTest, ManualSearchListsTheOperatorsAndRegistersOnTheChosenOne)
{
    Start("ready");
    OpenManualAndSearch();
    ASSERT_EQ(m_manual->OperatorList()->topLevelItemCount(), 5);
    EXPECT_FALSE(m_manual->StatusWindow()->isVisible());
    EXPECT_EQ(RowOf(QStringLiteral("46000"), QStringLiteral("3G"))->text(0), GetString(3011_msg));

    m_manual->OperatorList()->setCurrentItem(RowOf(QStringLiteral("46007"), QStringLiteral("2G")));
    m_manual->Apply_BtnClick();
    EXPECT_TRUE(Shows(3015));

    m_manual->OperatorList()->setCurrentItem(RowOf(QStringLiteral("46001"), QStringLiteral("2G")));
    m_manual->Apply_BtnClick();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(3013));
    EXPECT_EQ(EngineMode(), 0);
    EXPECT_TRUE(m_page->ManualRadio()->isChecked());
    EXPECT_TRUE(m_host.settingsEntry);
    EXPECT_TRUE(m_host.powerMenus);

    // Back to automatic: sent although the automatic choice is the one applied before.
    m_page->AutomaticRadio()->setChecked(true);
    ASSERT_TRUE(m_page->ApplyButton()->isEnabled());
    m_page->ApplyButtonClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(EngineMode(), 5);
}

TEST_F(NetworkPageTest, ExitAfterASearchPutsTheAutomaticModeBack)
{
    Start("ready");
    OpenManualAndSearch();
    m_manual->Cancel_BtnClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(EngineMode(), 5);
    EXPECT_TRUE(m_page->AutomaticRadio()->isChecked());
    EXPECT_EQ(AllConfig().netSelectMode(), 0);
    EXPECT_FALSE(m_page->ApplyButton()->isEnabled());
    EXPECT_TRUE(m_host.settingsEntry);
}

TEST_F(NetworkPageTest, ABusyNetworkLeavesTheListEmptyAndTheWindowClosable)
{
    Start("busy-network");
    OpenManualAndSearch();
    EXPECT_EQ(m_manual->OperatorList()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_manual->StatusWindow()->isVisible());
    EXPECT_TRUE(m_manual->Cancel_Btn()->isEnabled());
    EXPECT_FALSE(m_manual->Apply_Btn()->isEnabled());
}

TEST_F(NetworkPageTest, ASlowSearchKeepsTheWindowOpenUntilTheUserGivesUp)
{
    Start("slow-listing");
    m_page->ManualRadio()->setChecked(true);
    m_page->ApplyButtonClick();
    m_manual->show();
    // While the 45-second search runs the window is searching and will not close.
    for (int round = 0; round < 200; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    ASSERT_EQ(m_manual->PendingCalls(), 1);
    m_manual->close();
    EXPECT_TRUE(m_manual->isVisible());
    EXPECT_FALSE(m_manual->Cancel_Btn()->isEnabled());

    // Giving up closes the window at once; the automatic mode goes back once the modem is free.
    m_manual->StatusWindow()->CancelButton()->click();
    EXPECT_FALSE(m_manual->isVisible());
    EXPECT_TRUE(m_host.settingsEntry);
    // The search ends 45 simulated seconds after it began. The clock moves a second at a time and
    // only once the threads had their turn, so the commands queued behind the search never see
    // a jump past their own time-out.
    ASSERT_TRUE(RunUntil([&] {
        m_sim->Clock().advance(std::chrono::seconds(1));
        return RunUntil([&] { return m_manual->PendingCalls() == 0; }, nullptr, {}, 100);
    }, nullptr, {}, 60000));
    EXPECT_EQ(m_manual->OperatorList()->topLevelItemCount(), 0);
    EXPECT_EQ(EngineMode(), 5);
    EXPECT_TRUE(m_page->AutomaticRadio()->isChecked());
}

} // namespace
