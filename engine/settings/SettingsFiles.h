#pragma once

#include "engine/settings/AllConfigRecord.h"

#include <string_view>

// Names of the settings files in the application directory.
inline constexpr const char* kAllConfigFile = "allconfig.ran";
inline constexpr const char* kProfileListFile = "config.ran";
inline constexpr const char* kDefaultProfileFile = "defaultcfg.ran";
inline constexpr const char* kNdisProfileListFile = "ndisconfig.ran";
inline constexpr const char* kDefaultNdisProfileFile = "dftndiscfg.ran";

// The sound each slot plays when nobody has chosen another, relative to the application
// directory.
constexpr std::string_view FactorySoundPath(SoundSlot slot)
{
    switch (slot) {
    case SoundSlot::InternetConnected:
        return "./resource/sound/wav/chimes.wav";
    case SoundSlot::InternetDisconnected:
        return "./resource/sound/wav/tada.wav";
    case SoundSlot::NewMessage:
        return "./resource/sound/wav/bird.wav";
    case SoundSlot::IncomingCall:
        return "./resource/sound/wav/stelephone.wav";
    }
    return {};
}
