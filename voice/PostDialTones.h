#pragma once

#include "engine/card/CardWorker.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class CardEngine;
class CallScreen;
class SendSpecialDTMF;

// Owns the post-dial tones of a dialled number: the tail from its first "P" or "W", sent as tones
// by a SendSpecialDTMF run once the call is connected, the wait at a "W" until Dial is pressed,
// and what the number field and the tail line show meanwhile. A run given up changes nothing.
class PostDialTones : public QObject {
    Q_OBJECT

public:
    PostDialTones(CardEngine& engine, CallScreen& screen);
    ~PostDialTones() override;

    // A number is about to be dialled: its tail is kept and shown.
    void Prepare(const QString& number);
    // The part before the tail, when there is a tail.
    const QString& DialledPart() const { return m_dialledPart; }
    const QString& Tail() const { return m_tail; }
    bool HasTail() const { return m_hasTail; }
    bool AwaitingWaitKey() const { return m_awaitingWaitKey; }

    // The call is connected: the tail is sent.
    void Start();
    // Dial at a wait: the first character in the field is sent, then the rest of the tail.
    void ContinueAfterWait();
    // A call waits: a wait at a "W" is given up.
    void DropPendingWait();
    // The call ended: the run and its tail are given up.
    void Stop();

    // The run's steps, on the UI thread.
    void ShowNumber(std::uint64_t run, const QString& dialledPart, const QString& tail);
    void Wait(std::uint64_t run, const QString& dialledPart, const QString& tail);
    void Done(std::uint64_t run);

private:
    CardEngine& m_engine;
    CardCalls m_calls;
    CallScreen& m_screen;
    bool m_hasTail = false;
    bool m_awaitingWaitKey = false;
    QString m_dialledPart;
    QString m_tail;
    std::unique_ptr<SendSpecialDTMF> m_sender;
    std::uint64_t m_senderId = 0;
};
