/*
 * Exercises AlertSoundPlayer through a RecordingSoundOutput that records opened files, plays,
 * rewinds and beeps. The output can be told that given files are unreadable or that no audio
 * output exists. Tests stand in for the end of a sound by calling out->onEnd with a SoundEnd
 * value. The tests cover priority rules, stop, ring looping, dot-relative paths resolved against
 * the base directory, and the fallback to a slot's factory sound when the chosen file is at fault.
 * That fallback also rewrites the slot in the settings store. A settings store that cannot be read
 * is reported in a dialog.
 */
#include "StatusTestDoubles.h"

#include "app/sound/AlertSoundPlayer.h"
#include "engine/settings/Settings.h"
#include "ui_common/ScriptedDialogService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Player = AlertSoundPlayer;

class SoundPlayerTest : public ::testing::Test {
protected:
    // Three empty wave files are made, and the temporary folder becomes the player's base
    // directory, so dot-relative paths resolve there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"ring.wav", "sms.wav", "net.wav"})
            Touch(dir.filePath(name));
        auto output = std::make_unique<RecordingSoundOutput>();
        out = output.get();
        player = std::make_unique<Player>(std::move(output));
        player->SetBaseDirectory(dir.path());
    }
    QString File(const char* name) const { return dir.filePath(name); }
    // Settings in the test folder, with the new-SMS slot's factory path and its file present.
    void UseSettingsWithFactorySound(std::string& factory, QString& factoryFile)
    {
        // The store is made process-wide here; each test that calls this clears it again at its
        // end.
        SetProcessSettingsStore(std::make_unique<SettingsStore>(dir.path().toStdString()));
        ASSERT_EQ(SaveAllConfig(), 0);
        ASSERT_EQ(ResetSoundPath(Player::NewSms), 1);
        ASSERT_EQ(GetSoundPath(factory, Player::NewSms), 1);
        // Drops the factory path's first two characters and turns backslashes into slashes to get
        // the file the player will open; for instance, .\a\b.wav becomes the temporary folder's
        // a/b.wav.
        factoryFile = File(factory.substr(2).c_str()).replace('\\', '/');
        Touch(factoryFile);
    }
    static void Touch(const QString& path)
    {
        // mkpath is needed because the factory file can sit in nested folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    RecordingSoundOutput* out = nullptr;
    std::unique_ptr<Player> player;
};

struct PriorityRow {
    const char* name;
    int first;
    int second;
    bool secondPlays;
    int playing; // the priority playing afterwards
};

TEST_F(SoundPlayerTest, HigherPriorityIsNeverCutShort)
{
    const PriorityRow rows[] = {
        {"SMS during a ring", Player::Ring, Player::Sms, false, Player::Ring},
        {"internet during a ring", Player::Ring, Player::Internet, false, Player::Ring},
        {"ring during an SMS", Player::Sms, Player::Ring, true, Player::Ring},
        {"SMS during an SMS", Player::Sms, Player::Sms, true, Player::Sms},
        {"internet during an SMS", Player::Sms, Player::Internet, false, Player::Sms},
        {"unknown priority", Player::Sms, 7, false, Player::Sms},
    };
    for (const PriorityRow& row : rows) {
        player->StopAlertSound();
        out->opened.clear();
        // The first sound is always sms.wav and the second is ring.wav, so two opened files mean
        // the second one played. PlayAlertSound returns kDone even when it refuses, so the return
        // value alone tells nothing.
        player->PlayAlertSound(File("sms.wav"), row.first);
        // For example, an SMS during a ring is refused and Ring stays current, while a ring during
        // an SMS replaces it.
        EXPECT_EQ(player->PlayAlertSound(File("ring.wav"), row.second), Player::kDone) << row.name;
        EXPECT_EQ(player->CurrentPriority(), row.playing) << row.name;
        EXPECT_EQ(out->opened.size() == 2, row.secondPlays) << row.name;
    }
}

