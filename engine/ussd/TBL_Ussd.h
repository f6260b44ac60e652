#pragma once

#include "engine/ussd/UssdReply.h"
#include "platform/WindowMessages.h"

#include <QString>

#include <atomic>
#include <cstdint>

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

// Owns the USSD session: sends the request and its cancel through the engine, decodes the
// answers and posts WM_USSD_STATE (and WM_USSD_FINISHED for a session that blocks others) to
// the application window on every change.
class TBL_Ussd {
public:
    // The longest request the program sends.
    static constexpr int kMaxRequestLength = 133;

    // Results of SendUssd and CancelUssd.
    static constexpr int kSent = 0;
    static constexpr int kBadLength = 1;
    static constexpr int kRefused = 3;

    explicit TBL_Ussd(const std::atomic<HWND>& appWindow);

    int SendUssd(const char* text, int length);
    // Ends the session whatever the engine says; kRefused when the engine refused the cancel.
    int CancelUssd();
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
    UssdState m_state = UssdState::Reset;
    bool m_sessionBlocks = false;
};
