// The settings pages inside the real main window against the simulated card: the Settings
// button's menu, the network page's apply and manual registration, and the call and connection
// notices that the main window passes on.
#include "MainTestSupport.h"

#include "app/Ui_mainfrm.h"
#include "app/pages/AppWindows.h"
#include "app/pages/SettingsWindows.h"
#include "controls/TImButton.h"
#include "controls/TImPanel.h"
#include "engine/card/CardEngine.h"
#include "modemsim/model/CardModel.h"
#include "settings/Ui_setmenufrm.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setnetselectfrm.h"
#include "settings/Ui_setsecurityfrm.h"
#include "ui_common/ScriptedDialogService.h"
#include "ui_common/TResStringManager.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

class SettingsMainformTest : public testing::Test {
protected:
    SettingsMainformTest()
    {
        SetResStringManager(&m_texts);
        m_sim = std::make_unique<SimulatedEngine>("ready");
        // Operator searches answer at once, so nothing here depends on how fast simulated time runs.
        m_sim->Card().update([](modemsim::CardModel& m) { m.network().setSearchDuration({}); });
        m_mainform = std::make_unique<TMainform>(&m_calls);
        m_windows = std::make_unique<AppWindows>(m_mainform.get(), m_mainform->ContentPanel());
        m_mainform->SetWindows(m_windows.get());
        m_mainform->show();
        Drain();
    }
    ~SettingsMainformTest() override
    {
        m_windows.reset();
        m_mainform.reset();
        m_sim.reset();
        Drain();
        SetResStringManager(nullptr);
    }

    DeviceState State() const { return m_mainform->GetDeviceState(); }
    bool RunToReady()
    {
        return PumpUntil([&] {
            m_sim->Clock().advance(std::chrono::milliseconds(500));
            if (State() == DS::SimAccepted)
                m_mainform->StateMachine().Timer_SimStateTimer();
            Drain();
            return State() == DS::Ready;
        });
    }
    SettingsWindows& Settings() const { return *m_windows->Settings(); }
    bool Settled() const
    {
        return PumpUntil([&] { return Settings().NetworkPage()->PendingCalls() == 0 && Settings().ManualWindow()->PendingCalls() == 0; });
    }
    bool Shows(MsgId message) const
    {
        for (const ShownDialog& shown : m_dialogs.Shown()) {
            if (shown.text == GetString(message))
                return true;
        }
        return false;
    }
    std::uint8_t EngineMode() const
    {
        std::uint8_t mode = 99;
        EXPECT_EQ(RealCardEngine().GetNetworkSelectMode(mode), 0);
        return mode;
    }

    TResStringManager m_texts{QStringLiteral(PROJECT_SOURCE_DIR "/language")};
    ScriptedDialogService m_dialogs;
    ScriptedCardEngine m_calls{RealCardEngine()};
    std::unique_ptr<SimulatedEngine> m_sim;
    std::unique_ptr<TMainform> m_mainform;
    std::unique_ptr<AppWindows> m_windows;
};

TEST_F(SettingsMainformTest, TheSettingsButtonOpensTheMenuOnTheProfilesWithThePinControlsOn)
{
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(Settled());
    m_mainform->PageButton(TMainform::Settings)->click();
    TSetMenuForm* menu = Settings().Menu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->Selected(), TSetMenuForm::Cfgfile);
    EXPECT_TRUE(menu->MenuButton(TSetMenuForm::Cfgfile)->font().bold());
    EXPECT_TRUE(Settings().SecurityPage()->CheckBox_EnablePIN()->isEnabled());

    menu->MenuButton(TSetMenuForm::Netcfg)->click();
    EXPECT_TRUE(Settings().NetworkPage()->isVisible());
    EXPECT_TRUE(Settings().NetworkPage()->RadioGroup_NetOpt()->isEnabled());
    Settings().NetworkPage()->CancelButton()->click();
    EXPECT_EQ(menu->Selected(), TSetMenuForm::Cfgfile);
}

TEST_F(SettingsMainformTest, TheNetworkPageAppliesAndRegistersThroughTheRealWindow)
{
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(Settled());
    m_mainform->OpenPage(TMainform::Settings);
    Settings().Menu()->ButtonClick(TSetMenuForm::Netcfg);
    TSet_netform* page = Settings().NetworkPage();

    page->AutoChoiceRadio(AutoChoice::Prefer3G)->click();
    page->ApplyButton()->click();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Shows(3033_msg));
    EXPECT_EQ(EngineMode(), 2);

    page->ManualRadio()->click();
    page->ApplyButton()->click();
    EXPECT_FALSE(m_mainform->PageButton(TMainform::Settings)->isEnabled());
    ASSERT_TRUE(Settled());
    TManual_Set* manual = Settings().ManualWindow();
    ASSERT_GT(manual->OperatorList()->topLevelItemCount(), 0);
    for (int i = 0; i < manual->OperatorList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = manual->OperatorList()->topLevelItem(i);
        if (row->text(2) == QLatin1String("46001") && row->text(3) == QLatin1String("3G"))
            manual->OperatorList()->setCurrentItem(row);
    }
    manual->Apply_Btn()->click();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Shows(3013_msg));
    EXPECT_EQ(EngineMode(), 0);
    EXPECT_TRUE(m_mainform->PageButton(TMainform::Settings)->isEnabled());
}

TEST_F(SettingsMainformTest, ACallOrAConnectionDisablesTheDeviceControlsUntilItEnds)
{
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(Settled());
    TSet_netform* page = Settings().NetworkPage();
    TSet_securityform* security = Settings().SecurityPage();
    ASSERT_TRUE(page->RadioGroup_NetOpt()->isEnabled());

    PostMessage(m_mainform->handle(), WM_CALL_STATE, static_cast<WPARAM>(CallState::Active), 0);
    Drain();
    EXPECT_FALSE(page->RadioGroup_NetOpt()->isEnabled());
    EXPECT_FALSE(security->CheckBox_EnablePIN()->isEnabled());
    PostMessage(m_mainform->handle(), WM_CALL_STATE, static_cast<WPARAM>(CallState::Idle), 0);
    Drain();
    EXPECT_TRUE(page->RadioGroup_NetOpt()->isEnabled());
    EXPECT_TRUE(security->CheckBox_EnablePIN()->isEnabled());

    PostMessage(m_mainform->handle(), WM_DATA_STATE, static_cast<WPARAM>(ConnectionState::Connected), 0);
    Drain();
    EXPECT_TRUE(TSet_netform::DataBusy());
    m_mainform->OpenPage(TMainform::Settings);
    EXPECT_FALSE(security->CheckBox_EnablePIN()->isEnabled());
    PostMessage(m_mainform->handle(), WM_DATA_STATE, static_cast<WPARAM>(ConnectionState::Idle), 0);
    Drain();
    EXPECT_FALSE(TSet_netform::DataBusy());
}

} // namespace
