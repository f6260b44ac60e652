#pragma once

#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/EngineSmsConfig.h"
#include "engine/settings/NdisConfigRecord.h"
#include "engine/settings/NetConfigRecord.h"
#include "engine/settings/SmsConfigRecord.h"
#include "platform/core/AppDirectory.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The settings files of the application directory and the in-memory copies of the main
// settings record and the two default profiles. Every operation answers a byte as the
// callers expect it (0 success and 1 failure unless its comment says otherwise) and never
// leaves a half-written file: each rewrite replaces the whole file in one step.
class SettingsStore {
public:
    // Replaces a file's whole content; false when the old content is still in place.
    using FileWriter = std::function<bool(const std::filesystem::path&, platform::ByteView)>;
    // Hands the SMS options to the device engine.
    using SmsConfigSender = std::function<void(const SmsConfigRecord&)>;

    enum ProfileKind : std::uint8_t { DialUpProfile = 0, NdisProfile = 1 };
    // The alert kinds that choose a sound slot.
    enum SoundKind : int { NewMessageSound = 1, IncomingCallSound, ConnectedSound, DisconnectedSound };

    explicit SettingsStore(std::filesystem::path appDir = platform::appDir(),
                           FileWriter writer = platform::writeFileAtomically,
                           SmsConfigSender smsConfigSender = SendSmsConfigToEngine);

    AllConfigRecord& AllConfig() { return m_allConfig; }
    NetConfigRecord& DefaultProfile() { return m_defaultProfile; }
    NdisConfigRecord& DefaultNdisProfile() { return m_defaultNdisProfile; }

    std::uint8_t LoadAllConfig();
    // Refuses (1) while allconfig.ran is there but could not be read: what is in memory then
    // was never read from it, and writing it would lose the user's settings.
    std::uint8_t SaveAllConfig();
    std::uint8_t LoadDefaultProfiles();
    // True after a LoadAllConfig that found allconfig.ran but could not read it.
    bool AllConfigUnreadable() const { return m_allConfigUnreadable; }
    std::filesystem::path AllConfigPath() const;

    std::uint8_t AppendProfile(const NetConfigRecord& record);
    // 0 whenever config.ran could be read, also without a match: then record holds the
    // list's last record (unchanged for an empty list).
    std::uint8_t FindProfile(const std::string& name, NetConfigRecord& record);
    // The names of config.ran in file order: 0, 1 when the file cannot be read, 2 when it is
    // not a whole number of records (names then holds the whole ones).
    std::uint8_t ReadProfileNames(std::vector<std::string>& names) const;
    std::uint8_t ReplaceProfile(const NetConfigRecord& oldRecord, const NetConfigRecord& newRecord);
    std::uint8_t DeleteProfile(const std::string& name);
    std::uint8_t WriteDefaultProfile(const NetConfigRecord& record);
    std::uint8_t SelectDefaultProfile(const std::string& name, std::uint8_t kind);

    // 1 when defaultcfg.ran was read, 0 when it cannot be (the three texts are then empty).
    std::uint8_t ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress);

    // Reads allconfig.ran itself, not AllConfig. 1 when the file was read, 0 when not; the
    // path is empty for a silenced slot or an unknown kind.
    std::uint8_t GetSoundPath(std::string& path, int soundKind);
    // Puts the kind's factory sound back into allconfig.ran; 1 when written, else 0.
    std::uint8_t ResetSoundPath(int soundKind);

    // The reference of the next concatenated SMS, 1 to 255.
    std::uint8_t NextSmsReference() const;
    // The reference of the next message numbered at full width.
    std::uint32_t PeekSmsReference() const;
    // Counts one sent message and saves AllConfig; SaveAllConfig's result.
    std::uint8_t AdvanceSmsReference();

private:
    std::filesystem::path fileOf(const char* name) const;
    bool write(const char* name, platform::ByteView bytes);
    std::optional<platform::Bytes> readProfileList(const char* name, bool missingIsEmpty) const;

    std::filesystem::path m_appDir;
    FileWriter m_writer;
    SmsConfigSender m_smsConfigSender;
    AllConfigRecord m_allConfig;
    NetConfigRecord m_defaultProfile;
    NdisConfigRecord m_defaultNdisProfile;
    bool m_allConfigUnreadable = false;
};
