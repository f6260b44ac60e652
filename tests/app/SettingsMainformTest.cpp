// The settings pages inside the real main window against the simulated card: the Settings
// button's menu, the network page's apply and manual registration, and the call and connection
// notices that the main window passes on.
#include "MainWindowFixture.h"

#include "app/pages/SettingsWindows.h"
#include "engine/card/CardEngine.h"
#include "modemsim/model/CardModel.h"
#include "settings/Ui_setmenufrm.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setnetselectfrm.h"
#include "settings/Ui_setsecurityfrm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using DS = DeviceState;

// Each test opens the real main window against the simulated "ready" card, with the main window
// shown first.
class SettingsMainformTest : public MainWindowFixture {
protected:
    SettingsMainformTest()
    {
        // Operator searches answer at once, so nothing here depends on how fast simulated time runs.
        OpenMainWindow("ready", {.shown = Shown::First, .prepareCard = [](modemsim::SimulatedCard& card) {
                                     // A zero search duration lets the manual operator list fill
                                     // without waiting on simulated time.
                                     card.update([](modemsim::CardModel& m) { m.network().setSearchDuration({}); });
                                 }});
    }

    SettingsWindows& Settings() const { return *m_windows->Settings(); }
    bool Settled() const
    {
        // Pumps events until neither the network page nor the manual window has a card call in
        // flight; returns false if PumpUntil gives up first.
        return PumpUntil([&] { return Settings().NetworkPage()->PendingCalls() == 0 && Settings().ManualWindow()->PendingCalls() == 0; });
    }
    std::uint8_t EngineMode() const
    {
        // The start value 99 is neither of the modes the tests expect (2 and 0), so a read that
        // leaves mode untouched cannot pass; the EXPECT also requires the call to return 0.
        std::uint8_t mode = 99;
        EXPECT_EQ(RealCardEngine().GetNetworkSelectMode(mode), 0);
        return mode;
    }
};

TEST_F(SettingsMainformTest, TheSettingsButtonOpensTheMenuOnTheProfilesWithThePinControlsOn)
{
    ASSERT_TRUE(RunToReady());
    ASSERT_TRUE(Settled());
    // Clicking the page button must open the menu on the profiles entry, shown in bold.
    m_mainform->PageButton(TMainform::Settings)->click();
    TSetMenuForm* menu = Settings().Menu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->Selected(), TSetMenuForm::Cfgfile);
    EXPECT_TRUE(menu->MenuButton(TSetMenuForm::Cfgfile)->font().bold());
    EXPECT_TRUE(Settings().SecurityPage()->CheckBox_EnablePIN()->isEnabled());

    menu->MenuButton(TSetMenuForm::Netcfg)->click();
    EXPECT_TRUE(Settings().NetworkPage()->isVisible());
    EXPECT_TRUE(Settings().NetworkPage()->RadioGroup_NetOpt()->isEnabled());
    // Cancel on the network page must return the menu to the profiles entry.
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

    // Applying Prefer3G must show message 3033 and set the engine's select mode to 2.
    page->AutoChoiceRadio(AutoChoice::Prefer3G)->click();
    page->ApplyButton()->click();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(WasShown(GetString(3033_msg)));
    EXPECT_EQ(EngineMode(), 2);

    page->ManualRadio()->click();
    page->ApplyButton()->click();
    // This is checked before Settled, while the operator search is in flight, and the Settings
    // button must be disabled for that time.
    EXPECT_FALSE(m_mainform->PageButton(TMainform::Settings)->isEnabled());
    ASSERT_TRUE(Settled());
    TManual_Set* manual = Settings().ManualWindow();
    ASSERT_GT(manual->OperatorList()->topLevelItemCount(), 0);
    // Picks the row whose code column is 46001 and whose type column is 3G; if several match, the
    // last one wins.
    for (int i = 0; i < manual->OperatorList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = manual->OperatorList()->topLevelItem(i);
        if (row->text(2) == QLatin1String("46001") && row->text(3) == QLatin1String("3G"))
            manual->OperatorList()->setCurrentItem(row);
    }
    manual->Apply_Btn()->click();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(WasShown(GetString(3013_msg)));
    // Manual registration must set mode 0 and enable the Settings button again.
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

    // Call states arrive as posted window messages, and Drain delivers them before the controls
    // are checked.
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
    // DataBusy is static, so the connection state is shared by every network page.
    EXPECT_TRUE(TSet_netform::DataBusy());
    m_mainform->OpenPage(TMainform::Settings);
    // Opening the settings page during a connection must not enable the PIN control again.
    EXPECT_FALSE(security->CheckBox_EnablePIN()->isEnabled());
    PostMessage(m_mainform->handle(), WM_DATA_STATE, static_cast<WPARAM>(ConnectionState::Idle), 0);
    Drain();
    EXPECT_FALSE(TSet_netform::DataBusy());
}

} // namespace
