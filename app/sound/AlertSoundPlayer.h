#pragma once

#include "sound/SoundOutput.h"

#include <QString>

#include <memory>

class QWidget;


// Owns the alert sound that plays now and its priority (0 none, 1 internet, 2 new SMS,
// 3 ring): a higher priority is never cut short by a lower one, a ring loops until stopped,
// and a kind whose file does not play falls back to its factory file. A machine without audio
// output beeps instead and keeps the user's choice of file.
class AlertSoundPlayer {
public:
    // The answers of PlayAlertSound.
    static constexpr int kStopped = 0;
    static constexpr int kStopFailed = 1;
    static constexpr int kPlayFailed = 2;     // the file would not open or play; the beep sounded
    static constexpr int kNoAudioOutput = 3;  // the file is fine but nothing can play it; the beep sounded
    static constexpr int kDone = 100;

    // Sound kinds, the slots of the main settings.
    enum Kind { NewSms = 1, IncomingCall = 2, InternetConnected = 3, InternetDisconnected = 4 };
    // Priorities.
    enum Priority { Stop = 0, Internet = 1, Sms = 2, Ring = 3 };

    // Uses output (the Qt Multimedia player, loaded with the first sound, when null).
    explicit AlertSoundPlayer(std::unique_ptr<SoundOutput> output = nullptr);
    ~AlertSoundPlayer();

    // Plays path with priority 1 to 3, or stops with 0. A path starting with "." is taken
    // relative to the executable's directory.
    int PlayAlertSound(const QString& path, int priority);
    // Stops whatever plays.
    void StopAlertSound() { PlayAlertSound(QString(), Stop); }
    // Plays the sound of kind from the settings with priority, falling back to the kind's
    // factory file once when its own file does not play; an unreadable settings file is
    // reported (1018).
    void PlaySoundKind(int kind, int priority);

    int CurrentPriority() const { return m_priority; }
    bool IsPlaying() const { return m_priority != Stop; }

    // The player's end notice. A sound that fails after it opened is treated as one that would
    // not open: the beep sounds, its priority is released and a kind's file gives way to its
    // factory file.
    void OnSoundEnded(SoundEnd how);

    // The owner of the box that reports an unreadable settings file.
    void SetMessageOwner(QWidget* owner) { m_messageOwner = owner; }

    // The executable's directory, used for paths starting with "."; tests set their own.
    void SetBaseDirectory(const QString& directory) { m_baseDirectory = directory; }

private:
    QString ResolvePath(const QString& path) const;
    // Resets kind's slot to its factory file and plays that.
    void PlayFactorySound(int kind, int priority);

    std::unique_ptr<SoundOutput> m_output;
    int m_priority = Stop;
    bool m_open = false;
    // The kind whose own file plays now, 0 for any other sound: it falls back on a late failure.
    int m_kind = 0;
    QString m_baseDirectory;
    QWidget* m_messageOwner = nullptr;
};
