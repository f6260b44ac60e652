#pragma once

#include "engine/settings/SettingsStore.h"

#include <memory>

// The process-wide settings store, created on first use over the application directory.
SettingsStore& ProcessSettingsStore();
// Replaces the process-wide store, dropping its in-memory copies (tests install one over
// a temporary folder); nullptr puts a fresh default store in place.
void SetProcessSettingsStore(std::unique_ptr<SettingsStore> store);

// The flat settings calls of the windows, all on the process-wide store.
AllConfigRecord& AllConfig();
NetConfigRecord& DefaultProfile();
NdisConfigRecord& DefaultNdisProfile();

std::uint8_t LoadAllConfig();
std::uint8_t SaveAllConfig();
std::uint8_t LoadDefaultProfiles();
std::uint8_t AppendProfile(const NetConfigRecord& record);
std::uint8_t FindProfile(const std::string& name, NetConfigRecord& record);
std::uint8_t ReadProfileNames(std::vector<std::string>& names);
std::uint8_t ReplaceProfile(const NetConfigRecord& oldRecord, const NetConfigRecord& newRecord);
std::uint8_t DeleteProfile(const std::string& name);
std::uint8_t WriteDefaultProfile(const NetConfigRecord& record);
std::uint8_t SelectDefaultProfile(const std::string& name, std::uint8_t kind);
std::uint8_t ReadDefaultModemParams(std::string& pdpType, std::string& apn, std::string& pdpAddress);
std::uint8_t GetSoundPath(std::string& path, int soundKind);
std::uint8_t ResetSoundPath(int soundKind);
std::uint8_t NextSmsReference();
std::uint32_t PeekSmsReference();
std::uint8_t AdvanceSmsReference();
