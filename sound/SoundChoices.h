#pragma once

#include <QString>

#include <array>

class AllConfigRecord;

// The four alert sounds, in the order of the sound page.
enum class AlertSound { NewMessage, IncomingCall, InternetConnected, InternetDisconnected, Count };

// Owns the sound page's choice of the four alert-sound files until it is applied: starts from
// the main settings' sound slots, takes a chosen file or the factory file per sound, and writes
// the slots back.
class SoundChoices {
public:
    // Takes the slots of config.
    void Load(const AllConfigRecord& config);
    QString Path(AlertSound sound) const;
    void Choose(AlertSound sound, const QString& path);
    void Reset(AlertSound sound);
    bool IsFactory(AlertSound sound) const;
    // Writes the four paths into config's slots, each switched on.
    void Store(AllConfigRecord& config) const;

private:
    std::array<QString, static_cast<int>(AlertSound::Count)> m_paths;
};

// The name filter of the file dialog: the audio files Qt Multimedia can decode here (with a
// fallback for wave files when it reports none).
QString PlayableSoundFilter(const QString& caption);
