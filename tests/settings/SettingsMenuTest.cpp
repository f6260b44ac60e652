// The settings menu's selection lock and device-control rule, and the update launcher.
#include "RecordingHost.h"

#include "settings/Ui_setmenufrm.h"
#include "settings/Ui_setnetfrm.h"
#include "settings/Ui_setsecurityfrm.h"
#include "settings/Ui_updatefrm.h"

#include "controls/TImButton.h"
#include "engine/card/CardEngine.h"
#include "engine/settings/Settings.h"
#include "platform/core/ProfileIni.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SettingsMenuTest : public testing::Test {
protected:
    // The pages are children of m_panel, which deletes them; the raw pointers do not own them.
    // m_panel is declared after m_host, so it is destroyed first, while the host given to the
    // pages still exists.
    SettingsMenuTest()
    {
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir.path().toStdString()));
        m_network = new TSet_netform(&m_panel, m_host, RealCardEngine());
        m_security = new TSet_securityform(&m_panel, m_host, RealCardEngine());
        m_profiles = new QWidget(&m_panel);
        m_menu = new TSetMenuForm(&m_panel);
        // The profile page is a plain widget; the network and security pages go through their own
        // setters.
        m_menu->SetPage(TSetMenuForm::Cfgfile, m_profiles);
        m_menu->SetNetworkPage(m_network);
        m_menu->SetSecurityPage(m_security);
        // The panel is shown so that the isVisible checks can pass.
        m_panel.show();
    }
    ~SettingsMenuTest() override
    {
        // The data state is put back to Idle before the store is cleared, whatever a test left it
        // in.
        m_network->OnDataState(ConnectionState::Idle);
        SetProcessSettingsStore(nullptr);
    }

    QTemporaryDir m_dir;
    RecordingHost m_host;
    QWidget m_panel;
    TSet_netform* m_network = nullptr;
    TSet_securityform* m_security = nullptr;
    QWidget* m_profiles = nullptr;
    TSetMenuForm* m_menu = nullptr;
};

TEST_F(SettingsMenuTest, TheSelectedButtonIgnoresTheMouseUntilAnotherPageIsChosen)
{
    // Opening from navigation selects the profile button and shows it bold.
    m_menu->OpenFromNavigation();
    ASSERT_EQ(m_menu->Selected(), TSetMenuForm::Cfgfile);
    EXPECT_TRUE(m_menu->MenuButton(TSetMenuForm::Cfgfile)->font().bold());

    // QTest::mouseClick sends a real mouse event, unlike calling ButtonClick.
    QTest::mouseClick(m_menu->MenuButton(TSetMenuForm::Netcfg), Qt::LeftButton);
    EXPECT_EQ(m_menu->Selected(), TSetMenuForm::Netcfg);
    EXPECT_FALSE(m_menu->MenuButton(TSetMenuForm::Cfgfile)->font().bold());
    EXPECT_TRUE(m_network->isVisible());

    // Clicking the selected button again does not bring its page back to the front.
    m_profiles->raise();
    QTest::mouseClick(m_menu->MenuButton(TSetMenuForm::Netcfg), Qt::LeftButton);
    EXPECT_EQ(m_panel.children().last(), m_profiles);

    // Run directly, the profile button works whether or not it is selected.
    m_menu->CfgfileButtonClick();
    // Two direct calls in a row both go through, even though the button is already selected.
    m_menu->CfgfileButtonClick();
    EXPECT_EQ(m_menu->Selected(), TSetMenuForm::Cfgfile);

    m_menu->ButtonClick(TSetMenuForm::Restorecfg);
    // The loop assumes the Button values from Cfgfile to Soundcfg are contiguous.
    for (int i = TSetMenuForm::Cfgfile; i <= TSetMenuForm::Soundcfg; ++i) {
        EXPECT_FALSE(m_menu->MenuButton(static_cast<TSetMenuForm::Button>(i))->font().bold());
        EXPECT_TRUE(m_menu->MenuButton(static_cast<TSetMenuForm::Button>(i))->isEnabled());
    }
}

