/*
 * Tests StartupOptions, which stores the start-up flags in app.ini, the update switch in
 * update.ini, and launch-at-login as an autostart desktop entry, and SoundChoices, which moves the
 * alert-sound paths to and from an AllConfigRecord. Apply takes the three options in the order
 * launch-at-login, connect, check-for-updates. Read and CheckStartup let the entry's presence on
 * disk override the stored launch flag.
 */
#include "sound/SoundChoices.h"
#include "sound/StartupOptions.h"

#include "engine/settings/AllConfigRecord.h"
#include "platform/core/ProfileIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartupOptionsTest : public testing::Test {
protected:
    // These paths match the ones m_options is built with, so tests can read back what it wrote.
    std::string AppIni() const { return (m_dir.path() + QStringLiteral("/app.ini")).toStdString(); }
    std::string UpdateIni() const { return (m_dir.path() + QStringLiteral("/update.ini")).toStdString(); }
    // Reads a section's "yes" key and returns -1 when the key is absent, so a missing key is told
    // apart from 0.
    int Flag(const char* section) const { return platform::GetPrivateProfileInt(section, "yes", -1, AppIni()); }
    // Returns an empty string when the entry file cannot be opened, for example after it was
    // removed.
    QString EntryText() const
    {
        QFile file(m_options.Entry().Path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    // The program path contains a space, which exercises the quoting in Exec and the unquoted Path
    // line.
    StartupOptions m_options{AppIni(), UpdateIni(),
                             AutostartEntry(m_dir.path() + QStringLiteral("/autostart"), QStringLiteral("modemdesk.desktop")),
                             QStringLiteral("/opt/Modem Desk/modemdesk")};
};

TEST_F(StartupOptionsTest, ApplyWritesTheEntryAndTheOptionsAndRemovesTheEntryAgain)
{
    ASSERT_TRUE(m_options.Apply({true, true, true}));
    EXPECT_TRUE(m_options.Entry().Exists());
    // Exec quotes the whole program path, while Path is the folder alone, without quotes.
    EXPECT_TRUE(EntryText().contains(QStringLiteral("Exec=\"/opt/Modem Desk/modemdesk\"\n"))) << EntryText().toStdString();
    EXPECT_TRUE(EntryText().contains(QStringLiteral("Path=/opt/Modem Desk\n")));
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 1);
    // This section is read with a capital A here and in lower case below, and both give 1.
    EXPECT_EQ(Flag("Automatically connect to the internet"), 1);
    EXPECT_EQ(Flag("automatically check for updates at start-up"), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("CONFIG", "UseUpdate", "", 255, UpdateIni()), "1");

    // Launch off removes the entry and writes 0. Connect stays 1, and the update switch becomes
    // "0".
    ASSERT_TRUE(m_options.Apply({false, true, false}));
    EXPECT_FALSE(m_options.Entry().Exists());
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 0);
    EXPECT_EQ(Flag("automatically connect to the internet"), 1);
    EXPECT_EQ(platform::GetPrivateProfileString("CONFIG", "UseUpdate", "", 255, UpdateIni()), "0");
}

TEST_F(StartupOptionsTest, TheOptionFollowsAnEntryAddedOrRemovedOutsideTheProgram)
{
    ASSERT_TRUE(m_options.Apply({true, false, false}));
    // The entry is removed outside StartupOptions. Read then reports launch off and also writes 0
    // back to the app.ini flag.
    ASSERT_TRUE(QFile::remove(m_options.Entry().Path()));
    EXPECT_FALSE(m_options.Read().launchAtLogin);
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 0);

    // Write takes the entry's name, program and working folder.
    ASSERT_TRUE(m_options.Entry().Write(QStringLiteral("ModemDesk"), QStringLiteral("/usr/bin/modemdesk"), QStringLiteral("/usr/bin")));
    EXPECT_TRUE(m_options.Read().launchAtLogin);
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 1);
}

TEST_F(StartupOptionsTest, CheckStartupTakesTheEntrysPresenceOnce)
{
    // While "check start-up" is 1, CheckStartup copies the entry's presence (none yet) into the
    // launch flag and sets "check start-up" back to 0.
    platform::WritePrivateProfileString("check start-up", "yes", "1", AppIni());
    m_options.CheckStartup();
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 0);
    EXPECT_EQ(Flag("check start-up"), 0);

    ASSERT_TRUE(m_options.Entry().Write(QStringLiteral("ModemDesk"), QStringLiteral("/usr/bin/modemdesk"), QStringLiteral("/usr/bin")));
    // With "check start-up" now 0, the new entry is ignored until the flag is set again.
    m_options.CheckStartup();
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 0);
    platform::WritePrivateProfileString("check start-up", "yes", "1", AppIni());
    m_options.CheckStartup();
    EXPECT_EQ(Flag("launch automatically at Windows start-up"), 1);
}

TEST_F(StartupOptionsTest, TheEntryStartsTheProgramThatAppIniNames)
{
    // The program name is taken from app.ini's "EXE Name" section. The "$" is escaped in Exec; the
    // C++ literal "\\\\$" means the file holds two backslashes before the dollar sign.
    platform::WritePrivateProfileString("EXE Name", "EXE", "md$run", AppIni());
    platform::WritePrivateProfileString("EXE Name", "Name", "My modem", AppIni());
    ASSERT_TRUE(m_options.Apply({true, false, false}));
    EXPECT_TRUE(EntryText().contains(QStringLiteral("Exec=\"/opt/Modem Desk/md\\\\$run\"\n"))) << EntryText().toStdString();
    EXPECT_TRUE(EntryText().contains(QStringLiteral("Name=My modem\n")));
}

TEST(SoundChoicesTest, ChosenFilesAreStoredAndResetGivesTheFactoryFile)
{
    AllConfigRecord config;
    config.setSoundPath(SoundSlot::IncomingCall, "/home/me/ring.ogg");
    // A sound marked off counts as the factory sound.
    config.setSoundOff(SoundSlot::NewMessage, 1);
    SoundChoices choices;
    choices.Load(config);
    EXPECT_EQ(choices.Path(AlertSound::IncomingCall), QStringLiteral("/home/me/ring.ogg"));
    EXPECT_TRUE(choices.IsFactory(AlertSound::NewMessage));

    choices.Choose(AlertSound::NewMessage, QStringLiteral("/home/me/ping.wav"));
    // An empty choice stores the factory file, chimes.wav here.
    choices.Choose(AlertSound::InternetConnected, QString());
    choices.Reset(AlertSound::IncomingCall);
    choices.Store(config);
    EXPECT_EQ(config.soundPath(SoundSlot::NewMessage), "/home/me/ping.wav");
    // Choosing a file clears the off mark.
    EXPECT_EQ(config.soundOff(SoundSlot::NewMessage), 0);
    EXPECT_EQ(config.soundPath(SoundSlot::IncomingCall), "./resource/sound/wav/stelephone.wav");
    EXPECT_EQ(config.soundPath(SoundSlot::InternetConnected), "./resource/sound/wav/chimes.wav");
}

TEST(SoundChoicesTest, TheFileFilterOffersWaveFiles)
{
    // The filter has the form "<label> (<patterns>)" and must include *.wav.
    const QString filter = PlayableSoundFilter(QStringLiteral("Sounds"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Sounds (")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.wav"))) << filter.toStdString();
}

} // namespace
