#pragma once

#include "sound/SoundOutput.h"

#include <QStringList>

#include <memory>

// Qt Multimedia and the audio libraries under it live in a module of their own
// (modemdesk_media), loaded when the first sound plays or the file dialog asks what it can
// play: the program starts without them.

// What the module offers.
struct MediaModuleApi {
    // A Qt Multimedia player for one wave file at a time.
    SoundOutput* (*createOutput)();
    // The name patterns of the audio files Qt Multimedia can decode here ("*.wav", ...).
    QStringList (*decodableAudioPatterns)();
};

// The module's entry, by the name kMediaModuleEntry.
using MediaModuleEntry = const MediaModuleApi* (*)();
inline constexpr const char* kMediaModuleEntry = "modemdesk_media_module";

// The module, loaded on the first call (beside the program, in its lib/modemdesk, or where the
// build put it); null when it cannot be loaded, and then nothing plays.
const MediaModuleApi* MediaModule();

// The alert sounds' player: the module's player, made when the first file is opened. Without
// the module a broken file is still reported as such and any other sounds as a beep.
std::unique_ptr<SoundOutput> MakeMediaSoundOutput();
