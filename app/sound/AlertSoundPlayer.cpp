/*
 * Plays alert sounds through a SoundOutput and keeps one open sound with its priority and the kind
 * it came from. PlayAlertSound opens, plays or stops the sound. PlaySoundKind looks the file up in
 * the settings and falls back to the factory file through PlayFactorySound. The output's end
 * notice reaches OnSoundEnded, which loops rings and handles failures that come after the open.
 * Whenever a sound is closed, m_open and m_priority are cleared together.
 */
#include "app/sound/AlertSoundPlayer.h"

#include "engine/settings/Settings.h"
#include "platform/core/AppDirectory.h"
#include "sound/MediaModule.h"
#include "ui_common/TResStringManager.h"
#include "ui_common/Ui_messagebox.h"

AlertSoundPlayer::AlertSoundPlayer(std::unique_ptr<SoundOutput> output)
    : m_output(output ? std::move(output) : MakeMediaSoundOutput())
    , m_baseDirectory(QString::fromStdString(platform::appDir().string()))
{
    // The handler captures this, so the destructor clears it before the player goes away.
    m_output->SetEndHandler([this](SoundEnd how) { OnSoundEnded(how); });
}

AlertSoundPlayer::~AlertSoundPlayer()
{
    m_output->SetEndHandler({});
}

QString AlertSoundPlayer::ResolvePath(const QString& path) const
{
    // ".\resource\..." and "./resource/..." name files beside the executable.
    if (path.startsWith(QLatin1Char('.'))) {
        // mid(2) drops the dot and the separator after it: ".\resource\a.wav" becomes
        // "resource/a.wav", which is then joined to the base directory.
        QString rest = path.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return m_baseDirectory + QLatin1Char('/') + rest;
    }
    return path;
}

int AlertSoundPlayer::PlayAlertSound(const QString& path, int priority)
{
    // Stopping with nothing open answers kDone, not kStopped.
    if (priority == Stop) {
        if (!m_open)
            return kDone;
        m_priority = Stop;
        m_open = false;
        const bool stopped = m_output->Stop();
        m_output->Close();
        return stopped ? kStopped : kStopFailed;
    }
    // A priority outside 1 to 3, such as 4 or -1, is ignored without a beep.
    if (priority < Internet || priority > Ring)
        return kDone;
    // An equal or higher priority replaces the open sound: a ring (3) cuts short an SMS (2), but
    // an SMS that arrives during a ring answers kDone and plays nothing.
    if (m_open && m_priority > priority)
        return kDone;
    if (m_open) {
        m_output->Stop();
        m_output->Close();
        m_open = false;
        m_priority = Stop;
    }
    // Cleared before the open; PlaySoundKind sets it again only after a successful play.
    m_kind = 0;
    switch (m_output->Open(ResolvePath(path))) {
    case SoundOpen::FileUnusable:
        m_output->Beep();
        return kPlayFailed;
    case SoundOpen::NoAudioOutput:
        m_output->Beep();
        return kNoAudioOutput;
    case SoundOpen::Opened:
        break;
    }
    m_open = true;
    m_priority = priority;
    // A play that fails after a good open is answered like an unusable file, so PlaySoundKind
    // falls back to the factory file.
    if (!m_output->Play()) {
        m_output->Close();
        m_open = false;
        m_priority = Stop;
        m_output->Beep();
        return kPlayFailed;
    }
    return kDone;
}

void AlertSoundPlayer::PlaySoundKind(int kind, int priority)
{
    std::string path;
    // A zero answer reports the unreadable settings file; the path is still checked and played
    // below if it is not empty.
    if (GetSoundPath(path, kind) == 0)
        ShowMessageBox(m_messageOwner, GetString(1018_msg) + QStringLiteral("allconfig.ran"), BoxKind::Error);
    if (path.empty())
        return;
    // Only a file at fault gives way to the factory file; a machine that cannot play any sound
    // keeps the user's choice.
    const int result = PlayAlertSound(QString::fromStdString(path), priority);
    if (result == kPlayFailed)
        PlayFactorySound(kind, priority);
    else if (result == kDone && m_open)
        m_kind = kind;
}

void AlertSoundPlayer::PlayFactorySound(int kind, int priority)
{
    // The slot is reset first, so the GetSoundPath below reads the factory file.
    ResetSoundPath(kind);
    std::string path;
    GetSoundPath(path, kind);
    if (!path.empty())
        PlayAlertSound(QString::fromStdString(path), priority);
}

void AlertSoundPlayer::OnSoundEnded(SoundEnd how)
{
    if (!m_open)
        return;
    if (how == SoundEnd::Failed) {
        // Kind and priority are saved before the state is cleared, because the factory file is
        // replayed at the same priority.
        const int kind = m_kind;
        const int priority = m_priority;
        m_output->Close();
        m_open = false;
        m_priority = Stop;
        m_kind = 0;
        m_output->Beep();
        if (kind != 0)
            PlayFactorySound(kind, priority);
        return;
    }
    if (how != SoundEnd::Finished)
        return;
    // A finished ring is rewound and played again, keeping m_open and its priority, so it loops
    // until it is stopped.
    if (m_priority == Ring) {
        m_output->Rewind();
        m_output->Play();
        return;
    }
    // Any other finished sound releases its priority while m_open stays set, so IsPlaying turns
    // false and the next PlayAlertSound closes the output first.
    m_priority = Stop;
    m_kind = 0;
}