TEST_F(SoundPlayerTest, StopAnswersWhetherSomethingPlayed)
{
    // Stop with nothing playing returns kDone, and kStopped only when a sound was really cut off.
    EXPECT_EQ(player->PlayAlertSound({}, Player::Stop), Player::kDone);
    player->PlayAlertSound(File("sms.wav"), Player::Sms);
    EXPECT_EQ(player->PlayAlertSound({}, Player::Stop), Player::kStopped);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(SoundPlayerTest, RingLoopsAndOtherSoundsEnd)
{
    player->PlayAlertSound(File("ring.wav"), Player::Ring);
    // A finished ring is rewound and played again, so there are two plays, and it keeps its
    // priority.
    out->onEnd(SoundEnd::Finished);
    EXPECT_EQ(out->rewinds, 1);
    EXPECT_EQ(out->plays, 2);
    EXPECT_EQ(player->CurrentPriority(), Player::Ring);

    player->PlayAlertSound({}, Player::Stop);
    player->PlayAlertSound(File("sms.wav"), Player::Sms);
    // An aborted end does not release the priority; only a finished end returns it to Stop.
    out->onEnd(SoundEnd::Aborted);
    EXPECT_EQ(player->CurrentPriority(), Player::Sms);
    out->onEnd(SoundEnd::Finished);
    EXPECT_EQ(player->CurrentPriority(), Player::Stop);
    // An ended SMS sound no longer holds off an internet sound.
    EXPECT_EQ(player->PlayAlertSound(File("net.wav"), Player::Internet), Player::kDone);
    EXPECT_EQ(out->opened.last(), File("net.wav"));
}

TEST_F(SoundPlayerTest, PathsStartingWithADotAreBesideTheProgram)
{
    Touch(File("resource/sound/wav/bird.wav"));
    // Both separator styles must reach the same file under the base directory.
    for (const char* path : {".\\resource\\sound\\wav\\bird.wav", "./resource/sound/wav/bird.wav"}) {
        EXPECT_EQ(player->PlayAlertSound(path, Player::Sms), Player::kDone) << path;
        EXPECT_EQ(out->opened.last(), File("resource/sound/wav/bird.wav"));
    }
}

TEST_F(SoundPlayerTest, OnlyAFileAtFaultGivesWayToTheFactoryFile)
{
    enum class Chosen { Missing, Unreadable, Fine };
    const struct {
        const char* name;
        Chosen chosen;
        bool audioOutput;
        bool slotReset;
        bool factoryPlays;
        int beeps;
    } rows[] = {
        {"missing file", Chosen::Missing, true, true, true, 1},
        {"unreadable file", Chosen::Unreadable, true, true, true, 1},
        {"no audio output", Chosen::Fine, false, false, false, 1},
        // The broken file is still repaired; the factory file then beeps too.
        {"missing file and no audio output", Chosen::Missing, false, true, false, 2},
    };
    ScriptedDialogService dialogs;
    std::string factory;
    QString factoryFile;
    ASSERT_NO_FATAL_FAILURE(UseSettingsWithFactorySound(factory, factoryFile));
    Touch(File("chosen.wav"));

    for (const auto& row : rows) {
        // Missing rows point at gone.wav, which is never created.
        const std::string chosen = File(row.chosen == Chosen::Missing ? "gone.wav" : "chosen.wav").toStdString();
        AllConfig().setSoundPath(SoundSlot::NewMessage, chosen);
        ASSERT_EQ(SaveAllConfig(), 0);
        out->opened.clear();
        out->beeps = 0;
        out->unreadable = row.chosen == Chosen::Unreadable ? QStringList{File("chosen.wav")} : QStringList{};
        out->audioOutput = row.audioOutput;

        player->PlaySoundKind(Player::NewSms, Player::Sms);
        // Stops after each row so that row's sound cannot affect the next.
        player->StopAlertSound();

        std::string slot;
        GetSoundPath(slot, Player::NewSms);
        // The slot is reset to the factory path only when the chosen file itself was at fault;
        // having no audio output alone leaves the user's choice in place.
        EXPECT_EQ(slot, row.slotReset ? factory : chosen) << row.name;
        EXPECT_EQ(out->opened, row.factoryPlays ? QStringList{factoryFile} : QStringList{}) << row.name;
        EXPECT_EQ(out->beeps, row.beeps) << row.name;
    }
    // None of the rows may show a dialog; fallbacks are silent apart from the beeps.
    EXPECT_TRUE(dialogs.Shown().empty());
    SetProcessSettingsStore(nullptr);
}

TEST_F(SoundPlayerTest, FileThatFailsAfterOpeningIsTreatedLikeOneThatWouldNotOpen)
{
    ScriptedDialogService dialogs;
    std::string factory;
    QString factoryFile;
    ASSERT_NO_FATAL_FAILURE(UseSettingsWithFactorySound(factory, factoryFile));
    Touch(File("undecodable.wav"));
    AllConfig().setSoundPath(SoundSlot::NewMessage, File("undecodable.wav").toStdString());
    ASSERT_EQ(SaveAllConfig(), 0);

    player->PlaySoundKind(Player::NewSms, Player::Sms);
    ASSERT_EQ(out->opened, QStringList{File("undecodable.wav")});
    // A failure after opening must beep, reset the slot and open the factory file, just as a file
    // that would not open does.
    out->onEnd(SoundEnd::Failed);
    EXPECT_EQ(out->beeps, 1);
    EXPECT_EQ(out->opened.last(), factoryFile);
    std::string slot;
    GetSoundPath(slot, Player::NewSms);
    EXPECT_EQ(slot, factory);

    // The factory file failing as well only beeps, and releases its priority.
    out->onEnd(SoundEnd::Failed);
    EXPECT_EQ(out->beeps, 2);
    EXPECT_EQ(out->opened.size(), 2);
    EXPECT_EQ(player->CurrentPriority(), Player::Stop);
    EXPECT_EQ(player->PlayAlertSound(File("net.wav"), Player::Internet), Player::kDone);
    // With the priority released, a lower-priority internet sound plays at once.
    EXPECT_EQ(out->opened.last(), File("net.wav"));
    SetProcessSettingsStore(nullptr);
}

TEST_F(SoundPlayerTest, UnreadableSettingsFileIsReported)
{
    NumberedTexts texts;
    ScriptedDialogService dialogs;
    // The store points at a folder that does not exist, so the settings cannot be read; the dialog
    // text is numbered text 1018 followed by the settings file name, and no sound is opened.
    SetProcessSettingsStore(std::make_unique<SettingsStore>(dir.filePath("nowhere").toStdString()));
    player->PlaySoundKind(Player::NewSms, Player::Sms);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].text, NumberedTexts::Text(1018) + "allconfig.ran");
    EXPECT_TRUE(out->opened.isEmpty());
    SetProcessSettingsStore(nullptr);
}

} // namespace
