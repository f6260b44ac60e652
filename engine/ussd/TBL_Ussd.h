#pragma once

#include "engine/card/CardWorker.h"
#include "engine/ussd/UssdReply.h"
#include "platform/WindowMessages.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// Where the USSD session stands, valued as WM_USSD_STATE's readers know it.
enum class UssdState : std::uint8_t { Reset = 0, Ended = 1, Waiting = 3, Answered = 4 };

// What an answer of the network says, by the <m> of +CUSD.
enum class UssdOutcome {
    Done = 0,            // no further action required
    FurtherAction = 1,   // the network waits for the user's reply
    EndedByNetwork = 2,
    OtherClient = 3,     // answered by another local client
    NotSupported = 4,
    NetworkTimeout = 5,
    Unknown,             // a code this program does not know
};

// One decoded answer.
struct UssdAnswer {
    UssdOutcome outcome = UssdOutcome::Unknown;
    QString text;  // the network's string, converted by its coding scheme; may be empty
};

// Owns the USSD session: sends the request and its cancel through the engine from the card
// worker, decodes the answers and posts WM_USSD_STATE (and WM_USSD_FINISHED for a session that
// blocks others) to the application window on every change. Used on the UI thread.
class TBL_Ussd {
public:
    // The longest request the program sends.
    static constexpr int kMaxRequestLength = 133;

    // Results of a request.
    static constexpr int kSent = 0;
    static constexpr int kBadLength = 1;
    static constexpr int kRefused = 3;

    using SendDone = std::function<void(int result)>;

    explicit TBL_Ussd(const std::atomic<HWND>& appWindow);

    // Sends a request. The modem is asked from the card worker and done gets the result on the UI
    // thread: kSent once the modem took it (the session then waits for the network's answer,
    // unless that came first), kRefused when the modem refused it; a request outside the length limits is not sent and gets kBadLength at once.
    // A request still under way when the session is cancelled or reset is dropped, done uncalled.
    void SendUssd(QByteArray text, SendDone done);
    // A request is under way to the modem.
    bool IsSending() const { return m_calls.Busy(); }
    // Ends the session now; the modem is told from the card worker, and whether it agrees does
    // not matter.
    void CancelUssd();
    void ResetUssd(bool deviceReady);
    UssdAnswer TakeAnswer(const UssdReply& record);
    UssdState GetUssdState() const { return m_state; }

    // Another window's request that keeps that window busy until the session ends.
    void SetSessionBlocks(bool blocks) { m_sessionBlocks = blocks; }
    bool SessionBlocks() const { return m_sessionBlocks; }

private:
    void EndSession();
    void Post(UINT msg) const;

    const std::atomic<HWND>& m_appWindow;
    CardCalls m_calls;
    bool m_answerCameFirst = false;  // the answer to the request under way came before its OK
    UssdState m_state = UssdState::Reset;
    bool m_sessionBlocks = false;
};
