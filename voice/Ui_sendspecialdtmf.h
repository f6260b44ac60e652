#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class CardEngine;
class PostDialTones;

// Owns one run of the post-dial tones on a thread of its own: sends the tail that followed a
// "P" or "W" in a dialled number as tones once the call is connected, pausing three seconds (on
// the clock service) at each "P" and stopping at a "W" until the user presses Dial again. Every
// change of the screen is handed to the post-dial tones on the UI thread, tagged with the run's
// id, so a run they have given up changes nothing.
class SendSpecialDTMF {
public:
    static constexpr int kPauseMs = 3000;
    static constexpr int kTailChars = 32;

    SendSpecialDTMF(CardEngine& engine, QPointer<PostDialTones> tones, std::uint64_t id,
                    QString dialledPart, QString tail);
    // Ends the run (a run waiting at a "P" ends at once); a tone being sent finishes first.
    ~SendSpecialDTMF();
    SendSpecialDTMF(const SendSpecialDTMF&) = delete;
    SendSpecialDTMF& operator=(const SendSpecialDTMF&) = delete;

    void Terminate();

private:
    struct Run;
    std::shared_ptr<Run> m_run;
};
