/*
 * Plays one local sound file through Qt Multimedia. The player and its audio output are created on
 * the first Open that passes the file and device checks, and are reused for every later Open. Play
 * needs a prior Open; Rewind, Stop and Close do nothing until a player exists. The handler given
 * to SetEndHandler is read only when the player reports end of media, invalid media or an error,
 * so it may be set before or after Open.
 */
#include "sound/media/QtSoundOutput.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() = default;

// The file must be a regular file that opens for reading, otherwise FileUnusable; no audio device
// gives NoAudioOutput before any player is built. The player's error state right after setSource
// decides Opened or FileUnusable.
SoundOpen QtSoundOutput::Open(const QString& path)
{
    const QFileInfo file(path);
    QFile content(path);
    if (!file.isFile() || !content.open(QIODevice::ReadOnly))
        return SoundOpen::FileUnusable;
    content.close();
    if (QMediaDevices::audioOutputs().isEmpty())
        return SoundOpen::NoAudioOutput;
    // Both signal connections are made only here, together with the player, so a second Open does
    // not connect them again.
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_audio = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_audio.get());
        connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            // EndOfMedia is reported as Finished and InvalidMedia as Failed; other status changes
            // are ignored.
            if (status == QMediaPlayer::EndOfMedia && m_onEnd)
                m_onEnd(SoundEnd::Finished);
            else if (status == QMediaPlayer::InvalidMedia && m_onEnd)
                m_onEnd(SoundEnd::Failed);
        });
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError && m_onEnd)
                m_onEnd(SoundEnd::Failed);
        });
    }
    m_player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    return m_player->error() == QMediaPlayer::NoError ? SoundOpen::Opened : SoundOpen::FileUnusable;
}

bool QtSoundOutput::Play()
{
    if (!m_player)
        return false;
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void QtSoundOutput::Rewind()
{
    if (m_player)
        m_player->setPosition(0);
}

// Returns true even when no file was ever opened.
bool QtSoundOutput::Stop()
{
    if (m_player)
        m_player->stop();
    return true;
}

// Clears only the source; the player and its connections stay for the next Open.
void QtSoundOutput::Close()
{
    if (m_player)
        m_player->setSource(QUrl());
}

void QtSoundOutput::Beep()
{
    QApplication::beep();
}

void QtSoundOutput::SetEndHandler(std::function<void(SoundEnd)> handler)
{
    m_onEnd = std::move(handler);
}
