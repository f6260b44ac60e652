#pragma once

#include "engine/settings/AllConfigRecord.h"
#include "engine/settings/NetConfigRecord.h"

#include <filesystem>
#include <vector>

// The preset connection profiles the program ships with, in list order. They suit any
// operator: one lets the network assign the APN, three use common generic APNs and one
// asks for a user name and password before each connection. All dial *99#.
std::vector<NetConfigRecord> PresetProfiles();

// The main settings record as shipped: automatic network selection, every alert sound on
// with its factory file, caller identification on.
AllConfigRecord FactoryAllConfig();

// Writes the shipped settings files into appDir: config.ran holding the presets,
// defaultcfg.ran holding the first preset and allconfig.ran. False when a file could not
// be written.
bool WriteDeliveredSettings(const std::filesystem::path& appDir);