TEST_F(SettingsMenuTest, TheSecurityPageFollowsTheDeviceStateAndTheDataConnection)
{
    m_security->DeviceStateChanged(DeviceState::Offline);
    m_menu->DeviceStateChanged(DeviceState::Offline);
    // While offline, PIN controls forced on stay enabled when the security page is opened.
    m_security->SetPinControlsEnabled(true);
    m_menu->ButtonClick(TSetMenuForm::Safecfg);
    EXPECT_TRUE(m_security->CheckBox_EnablePIN()->isEnabled());

    m_menu->DeviceStateChanged(DeviceState::Ready);
    m_network->OnDataState(ConnectionState::Connected);
    // The rule is applied when the page is opened, so the test switches away and back after each
    // change: Ready with a connected data state disables both PIN controls, and Idle enables them
    // again.
    m_menu->ButtonClick(TSetMenuForm::Cfgfile);
    m_menu->ButtonClick(TSetMenuForm::Safecfg);
    EXPECT_FALSE(m_security->CheckBox_EnablePIN()->isEnabled());
    EXPECT_FALSE(m_security->ImButton_ModPIN()->isEnabled());

    m_network->OnDataState(ConnectionState::Idle);
    m_menu->ButtonClick(TSetMenuForm::Cfgfile);
    m_menu->ButtonClick(TSetMenuForm::Safecfg);
    EXPECT_TRUE(m_security->CheckBox_EnablePIN()->isEnabled());
    EXPECT_TRUE(m_security->ImButton_ModPIN()->isEnabled());
}

class UpdateLauncherFormTest : public testing::Test {
protected:
    // Each test gets its own ini file in a fresh temporary folder.
    std::string Ini() const { return (m_dir.path() + QStringLiteral("/update.ini")).toStdString(); }
    QTemporaryDir m_dir;
    QWidget m_main;
};

TEST_F(UpdateLauncherFormTest, OpensTheReleasePageOnceOnTheHundredAndTwentyFirstTick)
{
    TSetDownloadForm launcher(&m_main, Ini(), QUrl(QStringLiteral("https://example.org/releases")));
    std::vector<QString> opened;
    launcher.SetOpener([&](const QUrl& url) {
        opened.push_back(url.toString());
        // At the moment the page is opened, UpdateNow must already read 0.
        EXPECT_EQ(platform::GetPrivateProfileString("CONFIG", "UpdateNow", "", 255, Ini()), "0");
    });
    EXPECT_FALSE(launcher.IsTimerRunning());
    platform::WritePrivateProfileString("CONFIG", "UpdateNow", "1", Ini());

    // The second StartCheck restarts the count. 60 ticks before it plus 120 after open nothing,
    // and only the 121st tick after the restart opens the page.
    launcher.StartCheck(true);
    for (int tick = 0; tick < 60; ++tick)
        launcher.secondTimerTimer();
    launcher.StartCheck(true);
    for (int tick = 0; tick < 120; ++tick)
        launcher.secondTimerTimer();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(launcher.IsTimerRunning());
    launcher.secondTimerTimer();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("https://example.org/releases")});
    EXPECT_FALSE(launcher.IsTimerRunning());
}

TEST_F(UpdateLauncherFormTest, ANotDueCheckStopsWithoutOpening)
{
    // With updates on, type 3 and a last update time that is not due against the injected today,
    // the check must not open.
    platform::WritePrivateProfileString("CONFIG", "UseUpdate", "1", Ini());
    platform::WritePrivateProfileString("CONFIG", "UpdateType", "3", Ini());
    const QDate today(2026, 3, 15);
    platform::WritePrivateProfileString("CONFIG", "LastUpdateTime", "2026.2.13", Ini());
    TSetDownloadForm launcher(&m_main, Ini(), QUrl(QStringLiteral("https://example.org/releases")));
    launcher.SetToday([&] { return today; });
    int opened = 0;
    launcher.SetOpener([&](const QUrl&) { ++opened; });
    // The timer is already running after construction when UseUpdate is 1.
    EXPECT_TRUE(launcher.IsTimerRunning());
    // 121 ticks, the count that opens the page in the test above, open nothing here and stop the
    // timer.
    for (int tick = 0; tick < 121; ++tick)
        launcher.secondTimerTimer();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(launcher.IsTimerRunning());
}

} // namespace
