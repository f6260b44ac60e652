/*
 * Writes the delivered settings files into a scratch directory and loads them with SettingsStore.
 * Loading sends one SMS configuration through the store's callback and sets four sound paths and
 * the default modem parameters. Each preset profile must be findable and selectable as the
 * default. The preset checks repeat the profile form's own rules for names and APNs, and the
 * profile file must hold exactly five records.
 */
#include "ScratchDir.h"

#include "engine/settings/DeliveredSettings.h"
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace fs = std::filesystem;

namespace {

// m_dir is declared after m_scratch, so it binds to a path that is already built; swapping the two
// would bind to a ScratchDir that does not exist yet.
class SettingsDeliveredTest : public ::testing::Test {
protected:
    ScratchDir m_scratch{"delivered"};
    const fs::path& m_dir = m_scratch.path();
    std::vector<SmsConfigRecord> m_sent;
};

// What the profile form itself would accept: names of at most 18 characters, an APN
// of letters, digits, '-', '.' and '"'.
bool editableName(const std::string& name)
{
    // Counts bytes, so a name with multi-byte UTF-8 characters reaches 18 sooner.
    return !name.empty() && name.size() <= 18;
}

bool acceptableApn(const std::string& apn)
{
    // An empty APN passes; otherwise every character must come from the listed set.
    return apn.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.\"")
        == std::string::npos;
}

TEST_F(SettingsDeliveredTest, TheShippedFilesLoadThroughTheStore)
{
    ASSERT_TRUE(WriteDeliveredSettings(m_dir));
    SettingsStore store(m_dir, platform::writeFileAtomically,
                        [this](const SmsConfigRecord& record) { m_sent.push_back(record); });

    // Loading pushes exactly one SmsConfigRecord through the callback, with status reports off and
    // save location '0'.
    ASSERT_EQ(store.LoadAllConfig(), 0);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].statusReportOn(), 0);
    EXPECT_EQ(m_sent[0].saveLocation(), '0');

    const struct {
        int kind;
        std::string path;
    } sounds[] = {
        {SettingsStore::NewMessageSound, "./resource/sound/wav/bird.wav"},
        {SettingsStore::IncomingCallSound, "./resource/sound/wav/stelephone.wav"},
        {SettingsStore::ConnectedSound, "./resource/sound/wav/chimes.wav"},
        {SettingsStore::DisconnectedSound, "./resource/sound/wav/tada.wav"},
    };
    for (const auto& s : sounds) {
        std::string path;
        EXPECT_EQ(store.GetSoundPath(path, s.kind), 1);
        EXPECT_EQ(path, s.path);
    }

    store.LoadDefaultProfiles();
    EXPECT_EQ(store.DefaultProfile().name(), PresetProfiles().front().name());
    std::string pdpType, apn, pdpAddress;
    // The default profile is the first preset, so the modem parameters are type IP with an empty
    // APN.
    EXPECT_EQ(store.ReadDefaultModemParams(pdpType, apn, pdpAddress), 1);
    EXPECT_EQ(pdpType, "IP");
    EXPECT_EQ(apn, "");
}

TEST_F(SettingsDeliveredTest, EveryPresetIsInTheListAndUsable)
{
    ASSERT_TRUE(WriteDeliveredSettings(m_dir));
    SettingsStore store(m_dir, platform::writeFileAtomically, [](const SmsConfigRecord&) {});

    std::set<std::string> names;
    for (const auto& preset : PresetProfiles()) {
        const std::string name = preset.name();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        EXPECT_TRUE(editableName(name));
        EXPECT_EQ(preset.text(NetConfigRecord::DialNumber), "*99#");
        // An APN mode of "1" must go with an empty APN, and any other mode with a non-empty one.
        const bool automaticApn = preset.text(NetConfigRecord::ApnMode) == "1";
        EXPECT_EQ(automaticApn, preset.text(NetConfigRecord::Apn).empty());
        EXPECT_TRUE(acceptableApn(preset.text(NetConfigRecord::Apn)));

        NetConfigRecord found;
        EXPECT_EQ(store.FindProfile(name, found), 0);
        EXPECT_EQ(found.name(), name);
        EXPECT_EQ(store.SelectDefaultProfile(name, SettingsStore::DialUpProfile), 0);
        EXPECT_EQ(store.DefaultProfile().name(), name);
    }
    // The profile list treats exactly the first five records as read-only presets.
    EXPECT_EQ(names.size(), 5u);
    // config.ran holds the five presets as fixed records of NetConfigRecord::kSize bytes each.
    EXPECT_EQ(fs::file_size(m_dir / "config.ran"), names.size() * NetConfigRecord::kSize);
}

} // namespace
