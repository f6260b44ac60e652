// The sound page: choosing, playing and resetting the alert sounds, and its start-up options.
#include "settings/SettingsHost.h"
#include "settings/Ui_updatefrm.h"
#include "sound/Ui_setsoundfrm.h"

#include "controls/TImButton.h"
#include "engine/settings/Settings.h"
#include "platform/core/ProfileIni.h"
#include "ui_common/ScriptedDialogService.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records each path handed to PreviewSound so a test can see what was played; every other host
// call does nothing.
class PreviewHost final : public SettingsHost {
public:
    QWidget* MainWindow() override { return &m_window; }
    void RefreshTitle() override {}
    void PostDeviceState(DeviceState) override {}
    void EnablePowerMenus() override {}
    void DisablePowerMenus() override {}
    void SetSettingsEntryEnabled(bool) override {}
    void PreviewSound(const QString& path) override { previews.push_back(path); }
    void StopPreview() override {}

    std::vector<QString> previews;

private:
    QWidget m_window;
};

class SoundPageTest : public testing::Test {
protected:
    // Points the process-wide settings store at the scratch folder before the page is built, so
    // the page reads and writes only scratch files. The file chooser returns m_chosen for any
    // sound, so a test sets m_chosen before calling ChooseClick.
    SoundPageTest()
    {
        SetProcessSettingsStore(std::make_unique<SettingsStore>(m_dir.path().toStdString()));
        m_page = std::make_unique<TSet_soundform>(&m_panel, m_host, Options(), &m_launcher);
        m_page->SetFileChooser([this](AlertSound) { return m_chosen; });
        m_panel.show();
    }
    // The page is destroyed first, while the store it was built against is still set, and only
    // then is the store cleared.
    ~SoundPageTest() override
    {
        m_page.reset();
        SetProcessSettingsStore(nullptr);
    }
    // Joins the scratch folder and a name; for example, "app.ini" gives "<scratch>/app.ini".
    std::string Path(const char* name) const { return (m_dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    // Each call builds a fresh StartupOptions over the same scratch files, so a test can check
    // what Apply left on disk.
    StartupOptions Options() const
    {
        return StartupOptions(Path("app.ini"), Path("update.ini"),
                              AutostartEntry(m_dir.path() + QStringLiteral("/autostart"), QStringLiteral("modemdesk.desktop")),
                              QStringLiteral("/usr/bin/modemdesk"));
    }

    // m_dir is declared first, so it exists before m_launcher's initializer calls Path and
    // outlives every other member.
    QTemporaryDir m_dir;
    ScriptedDialogService m_dialogs;
    PreviewHost m_host;
    QWidget m_panel;
    // The update-check form works over the scratch update.ini, and the page is handed it. Tests
    // read IsTimerRunning to see whether Apply started or stopped the check.
    TSetDownloadForm m_launcher{nullptr, Path("update.ini"), QUrl(QStringLiteral("https://example.org/releases"))};
    std::unique_ptr<TSet_soundform> m_page;
    QString m_chosen;
};

TEST_F(SoundPageTest, AChosenSoundPlaysAndIsKeptAndDefaultGoesBackToTheFactorySound)
{
    m_page->show();
    // Nothing has changed yet, so there is nothing to apply.
    EXPECT_FALSE(m_page->ApplyButton()->isEnabled());
    m_chosen = QStringLiteral("/home/me/sounds/ping.ogg");
    m_page->ChooseClick(AlertSound::NewMessage);
    EXPECT_EQ(m_page->SoundFileLabel(AlertSound::NewMessage)->toolTip(), m_chosen);
    m_page->PlayClick(AlertSound::NewMessage);
    EXPECT_EQ(m_host.previews, std::vector<QString>{m_chosen});
    // With m_chosen empty the chooser returns an empty path. Apply must still be enabled after
    // this step, because the new-message sound changed.
    m_chosen.clear();
    m_page->ChooseClick(AlertSound::IncomingCall);
    m_page->DefaultClick(AlertSound::InternetConnected);
    ASSERT_TRUE(m_page->ApplyButton()->isEnabled());
    m_page->ApplyButtonClick();
    // Apply writes the chosen path both into AllConfig and where GetSoundPath reads it.
    EXPECT_EQ(AllConfig().soundPath(SoundSlot::NewMessage), "/home/me/sounds/ping.ogg");
    std::string played;
    GetSoundPath(played, SettingsStore::NewMessageSound);
    EXPECT_EQ(played, "/home/me/sounds/ping.ogg");

    // Default for the new-message sound goes back to the factory bird.wav once applied.
    m_page->DefaultClick(AlertSound::NewMessage);
    m_page->ApplyButtonClick();
    GetSoundPath(played, SettingsStore::NewMessageSound);
    EXPECT_EQ(played, "./resource/sound/wav/bird.wav");
}

TEST_F(SoundPageTest, ApplyMirrorsTheLaunchOptionInTheAutostartEntryAndStartsTheUpdateCheck)
{
    // The flag is set in app.ini before the page is shown again; the check below expects the page
    // to have read it on show.
    platform::WritePrivateProfileString("automatically connect to the internet", "yes", "1", Path("app.ini"));
    m_page->hide();
    m_page->show();
    EXPECT_TRUE(m_page->chkAutoConnectInternet()->isChecked());
    // The click turns launch-at-login on from unchecked, so Apply must create the autostart entry.
    m_page->chkLaunchAutoWindows()->click();
    m_page->chkAutoCheckUpdate()->setChecked(true);
    m_page->ApplyButtonClick();
    EXPECT_TRUE(Options().Entry().Exists());
    EXPECT_EQ(platform::GetPrivateProfileInt("automatically connect to the internet", "yes", 0, Path("app.ini")), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("CONFIG", "UseUpdate", "", 255, Path("update.ini")), "1");
    EXPECT_TRUE(m_launcher.IsTimerRunning());
    // After Apply there are no pending changes, so the button goes off.
    EXPECT_FALSE(m_page->ApplyButton()->isEnabled());

    m_page->hide();
    m_page->show();
    // On the next show the box reflects the entry Apply made. Unchecking it and turning the update
    // check off must remove the entry and stop the timer.
    EXPECT_TRUE(m_page->chkLaunchAutoWindows()->isChecked());
    m_page->chkLaunchAutoWindows()->click();
    m_page->chkAutoCheckUpdate()->setChecked(false);
    m_page->ApplyButtonClick();
    EXPECT_FALSE(Options().Entry().Exists());
    EXPECT_FALSE(m_launcher.IsTimerRunning());
}

} // namespace
