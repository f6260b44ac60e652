/*
 * Builds the settings the program ships with. A table of presets is turned into dial-up profile
 * records, and the main settings record is filled with factory values. WriteDeliveredSettings
 * writes the profile list first, then the default profile and the main record through a
 * SettingsStore. Only after all three files are written does it give everyone read access to them.
 */
#include "engine/settings/DeliveredSettings.h"

#include "engine/settings/SettingsFiles.h"
#include "engine/settings/SettingsStore.h"

namespace {

struct Preset {
    const char* name;
    const char* apn; // empty: the network assigns it
    bool askCredentials;
};

constexpr Preset kPresets[] = {
    {"APN from network", "", false},
    {"APN internet", "internet", false},
    {"APN web", "web", false},
    {"APN data", "data", false},
    {"Login on connect", "", true},
};

NetConfigRecord presetProfile(const Preset& preset)
{
    // An empty APN means the network assigns it, so ApnMode is "1" and the Apn field is left
    // empty.
    const bool automaticApn = *preset.apn == '\0';
    NetConfigRecord record;
    record.setText(NetConfigRecord::Name, preset.name);
    record.setText(NetConfigRecord::DialNumber, "*99#");
    record.setText(NetConfigRecord::ApnMode, automaticApn ? "1" : "0");
    record.setText(NetConfigRecord::Apn, preset.apn);
    record.setText(NetConfigRecord::DnsMode, "1");
    record.setText(NetConfigRecord::PdpAddrMode, "1");
    record.setText(NetConfigRecord::PdpType, "IP");
    record.setText(NetConfigRecord::AuthType, "PAP");
    record.setText(NetConfigRecord::AskCredentials, preset.askCredentials ? "1" : "0");
    record.setText(NetConfigRecord::SaveCredentials, "0");
    return record;
}

// The shipped files hold no secrets and are read by whoever installs the program.
bool makeReadableByAll(const std::filesystem::path& path)
{
    using std::filesystem::perms;
    // The error_code overload reports failure without throwing, and that failure is turned into
    // false.
    std::error_code error;
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
                                 error);
    return !error;
}

} // namespace

std::vector<NetConfigRecord> PresetProfiles()
{
    std::vector<NetConfigRecord> presets;
    for (const auto& preset : kPresets)
        presets.push_back(presetProfile(preset));
    return presets;
}

AllConfigRecord FactoryAllConfig()
{
    AllConfigRecord all;
    all.setSmsValidity("3");       // as long as the network allows
    all.setSmsStatusReport("1");   // no delivery reports
    all.setSmsSaveLocation('0');   // SIM card
    all.setCallerIdentification(1);
    // Only the paths are set; each off flag keeps the zero of the freshly constructed record.
    for (const SoundSlot slot : {SoundSlot::InternetConnected, SoundSlot::InternetDisconnected,
                                 SoundSlot::NewMessage, SoundSlot::IncomingCall})
        all.setSoundPath(slot, FactorySoundPath(slot));
    return all;
}

bool WriteDeliveredSettings(const std::filesystem::path& appDir)
{
    const auto presets = PresetProfiles();
    platform::Bytes list;
    for (const auto& preset : presets)
        list.insert(list.end(), preset.bytes().begin(), preset.bytes().end());
    // When the list cannot be written, neither of the other two files is written.
    if (!platform::writeFileAtomically(appDir / kProfileListFile, list))
        return false;

    // Nothing is sent to a device engine while files are being laid out.
    SettingsStore store(appDir, platform::writeFileAtomically, [](const SmsConfigRecord&) {});
    // The factory record replaces the store's own record before SaveAllConfig writes it.
    store.AllConfig() = FactoryAllConfig();
    // The && chain stops at the first failure. The default profile is the first preset, "APN from
    // network", and permissions are changed only once all three files exist.
    return store.WriteDefaultProfile(presets.front()) == 0 && store.SaveAllConfig() == 0
        && makeReadableByAll(appDir / kProfileListFile) && makeReadableByAll(appDir / kDefaultProfileFile)
        && makeReadableByAll(appDir / kAllConfigFile);
}
