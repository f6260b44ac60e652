/*
 * Runs a USSD session on the UI thread. SendUssd checks the length and hands the engine call to
 * the card worker, whose result sets Waiting. TakeAnswer sets Answered and decodes the text.
 * CancelUssd and ResetUssd drop pending calls and end the session. Each change posts
 * WM_USSD_STATE, and WM_USSD_FINISHED marks the end of a blocking session.
 */
#include "engine/ussd/TBL_Ussd.h"

#include "engine/bridge/EngineCalls.h"
#include "engine/ussd/UssdText.h"
#include "platform/MessageIds.h"

TBL_Ussd::TBL_Ussd(const std::atomic<HWND>& appWindow)
    : m_appWindow(appWindow)
{
}

void TBL_Ussd::Post(UINT msg) const
{
    // With no window handle yet, the message is dropped.
    if (HWND window = m_appWindow.load())
        PostMessage(window, msg, 0, 0);
}

void TBL_Ussd::SendUssd(QByteArray text, SendDone done)
{
    // Lengths 1 to 133 are sent; 0 or 134 get kBadLength without reaching the worker.
    if (text.isEmpty() || text.size() > kMaxRequestLength) {
        done(kBadLength);
        return;
    }
    m_answerCameFirst = false;
    m_calls.Run<bool>(
        [text = std::move(text)] {
            return !EngineFailed(engine().SendUssdRequest(text.constData(), std::int32_t(text.size())));
        },
        [this, done = std::move(done)](bool accepted) {
            // The network's answer may overtake the modem's OK on its way here: the session then
            // stays answered.
            if (accepted && !m_answerCameFirst) {
                m_state = UssdState::Waiting;
                Post(WM_USSD_STATE);
            }
            done(accepted ? kSent : kRefused);
        });
}

void TBL_Ussd::EndSession()
{
    m_state = UssdState::Ended;
    if (m_sessionBlocks)
        Post(WM_USSD_FINISHED);
    m_sessionBlocks = false;
    Post(WM_USSD_STATE);
}

void TBL_Ussd::CancelUssd()
{
    // Called before the cancel so that a send still under way never calls done or sets Waiting
    // after Ended.
    m_calls.NewState();
    m_calls.Send([] { engine().SendUssdCancel(); });
    EndSession();
}

void TBL_Ussd::ResetUssd(bool deviceReady)
{
    m_calls.NewState();
    if (deviceReady) {
        EndSession();
        return;
    }
    m_state = UssdState::Reset;
    m_sessionBlocks = false;
    Post(WM_USSD_STATE);
}

UssdAnswer TBL_Ussd::TakeAnswer(const UssdReply& record)
{
    // True while the send's OK is still pending, so that send's completion later leaves Answered
    // in place.
    m_answerCameFirst = IsSending();
    m_state = UssdState::Answered;
    Post(WM_USSD_STATE);
    UssdAnswer answer;
    const int code = record.resultCode;
    // For example, -1 or 6 become Unknown.
    answer.outcome = code >= 0 && code <= 5 ? static_cast<UssdOutcome>(code) : UssdOutcome::Unknown;
    // A further-action request keeps the session, and whatever it blocks, going.
    if (answer.outcome != UssdOutcome::FurtherAction) {
        if (m_sessionBlocks)
            Post(WM_USSD_FINISHED);
        m_sessionBlocks = false;
    }
    answer.text = DecodeUssdText(record.text, sizeof record.text, record.dataCodingScheme);
    return answer;
}
