/*
 * Keeps one SettingsStore for the whole process and routes every flat settings call to it. The
 * store is created lazily on the first call that needs it. SetProcessSettingsStore can swap it at
 * any time, and the swap destroys the old store. References returned by AllConfig, DefaultProfile
 * or DefaultNdisProfile therefore live only as long as the store that was current when they were
 * taken.
 */
#include "engine/settings/Settings.h"

namespace {

std::unique_ptr<SettingsStore>& processStore()
{
    // A function-local static is initialised once on first use, so the pointer starts null
    // whichever translation unit calls in first.
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

SettingsStore& ProcessSettingsStore()
{
    auto& store = processStore();
    // This is null before the first call, and again after SetProcessSettingsStore(nullptr); either
    // way a store over the default directory, writer and SMS sender is built here.
    if (!store)
        store = std::make_unique<SettingsStore>();
    return *store;
}

void SetProcessSettingsStore(std::unique_ptr<SettingsStore> store)
{
    // Assigning the new pointer destroys the previous store, including its in-memory records, so
    // any reference obtained from it before this call must not be used afterwards.
    processStore() = std::move(store);
}

// Each call looks up the current store again, so these wrappers always act on the newest store
// rather than on one captured earlier.
AllConfigRecord& AllConfig() { return ProcessSettingsStore().AllConfig(); }
NetConfigRecord& DefaultProfile() { return ProcessSettingsStore().DefaultProfile(); }
NdisConfigRecord& DefaultNdisProfile() { return ProcessSettingsStore().DefaultNdisProfile(); }

std::uint8_t LoadAllConfig() { return ProcessSettingsStore().LoadAllConfig(); }
std::uint8_t SaveAllConfig() { return ProcessSettingsStore().SaveAllConfig(); }
std::uint8_t LoadDefaultProfiles() { return ProcessSettingsStore().LoadDefaultProfiles(); }
std::uint8_t AppendProfile(const NetConfigRecord& record) { return ProcessSettingsStore().AppendProfile(record); }

std::uint8_t FindProfile(const std::string& name, NetConfigRecord& record)
{
    return ProcessSettingsStore().FindProfile(name, record);
}

std::uint8_t ReadProfileNames(std::vector<std::string>& names)
{
    return ProcessSettingsStore().ReadProfileNames(names);
}

std::uint8_t ReplaceProfile(const NetConfigRecord& oldRecord, const NetConfigRecord& newRecord)
{
    return ProcessSettingsStore().ReplaceProfile(oldRecord, newRecord);
}

std::uint8_t DeleteProfile(const std::string& name) { return ProcessSettingsStore().DeleteProfile(name); }

std::uint8_t WriteDefaultProfile(const NetConfigRecord& record)
{
    return ProcessSettingsStore().WriteDefaultProfile(record);
}

std::uint8_t SelectDefaultProfile(const std::string& name, std::uint8_t kind)
{
    return ProcessSettingsStore().SelectDefaultProfile(name, kind);
}

std::uint8_t ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress)
{
    return ProcessSettingsStore().ReadDefaultModemParams(pdpType, apn, pdpAddress);
}

std::uint8_t GetSoundPath(std::string& path, int soundKind) { return ProcessSettingsStore().GetSoundPath(path, soundKind); }
std::uint8_t ResetSoundPath(int soundKind) { return ProcessSettingsStore().ResetSoundPath(soundKind); }
std::uint8_t NextSmsReference() { return ProcessSettingsStore().NextSmsReference(); }
std::uint32_t PeekSmsReference() { return ProcessSettingsStore().PeekSmsReference(); }
std::uint8_t AdvanceSmsReference() { return ProcessSettingsStore().AdvanceSmsReference(); }
