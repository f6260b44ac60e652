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
    if (HWND window = m_appWindow.load())
        PostMessage(window, msg, 0, 0);
}

int TBL_Ussd::SendUssd(const char* text, int length)
{
    if (!text || length < 1 || length > kMaxRequestLength)
        return kBadLength;
    if (EngineFailed(engine().SendUssdRequest(text, length)))
        return kRefused;
    m_state = UssdState::Waiting;
    Post(WM_USSD_STATE);
    return kSent;
}

void TBL_Ussd::EndSession()
{
    m_state = UssdState::Ended;
    if (m_sessionBlocks)
        Post(WM_USSD_FINISHED);
    m_sessionBlocks = false;
    Post(WM_USSD_STATE);
}

int TBL_Ussd::CancelUssd()
{
    const bool refused = EngineFailed(engine().SendUssdCancel());
    EndSession();
    return refused ? kRefused : kSent;
}

void TBL_Ussd::ResetUssd(bool deviceReady)
{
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
    m_state = UssdState::Answered;
    Post(WM_USSD_STATE);
    UssdAnswer answer;
    const int code = record.resultCode;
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
