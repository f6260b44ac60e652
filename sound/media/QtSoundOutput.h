/*
 * Qt Multimedia implementation of SoundOutput. The player and audio output are held by unique_ptr,
 * so forward declarations suffice here, and the destructor is defaulted in the source file where
 * both types are complete.
 */
#pragma once

#include "sound/SoundOutput.h"

#include <QObject>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// Owns a Qt Multimedia player for one wave file at a time.
class QtSoundOutput final : public QObject, public SoundOutput {
    Q_OBJECT

public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    SoundOpen Open(const QString& path) override;
    bool Play() override;
    void Rewind() override;
    bool Stop() override;
    void Close() override;
    void Beep() override;
    void SetEndHandler(std::function<void(SoundEnd)> handler) override;

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    // Called from the player's status and error signals with Finished or Failed; empty until
    // SetEndHandler is called.
    std::function<void(SoundEnd)> m_onEnd;
};
