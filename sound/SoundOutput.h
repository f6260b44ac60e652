#pragma once

#include <QString>

#include <functional>

// How a sound ended, as the player reports it: played to its end, stopped, or failed after it
// opened (a file the player can open but not decode reports its error only later).
enum class SoundEnd { Finished, Aborted, Failed };

// What opening a sound file found.
enum class SoundOpen {
    Opened,
    FileUnusable, // missing, not a regular file, or cannot be read or decoded
    NoAudioOutput, // the file is fine, but the machine has no audio output to play it on
};

// The wave player under the alert sounds: one file at a time. The program uses Qt Multimedia;
// tests use a recorder.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Opens path; the file is checked before the audio output, so a broken file is reported as
    // such on any machine.
    virtual SoundOpen Open(const QString& path) = 0;
    virtual bool Play() = 0;
    virtual void Rewind() = 0;
    // Stops playing; false when stopping failed.
    virtual bool Stop() = 0;
    virtual void Close() = 0;
    // The system beep.
    virtual void Beep() = 0;
    // Called on the UI thread when a played sound ends.
    virtual void SetEndHandler(std::function<void(SoundEnd)> handler) = 0;
};
